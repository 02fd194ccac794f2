#include "platform/fs/ShippedFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace platform::fs {
namespace {

// The installed folders relative to the programs' folder: QUILLON_DATA_FROM_BIN and
// QUILLON_HELPERS_FROM_BIN come from the install layout (cmake/QuillonInstallDirs.cmake).
QString installedFolder(Shipped kind)
{
    return QString::fromUtf8(kind == Shipped::Data ? QUILLON_DATA_FROM_BIN
                                                   : QUILLON_HELPERS_FROM_BIN);
}

} // namespace

QString shippedFile(Shipped kind, const QString &name)
{
    return shippedFileOf(QCoreApplication::applicationDirPath(), kind, name);
}

QString shippedFileOf(const QString &programDir, Shipped kind, const QString &name)
{
    const QDir dir(programDir);
    const QString beside = dir.filePath(name);
    if (QFileInfo(beside).isFile())
        return beside;
    const QString installed =
        QDir::cleanPath(dir.filePath(installedFolder(kind) + QLatin1Char('/') + name));
    return QFileInfo(installed).isFile() ? installed : beside;
}

} // namespace platform::fs
