#include "platform/fs/Paths.h"

namespace platform::fs {
QString Paths::root() { return {}; }
QString Paths::programFolder() { return {}; }
QString Paths::workFolder() { return {}; }
QString Paths::fromWindows(const QString &p) { return p; }
QString Paths::join(const QString &a, const QString &b) { return a + '/' + b; }
bool Paths::isSystemDriveRoot(const QString &) { return false; }
} // namespace platform::fs
