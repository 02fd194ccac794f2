/*
 * Points the running program at its fixed work folder, creates that folder and stores the choice
 * for the next start.
 */
#include "quillon/startup/WorkFolder.h"

#include "common/SettingsCache.h"
#include "platform/fs/Files.h"
#include "platform/fs/Paths.h"
#include "platform/settings/Settings.h"

#include <QString>

namespace startup {

void Save_Folder_Setting(bool for_firmware_updater)
{
    const QString folder = QStringLiteral("c:\\Quillon.TMP");
    // The cached folder changes for both settings applications; the flag only selects where the
    // values are stored. Drive becomes "c:".
    common::Settings_Cache.Folder = folder;
    platform::fs::createFolder(platform::fs::Paths::fromWindows(folder));
    const QString app = for_firmware_updater ? QStringLiteral("VFU") : QStringLiteral("Quillon");
    platform::settings::SaveSetting(app, QStringLiteral("Startup"), QStringLiteral("Folder"),
                                    folder);
    platform::settings::SaveSetting(app, QStringLiteral("Startup"), QStringLiteral("Drive"),
                                    folder.left(2));
}

} // namespace startup
