// KRPPresentVX300: the Options menu — the text summary of the marked
// events, one CSV file per marked event, and the transcription.

#include "quillon/browse/KRPPresentVX300.h"

void KRPPresentVX300::connectExportCommands() {}

void KRPPresentVX300::OPTCS_Click() {}
void KRPPresentVX300::OPTEDE_Click() {}
void KRPPresentVX300::OPTSCRIBE_Click() {}
void KRPPresentVX300::ExcelExport(const QString&) {}
