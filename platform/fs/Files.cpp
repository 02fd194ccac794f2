#include "platform/fs/Files.h"

namespace platform::fs {
bool matchesPattern(const QString &, const QString &) { return false; }
bool hasExtension(const QString &, const QString &) { return false; }
QStringList listFiles(const QString &, const QString &) { return {}; }
QStringList listFolders(const QString &, const QString &) { return {}; }
bool fileExists(const QString &) { return false; }
bool folderExists(const QString &) { return false; }
bool createFolder(const QString &) { return false; }
bool copyFile(const QString &, const QString &, bool) { return false; }
bool moveFile(const QString &, const QString &, bool) { return false; }
bool deleteFile(const QString &) { return false; }
bool deleteFolder(const QString &, bool) { return false; }
qint64 fileSize(const QString &) { return -1; }
QDateTime fileDateTime(const QString &) { return {}; }
} // namespace platform::fs
