#include "quillon/comms/AlertSound.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace comms {

QString alertSoundPath()
{
    const QString name = QString::fromLatin1(AlertSoundName);
    if (QFileInfo(QDir::current().filePath(name)).isFile())
        return name;
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

} // namespace comms
