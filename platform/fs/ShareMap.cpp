/*
 * Lends a mounted folder a drive letter by entering it in the drive map of Paths, which holds all
 * the state, so a mapping lasts no longer than the process.
 */
#include "platform/fs/ShareMap.h"

#include "platform/fs/Paths.h"

#include <QDir>
#include <QFileInfo>

namespace platform::fs {
namespace {

// The folder exists and its entries can be read.
bool listable(const QString &folder)
{
    const QFileInfo info(folder);
    return info.isDir() && info.isReadable() && info.isExecutable();
}

bool letterFree(QChar letter)
{
    // Anything of that name under the root blocks the letter, even a plain file, since a mapping
    // would hide it.
    return Paths::mappedFolder(letter).isEmpty() &&
           !QFileInfo(Paths::join(Paths::root(), QString(letter))).exists();
}

} // namespace

QString mapShare(const QString &shareFolder)
{
    if (shareFolder.isEmpty() || !listable(shareFolder))
        return {};
    for (const char *l = ShareDriveLetters; *l; ++l) {
        const QChar letter = QLatin1Char(*l);
        if (!letterFree(letter))
            continue;
        // Stored as an absolute path, so a later change of working directory cannot redirect the
        // drive.
        Paths::mapDrive(letter, QFileInfo(shareFolder).absoluteFilePath());
        return QString(letter) + QLatin1Char(':');
    }
    return {};
}

void unmapShare(const QString &drive)
{
    if (drive.size() == 2 && drive[1] == QLatin1Char(':'))
        Paths::unmapDrive(drive[0]);
}

} // namespace platform::fs
