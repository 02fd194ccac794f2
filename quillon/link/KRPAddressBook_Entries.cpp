/*
 * Defines the members that add, edit, delete, ask for and write dial and network entries; their
 * bodies are empty, so calling them changes nothing.
 */
#include "quillon/link/KRPAddressBook.h"

void KRPAddressBook::Add_Dial() {}
void KRPAddressBook::Delete_Dial() {}
void KRPAddressBook::Edit_Dial() {}
void KRPAddressBook::Add_Net() {}
void KRPAddressBook::Delete_Net() {}
void KRPAddressBook::Edit_Net() {}
void KRPAddressBook::Pop_EditNet() {}
void KRPAddressBook::Get_Dial_FromUser(QString&, bool) {}
void KRPAddressBook::Get_Net_FromUser(QString&, bool) {}
void KRPAddressBook::Write_Dial(const QString&, const QString&) {}
void KRPAddressBook::Write_Net(const QString&, const QString&) {}
