/*
 * Clears files that an interrupted run left behind, in two passes. The first covers the program,
 * work and SMS folders and the settings store; the second walks File_Locations, so it finds
 * nothing until the call database has been read. Both rely on name tests to tell a leftover from a
 * file to keep.
 */
#include "marrowby/Leftovers.h"

#include "marrowby/Alarms.h"
#include "marrowby/BackgroundEvent.h"
#include "marrowby/Globals.h"
#include "marrowby/LocationList.h"
#include "marrowby/ServiceLog.h"
#include "marrowby/Sweep.h"
#include "marrowby/WebPublishing.h"

#include "platform/fs/Paths.h"
#include "platform/settings/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace marrowby {
namespace {

using platform::fs::Paths;

const QString RemovedText = QStringLiteral("Removed what a stopped run left");

void removeLeftover(const QString &path)
{
    // Tries the removal first and looks for the file only on failure, so one that was never there
    // logs nothing.
    if (QFile::remove(path))
        serviceLog(RemovedText, path);
    else if (QFileInfo::exists(path))
        serviceLog(QStringLiteral("Not removed what a stopped run left"), path);
}

void removeMatching(const QString &folder, bool (*isLeftover)(const QString &))
{
    // An empty path makes QDir mean the current directory, whose files must not be touched.
    if (folder.isEmpty())
        return;
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        if (isLeftover(name))
            removeLeftover(Paths::join(folder, name));
}

// A stopped write of the event's image: the library writes it as "<name>.part<n>" and
// renames it into place.
bool isStoppedEventImageWrite(const QString &name)
{
    // Built once, at the first call, from the temporary path of that moment. The escape makes the
    // name's dot literal, and the anchors accept a suffix like .part12 but not .part12.bak.
    static const QRegularExpression stopped(
        QLatin1Char('^') + QRegularExpression::escape(QFileInfo(backgroundTempPath()).fileName()) +
        QStringLiteral("\\.part\\d+$"));
    return stopped.match(name).hasMatch();
}

} // namespace

void removeRunLeftovers()
{
    removeLeftover(ftpScriptPath());
    removeMatching(Paths::workFolder(), isPublishingCopy);
    removeMatching(Paths::workFolder(), isStoppedEventImageWrite);
    for (const QString &path : platform::settings::removeSaveLeftovers(SettingsApp))
        serviceLog(RemovedText, path);
    // The folder is only looked up, not created, as cleaning has no use for a new one.
    if (!SMSPath.trimmed().isEmpty())
        removeMatching(Paths::resolveFolder(SMSPath, /*create=*/false), isStoppedSmsWrite);
}

void removeLocationLeftovers()
{
    for (const File_Location &location : File_Locations) {
        const QString folder = Paths::resolveFolder(location.GraphFolder, /*create=*/false);
        if (folder.isEmpty())
            continue;
        for (const QString &written : {QStringLiteral("WWW"), QStringLiteral("Waveform")})
            removeMatching(Paths::join(folder, written), isLeftoverTemporary);
    }
}

} // namespace marrowby
