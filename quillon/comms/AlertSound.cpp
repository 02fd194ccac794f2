/*
 * Picks the alert sound's file; a copy found in the current folder is returned as a bare relative
 * name.
 */
#include "quillon/comms/AlertSound.h"

#include "platform/fs/ShippedFiles.h"

#include <QDir>
#include <QFileInfo>

namespace comms {

QString alertSoundPath()
{
    const QString name = QString::fromLatin1(AlertSoundName);
    if (QFileInfo(QDir::current().filePath(name)).isFile())
        return name;
    return platform::fs::shippedFile(platform::fs::Shipped::Data, name);
}

} // namespace comms
