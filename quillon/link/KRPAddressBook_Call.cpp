/*
 * Defines the address book's call members with empty bodies.
 */
#include "quillon/link/KRPAddressBook.h"

void KRPAddressBook::Ready_Alert() {}
void KRPAddressBook::DelayTimer(double&) {}
void KRPAddressBook::Dial_Graph() {}
void KRPAddressBook::Connect_Net() {}
