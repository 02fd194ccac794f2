/*
 * Holds the one definition of each program-wide variable; Vel_Factor starts at 1, which leaves
 * velocities unscaled until it is changed.
 */
#include "marrowby/Globals.h"

namespace marrowby {

QString Current_File;
QString Stored_File;
QString Stored_PDFName;
QString Summary_Only;
QString Units;
double Vel_Factor = 1;
QString Summary_File;
QString PDFName;
QString Program_Folder;
QString DNPath;
QString SMSPath;
QString Site_Code;
QString Web_Services = QStringLiteral("0");
QDateTime Last_Sweep_Time;
common::SettingsCache Settings_Cache;

} // namespace marrowby
