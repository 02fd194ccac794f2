/*
 * Translates between drive-letter paths and local ones by text, and checks or creates folders on
 * disk only where asked. The forward mapping carries most of the rest: the drive check, the folder
 * resolver and the root test all pass their input through it. The only state kept is one
 * process-wide letter table behind a mutex, while the environment variables are read again on each
 * call.
 */
#include "platform/fs/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

#include <sys/stat.h>

namespace platform::fs {

QString Paths::root()
{
    const QString r = qEnvironmentVariable("QUILLON_ROOT");
    // A variable that is set but empty counts as unset. Cleaning drops a trailing slash, which
    // toWindows relies on when it compares prefixes.
    return QDir::cleanPath(r.isEmpty() ? QDir::homePath() : r);
}

QString Paths::programFolder()
{
    const QString h = qEnvironmentVariable("QUILLON_HOME");
    return h.isEmpty() ? root() + QStringLiteral("/Quillon") : QDir::cleanPath(h);
}

QString Paths::workFolder()
{
    return join(root(), QStringLiteral("QUILLON.TMP"));
}

bool Paths::makeWorkFolder()
{
    const QString folder = workFolder();
    // The mode is set even when the folder already existed, so one left open to others is
    // tightened too.
    return QDir().mkpath(folder) && ::chmod(QFile::encodeName(folder).constData(), S_IRWXU) == 0;
}

bool Paths::makeOwnerOnly(const QString &file)
{
    return ::chmod(QFile::encodeName(file).constData(), S_IRUSR | S_IWUSR) == 0;
}

namespace {

bool isDriveLetter(QChar c)
{
    // isLetter alone would accept letters such as "é"; the limit of 128 keeps ASCII only.
    return c.isLetter() && c.unicode() < 128;
}

// The mapped drive letters (upper case) and their folders.
struct DriveMap {
    QMutex lock;
    QHash<QChar, QString> folders;
};

DriveMap &driveMap()
{
    static DriveMap map;
    return map;
}

} // namespace

void Paths::mapDrive(QChar letter, const QString &folder)
{
    if (!isDriveLetter(letter))
        return;
    DriveMap &map = driveMap();
    QMutexLocker locked(&map.lock);
    map.folders.insert(letter.toUpper(), QDir::cleanPath(folder));
}

void Paths::unmapDrive(QChar letter)
{
    DriveMap &map = driveMap();
    QMutexLocker locked(&map.lock);
    map.folders.remove(letter.toUpper());
}

QString Paths::mappedFolder(QChar letter)
{
    DriveMap &map = driveMap();
    QMutexLocker locked(&map.lock);
    return map.folders.value(letter.toUpper());
}

QString Paths::fromWindows(const QString &path)
{
    QString p = path;
    p.replace('\\', '/');
    const bool drive = p.size() >= 2 && p[1] == ':' && isDriveLetter(p[0]);
    if (!drive)
        return p;
    QString base = mappedFolder(p[0]);
    // Reached only for an unmapped letter, so a mapping takes precedence, even one for C.
    if (base.isEmpty())
        base = p[0].toUpper() == 'C' ? root() : join(root(), QString(p[0].toUpper()));
    QString rest = p.mid(2);
    // "C:X" and "C:\X" therefore give the same path, as there is no current folder per drive.
    while (rest.startsWith('/'))
        rest.remove(0, 1);
    return rest.isEmpty() ? base : QDir::cleanPath(base + '/' + rest);
}

QString Paths::toWindows(const QString &localPath)
{
    const QString path = QDir::cleanPath(localPath);
    const QString base = root();
    QString rest = path;
    // The slash in the prefix test below keeps a sibling out: with root /home/ann, /home/ann2/x is
    // not under C.
    if (path == base)
        rest.clear();
    else if (path.startsWith(base + '/'))
        rest = path.mid(base.size() + 1);
    else
        return rest.replace('/', '\\');
    return QStringLiteral("C:\\") + rest.replace('/', '\\');
}

namespace {

// The entry of folder named name in another letter case; "" when there is none.
QString otherCaseEntry(const QString &folder, const QString &name)
{
    // Sorting by name makes the choice repeatable when several folders differ only in case.
    const QStringList entries =
        QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    for (const QString &e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return e;
    return {};
}

} // namespace

bool Paths::driveExists(const QString &drive)
{
    if (drive.size() != 2 || drive[1] != QLatin1Char(':') || !isDriveLetter(drive[0]))
        return false;
    return QFileInfo(fromWindows(drive + QLatin1Char('\\'))).isDir();
}

QString Paths::resolveFolder(const QString &path, bool create)
{
    const QString trimmed = path.trimmed();
    const QString mapped = fromWindows(trimmed);
    if (!mapped.startsWith('/'))
        return {};
    // Checked before the walk, which would otherwise create the missing drive folder as an
    // ordinary level.
    const bool onDrive = trimmed.size() >= 2 && trimmed[1] == QLatin1Char(':');
    if (onDrive && !driveExists(trimmed.left(2)))
        return {};
    QString current = QStringLiteral("/");
    bool creating = false;
    for (const QString &level : mapped.split('/', Qt::SkipEmptyParts)) {
        QString next = join(current, level);
        // For "c:\quillon.tmp\New\Sub" with only QUILLON.TMP present, the second level is found by
        // its other case, New starts the creating, and Sub skips the search because its parent is
        // new.
        if (!creating && !QFileInfo(next).isDir()) {
            const QString found = otherCaseEntry(current, level);
            if (!found.isEmpty())
                next = join(current, found);
            else
                creating = true;
        }
        if (creating && !(create && (QFileInfo(next).isDir() || QDir().mkdir(next))))
            return {};
        current = next;
    }
    return current;
}

QString Paths::join(const QString &folder, const QString &name)
{
    if (folder.isEmpty())
        return name;
    if (name.isEmpty())
        return folder;
    QString f = folder;
    // Stopping at one character keeps "/" intact, so "/" and "home" give "/home".
    while (f.size() > 1 && f.endsWith('/'))
        f.chop(1);
    QString n = name;
    while (n.startsWith('/'))
        n.remove(0, 1);
    return f.endsWith('/') ? f + n : f + '/' + n;
}

bool Paths::isSystemDriveRoot(const QString &path)
{
    if (path.trimmed().isEmpty())
        return false;
    const QString p = QDir::cleanPath(fromWindows(path.trimmed()));
    return p == QStringLiteral("/") || p == root();
}

} // namespace platform::fs
