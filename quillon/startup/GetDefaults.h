#pragma once
// Reads the configuration row and the stored settings into Settings_Cache,
// once per run, during the start sequence.

#include <QString>

#include <functional>

namespace startup {

// Settings store application and section of the main program.
inline constexpr const char *SettingsApp = "Quillon";
inline constexpr const char *SettingsSection = "Startup";
// A value of the settings store under SettingsApp/SettingsSection, and its save.
QString startupSetting(const char *key, const QString &defaultValue);
bool saveStartupSetting(const char *key, const QString &value);

// Default of the Folder setting: the work folder as the program names it.
inline constexpr const char *DefaultFolder = "C:\\QUILLON.TMP";

// Brings the configuration database up to date (Check_DB), repairs a stored
// FilterT that is not a number, copies the first Configuration row and the
// Folder setting into Settings_Cache, and calls askLanguage when the row's
// DLang holds no value (the first run). Returns false, with a message naming
// the file and the failure, when the database cannot be brought up to date,
// opened or read up to the fields every row must have (comType, comPort,
// comSpeed, optionEV, Units, Graphs); later fields that cannot be read stay
// empty.
bool Get_Defaults(const std::function<void()> &askLanguage, QString *error = nullptr);

} // namespace startup
