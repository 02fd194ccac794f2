// Showing the main, modem and flash records in the window's fields.

#include "quillon/instrument/KRPQNConfig.h"

void KRPQNConfig::SetFields() {}

void KRPQNConfig::SetModemFields() {}

void KRPQNConfig::SetFlashFields() {}
