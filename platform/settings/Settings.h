#pragma once
// Per-user settings store: application, section, key, text values.
// One INI file per application under the user's config folder, created
// readable by its owner only. Names match without regard to letter case.
// Every call reads the file afresh, so two programs sharing a store see
// each other's writes at once.

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace platform::settings {

// Folder holding the stores: $XDG_CONFIG_HOME/quillon-suite (default ~/.config/quillon-suite).
QString storeFolder();

// The INI file of one application (its name lower-cased, unsafe characters replaced).
QString storeFile(const QString &appName);

// The stored value, or defaultValue when the application, section or key is absent.
QString GetSetting(const QString &appName, const QString &section, const QString &key,
                   const QString &defaultValue = QString());

// Stores a value; false when the store cannot be written.
bool SaveSetting(const QString &appName, const QString &section, const QString &key,
                 const QString &value);

// Removes one key, or the whole section when key is empty; false only on a write failure.
bool DeleteSetting(const QString &appName, const QString &section, const QString &key = QString());

// Keys of a section in stored order (empty when absent).
QStringList sectionKeys(const QString &appName, const QString &section);
// Every key of a section with its value, in the file's order, the store
// read once (a key met twice: its first value, as GetSetting gives it).
std::vector<std::pair<QString, QString>> sectionEntries(const QString &appName,
                                                        const QString &section);

// Removes the temporaries that stopped saves of appName's store left beside it
// ("<store>.Ab12Cd": a whole copy of the store, its passwords too), under the store's
// lock, so no save under way loses its file. The paths removed; none when the lock
// cannot be had.
QStringList removeSaveLeftovers(const QString &appName);

// Install folders of the programs of the suite, stored by each program at start-up under
// application <program>, section "Install", key "Path" (InstallSection / InstallPathKey).
inline constexpr const char *InstallSection = "Install";
inline constexpr const char *InstallPathKey = "Path";

// The recorded install folder of a program ("Dunmere"), "" when it never recorded one.
QString installedAppPath(const QString &program);

// Records the running program's install folder for the other programs to find.
bool recordInstalledAppPath(const QString &program, const QString &folder);

// Stand-in for a registry read: an "...\App Paths\<Name>.exe" key with an empty value name
// gives installedAppPath(<Name>); every other key gives "".
QString readRegistryString(long root, const QString &keyPath, const QString &valueName);

} // namespace platform::settings
