#include "platform/settings/Settings.h"

namespace platform::settings {
QString storeFolder() { return {}; }
QString storeFile(const QString &) { return {}; }
QString GetSetting(const QString &, const QString &, const QString &, const QString &d) { return d; }
bool SaveSetting(const QString &, const QString &, const QString &, const QString &) { return false; }
bool DeleteSetting(const QString &, const QString &, const QString &) { return false; }
QStringList sectionKeys(const QString &, const QString &) { return {}; }
QString installedAppPath(const QString &) { return {}; }
bool recordInstalledAppPath(const QString &, const QString &) { return false; }
QString readRegistryString(long, const QString &, const QString &) { return {}; }
} // namespace platform::settings
