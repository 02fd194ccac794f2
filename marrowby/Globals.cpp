#include "marrowby/Globals.h"

namespace marrowby {

QString Current_File;
QString Summary_Only;
QString Units;
double Vel_Factor = 1;
QString Summary_File;
QString PDFName;
QString Program_Folder;
common::SettingsCache Settings_Cache;

} // namespace marrowby
