#pragma once
// Small shared helpers: print colours, the GPS line, file and folder checks,
// the command line, and the about, contact and event-information messages.
// Texts come from the text table (texts/Texts.h), messages go through the
// dialogs of platform core (platform/dialogs/Dialogs.h): nothing here needs a
// window.

#include <QString>

#include <optional>

namespace common {

struct SettingsCache;

// Color "Y": true, blue 16711680, red 255, green 2263842; "N": false and 0s;
// any other value leaves the outputs as they were.
void Get_Print_Colors(bool &Use_Color, long &Color_1, long &Color_2, long &Color_3);
// The same, from the Color of a given settings row.
void Get_Print_Colors(const SettingsCache &settings, bool &Use_Color, long &Color_1, long &Color_2,
                      long &Color_3);

// Builds the GPS position text into `Position` and GPS_Line (position then
// time) from the GPS fields of the event; returns position, CR LF, time.
// An event without a position gives empty texts.
QString GPS_Text(QString &Position);

// Opens the file for appending and closes it again; on failure makes it
// writable and tries once more, then reports "The file ---> <path> is
// locked out. PLEASE CONTACT SERVICE." The content is never changed (a
// missing file is created empty).
bool Can_Open_File(const QString &path);
// The same with the answer in a flag, as the browsers call it.
void Can_Open_File(const QString &path, bool &result);

// Sets Settings_Cache.Folder to the work folder "c:\Quillon.TMP", creates
// it and stores it as Folder, and its first two characters as Drive, in
// section Startup of application VFU (for the firmware updater) or Quillon.
void Save_Folder_Setting(bool for_firmware_updater = false);

// Splits a command line (quotes removed) into the text up to and including
// its last backslash and the text after it, both trimmed. Returns false for
// a command line without a backslash.
bool Get_Command_File(const QString &commandLine, QString &folder, QString &file);

// The program's command line as the browser takes it: its first argument,
// "" when it has none. Tests set one in its place (nullopt: the real one).
QString Command_Line();
void setCommandLineForTests(const std::optional<QString> &line);

// The about box: text 1319, the program's version and its comments.
void Show_About();
QString aboutText();
// The maker's contact details.
void Show_Contact();
QString contactText();
// The details of the event in memory.
void Show_Event_Info();
QString eventInfoText();

} // namespace common
