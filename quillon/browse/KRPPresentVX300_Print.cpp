// KRPPresentVX300: the Printing menu and toolbar buttons 6 to 8 — print,
// preview and PDF of this, the marked or all events — and the PDF name.

#include "quillon/browse/KRPPresentVX300.h"

void KRPPresentVX300::connectPrintCommands() {}

void KRPPresentVX300::PDTSE_Click() {}
void KRPPresentVX300::PDPAE_Click() {}
void KRPPresentVX300::PDPRTSE_Click() {}
void KRPPresentVX300::PDPRAll_Click() {}
void KRPPresentVX300::PDFTSE_Click() {}
void KRPPresentVX300::PDFAll_Click() {}
void KRPPresentVX300::PDSP_Click() {}
void KRPPresentVX300::printFromToolbar(int) {}
void KRPPresentVX300::Get_PDF_Name() {}
