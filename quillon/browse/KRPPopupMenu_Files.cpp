// KRPPopupMenu: the "Change Event File" submenu of the event grid's menu.

#include "quillon/browse/KRPPopupMenu.h"

void KRPPopupMenu::popCEF_Click() {}
void KRPPopupMenu::popMED_Click() {}
void KRPPopupMenu::popDEF_Click() {}
void KRPPopupMenu::mnurename_Click() {}
void KRPPopupMenu::mnumove_Click() {}
