/*
 * Wraps the platform's share mapping and free-name search for the service's callers. Results come
 * back through the QString passed in, not as a return value.
 */
#include "marrowby/MWFunctions.h"

#include "marrowby/StartupSettings.h"

#include "common/Downloads.h"
#include "platform/fs/Paths.h"
#include "platform/fs/ShareMap.h"

#include <QFileInfo>

namespace marrowby::MWFunctions {

void Map_Sites_Drive(QString &drive)
{
    drive = platform::fs::mapShare(platform::fs::Paths::fromWindows(startupSetting(SitesShareKey)));
}

void Unmap_Sites_Drive(const QString &drive)
{
    platform::fs::unmapShare(drive);
}

void Unique_File_Name(QString &path)
{
    const QString local = platform::fs::Paths::fromWindows(path);
    const QFileInfo file(local);
    const QString name = common::uniqueFileName(file.path(), file.fileName(), Qt::CaseInsensitive);
    // An unchanged name leaves path exactly as the caller spelled it.
    if (name == file.fileName())
        return;
    // The folder part keeps its spelling: only the name after the last separator changes.
    const qsizetype cut =
        std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    // Without a separator cut is -1, so left(0) is empty and path becomes the bare name.
    path = path.left(cut + 1) + name;
}

} // namespace marrowby::MWFunctions
