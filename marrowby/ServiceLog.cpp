/*
 * Appends failure lines to the service's log, opening and closing the file on each call so that no
 * handle is held between lines. When the folder or file cannot be had, the line is dropped and the
 * caller gets no sign of it.
 */
#include "marrowby/ServiceLog.h"

#include "platform/clock/Clock.h"
#include "platform/fs/Paths.h"

#include <QFile>

namespace marrowby {

QString serviceLogPath()
{
    return platform::fs::Paths::join(platform::fs::Paths::workFolder(),
                                     QStringLiteral("marrowby.log"));
}

void serviceLog(const QString &what, const QString &where)
{
    if (!platform::fs::Paths::makeWorkFolder())
        return;
    QFile log(serviceLogPath());
    // Asked before open(), because appending creates the file and a new log could then not be told
    // from an old one.
    const bool created = !log.exists();
    if (!log.open(QIODevice::Append | QIODevice::Text))
        return;
    if (created)
        platform::fs::Paths::makeOwnerOnly(log.fileName());
    QString line = platform::clock::Now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) +
                   QStringLiteral("  ") + what;
    if (!where.isEmpty())
        line += QStringLiteral(": ") + where;
    log.write(line.toUtf8() + '\n');
}

} // namespace marrowby
