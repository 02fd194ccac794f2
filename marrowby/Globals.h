#pragma once
// The background service's program-wide data. The service's names live in
// namespace marrowby: its libraries compile several files to a unit, and its
// event record or settings must never meet the event data's (common) ones.

#include "common/SettingsCache.h"

#include <QDateTime>
#include <QString>

namespace marrowby {

// The service's own settings: application "Marrowby" of the settings store.
inline const QString SettingsApp = QStringLiteral("Marrowby");

// The event file being swept: the location folder followed by the file name.
extern QString Current_File;
// The event file and its report as the location stores them: its folder as
// the call database holds it, then the name ("D:\Site\E1.vxz",
// "D:\Site\WWW\E1.pdf"). What the summary's File Name and PDFName columns
// and the page's file line show, never this computer's folders.
extern QString Stored_File;
extern QString Stored_PDFName;
// "Yes" when the event's PDF report exists already (only its summary is
// read), "No" otherwise.
extern QString Summary_Only;
// The units of the location being swept, "IN" or "MM", and the velocity
// factor that goes with them (1 or 25.4).
extern QString Units;
extern double Vel_Factor;
// The summary CSV of the location being swept ("WWW/QLNSummary.CSV"), while
// Summary_Csv (CsvFiles.h) holds it open.
extern QString Summary_File;
// The full path of the PDF report of the event being swept; the window's
// hidden box PDFName shows it (setPdfName, ServiceView.h).
extern QString PDFName;
// The service's own program folder.
extern QString Program_Folder;
// The automatic caller's folder, where its call database DUNMERE.mdb lies: the
// service is installed beside it, so normally the program folder too.
extern QString DNPath;
// The automatic caller's folder of text-message files (its setting SMSPATH).
extern QString SMSPath;
// This computer's site code for this run; empty: e-mail mode, no web publishing.
extern QString Site_Code;
// The stored answer to the web-services question, as text: "6" yes, "7" no,
// "0" not answered.
extern QString Web_Services;
// The moment the countdown runs from: the start-up, then each sweep.
extern QDateTime Last_Sweep_Time;
// The main program's configuration row, read once at start-up.
extern common::SettingsCache Settings_Cache;

} // namespace marrowby
