/*
 * Builds the list of serial device paths by scanning two places under a root folder and merging
 * the results. Links under serial/by-id are offered first, then the numbered tty nodes, and a set
 * of canonical paths drops a device already listed. The order of the scans therefore decides which
 * name a device keeps.
 */
#include "platform/serial/SerialDevices.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace serial {

namespace {

// The names in `folder` matching `pattern`, ordered by the number after
// `prefix` (ttyUSB2 before ttyUSB10).
QStringList numberedNames(const QDir &folder, const QString &prefix)
{
    QStringList names = folder.entryList({prefix + QLatin1Char('*')},
                                         QDir::System | QDir::Files | QDir::NoDotAndDotDot);
    // The wildcard matches more than numbered ports: "ttyS*" also finds ttySAC0, whose remainder
    // "AC0" is no number, so it is dropped here. The sort below can then convert without checking.
    names.erase(std::remove_if(names.begin(), names.end(),
                               [&](const QString &n) {
                                   bool ok = false;
                                   n.mid(prefix.size()).toUInt(&ok);
                                   return !ok;
                               }),
                names.end());
    std::sort(names.begin(), names.end(), [&](const QString &a, const QString &b) {
        return a.mid(prefix.size()).toUInt() < b.mid(prefix.size()).toUInt();
    });
    return names;
}

} // namespace

QStringList listSerialDevices(const QString &root)
{
    const QDir dev(root);
    QStringList devices;
    QSet<QString> seen; // canonical paths of the devices listed so far
    auto add = [&](const QString &path) {
        // Empty for a link whose target is gone, so dangling names are left out.
        const QString canonical = QFileInfo(path).canonicalFilePath();
        if (canonical.isEmpty() || seen.contains(canonical))
            return;
        seen.insert(canonical);
        devices << path;
    };

    const QDir byId(dev.filePath(QStringLiteral("serial/by-id")));
    QStringList links =
        byId.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : links)
        add(byId.filePath(name));
    for (const char *prefix : {"ttyUSB", "ttyACM", "ttyS"})
        for (const QString &name : numberedNames(dev, QLatin1String(prefix)))
            add(dev.filePath(name));
    return devices;
}

} // namespace serial
