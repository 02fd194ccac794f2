// The stored configuration profiles: the list and loading one.

#include "quillon/instrument/KRPQNConfig.h"

void KRPQNConfig::FillProfiles() {}

void KRPQNConfig::List1_Click() {}

void KRPQNConfig::cmdLoadConfig_Click() {}
