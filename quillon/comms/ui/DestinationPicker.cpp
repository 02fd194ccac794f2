/*
 * Keeps a drive list, a folder list and the process's current folder in step, and makes new
 * folders, with questions and failures shown in message boxes. The functions hold no state of
 * their own: they read the drive and path from the lists passed in and silence the drive list
 * while they set it.
 */
#include "quillon/comms/ui/DestinationPicker.h"

#include "platform/dialogs/Dialogs.h"
#include "platform/fs/Paths.h"
#include "platform/ui/FolderLists.h"
#include "texts/Texts.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalBlocker>

namespace comms {

using texts::LoadResString;

namespace {

// Error numbers of a drive change.
constexpr int ErrDeviceUnavailable = 68, ErrPathAccess = 75;

// No folder for the drive: the device is unavailable; something there that
// cannot be opened as a folder: an access error.
int driveError(const QString &folder)
{
    // A missing path gives 68; a file, or a folder without read or search rights, gives 75; 0
    // means it can be opened.
    const QFileInfo info(folder);
    if (!info.exists())
        return ErrDeviceUnavailable;
    return info.isDir() && info.isReadable() && info.isExecutable() ? 0 : ErrPathAccess;
}

bool isOneFolderLevel(const QString &name)
{
    return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           name != QLatin1String(".") && name != QLatin1String("..");
}

} // namespace

void followFolder(const ui::FolderListBox &folders, ui::DriveListBox &drives)
{
    QDir::setCurrent(folders.Path());
    // A change signal from setDrive could lead into changeDrive(), which would move the folder
    // list from the chosen folder to the drive's own.
    const QSignalBlocker quiet(drives);
    drives.setDrive(ui::DriveListBox::driveOf(folders.Path()));
}

bool changeDrive(ui::DriveListBox &drives, ui::FolderListBox &folders,
                 const QString &errorSeparator)
{
    for (;;) {
        const QString drive = drives.Drive();
        const QString folder = ui::DriveListBox::driveFolder(drive);
        const int err = driveError(folder);
        if (err == 0 && folders.setPath(folder))
            return true;
        if (err == ErrDeviceUnavailable) {
            const int answer = platform::dialogs::MsgBox(
                drive + QLatin1Char(' ') + LoadResString(1331) + QLatin1Char(' '),
                platform::dialogs::vbRetryCancel | platform::dialogs::vbCritical);
            // Retry reads the drive from the list again, so a medium inserted meanwhile is found.
            if (answer == platform::dialogs::vbRetry)
                continue;
        } else {
            platform::dialogs::MsgBox(LoadResString(1332) + QLatin1Char(' ') +
                                          QString::number(err) + errorSeparator +
                                          QStringLiteral("Path/File access error"),
                                      platform::dialogs::vbOKOnly);
        }
        const QSignalBlocker quiet(drives);
        drives.setDrive(drive);
        drives.Refresh();
        return false;
    }
}

bool makeFolder(ui::FolderListBox &folders)
{
    const QString name = platform::dialogs::InputBox(LoadResString(1341));
    if (name.isEmpty())
        return false;
    const QString path = platform::fs::Paths::join(folders.Path(), name);
    if (platform::dialogs::MsgBox(LoadResString(1342) + QLatin1Char(' ') + path + QLatin1Char('?'),
                                  platform::dialogs::vbYesNo,
                                  LoadResString(1224)) != platform::dialogs::vbYes)
        return false;
    // The name is tested before mkdir, so "..", or a name with a separator, cannot make a folder
    // anywhere but directly below the path. An existing folder is refused, not entered. If only
    // setPath fails, the new folder stays on disk.
    if (!isOneFolderLevel(name) || QDir(path).exists() || !QDir().mkdir(path) ||
        !folders.setPath(path)) {
        platform::dialogs::MsgBox(LoadResString(1340), platform::dialogs::vbOKOnly,
                                  LoadResString(1263));
        return false;
    }
    return true;
}

} // namespace comms
