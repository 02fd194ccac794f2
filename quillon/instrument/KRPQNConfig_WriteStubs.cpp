// TEMPORARY: stand-ins for the record builders and the write until their
// own files (KRPQNConfig_Records.cpp, KRPQNConfig_Write.cpp) are merged;
// delete this file and its line in CMakeLists.txt then. Each refuses or
// does nothing, so no record is ever made up here.

#include "quillon/instrument/KRPQNConfig.h"

bool KRPQNConfig::Build_UCM_Output()
{
    Record_Text.clear();
    return false;
}

bool KRPQNConfig::Build_UMM_Output()
{
    Record_Text.clear();
    return false;
}

bool KRPQNConfig::Build_GFS_Output()
{
    Record_Text.clear();
    return true;
}

void KRPQNConfig::Command1_Click() {}
void KRPQNConfig::Send_Modem_Config() {}
void KRPQNConfig::Report_Any_Errors(const QString&) {}
