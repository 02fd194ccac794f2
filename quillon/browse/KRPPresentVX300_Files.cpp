// KRPPresentVX300: the event file commands of the Edit and Help menus —
// rename, copy or move, delete, the details editor, the sensitivity window
// and mailing an event to service.

#include "quillon/browse/KRPPresentVX300.h"

void KRPPresentVX300::connectFileCommands() {}

void KRPPresentVX300::mnurename_Click() {}
void KRPPresentVX300::mnucopy_Click() {}
void KRPPresentVX300::mnuDelFile_Click() {}
void KRPPresentVX300::mnuModDetails_Click() {}
void KRPPresentVX300::mnuAMP_Click() {}
void KRPPresentVX300::MTE_Click() {}
