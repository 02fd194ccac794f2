/*
 * Defines the address book's caption, sorting and grid mouse members with empty bodies.
 */
#include "quillon/link/KRPAddressBook.h"

void KRPAddressBook::Set_Book_Captions() {}
void KRPAddressBook::Sort_Grid(int) {}
void KRPAddressBook::KRPVXData_MouseUp(int, int, float, float) {}
void KRPAddressBook::KRPVXData_DblClick() {}
void KRPAddressBook::KRPVXData_MouseMove(int, int, float, float) {}
void KRPAddressBook::Dial_Or_Net() {}
