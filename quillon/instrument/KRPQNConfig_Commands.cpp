// Restarting the instrument and erasing its event memory.

#include "quillon/instrument/KRPQNConfig.h"

void KRPQNConfig::Command2_Click() {}

void KRPQNConfig::Command3_Click() {}
