#include "platform/fs/Files.h"

#include "platform/fs/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace platform::fs {
namespace {

QRegularExpression patternRegex(const QString &pattern)
{
    QString p = pattern;
    if (p == QStringLiteral("*.*"))  // the classic "every file", with or without a dot
        p = QStringLiteral("*");
    QString rx;
    for (QChar c : p) {
        if (c == '*')
            rx += QStringLiteral(".*");
        else if (c == '?')
            rx += '.';
        else
            rx += QRegularExpression::escape(QString(c));
    }
    return QRegularExpression(QRegularExpression::anchoredPattern(rx),
                              QRegularExpression::CaseInsensitiveOption |
                                  QRegularExpression::DotMatchesEverythingOption);
}

QStringList listEntries(const QString &folder, const QString &pattern, QDir::Filters filters)
{
    QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return {};
    const QRegularExpression rx = patternRegex(pattern);
    QStringList names;
    for (const QString &name : dir.entryList(filters | QDir::NoDotAndDotDot))
        if (rx.match(name).hasMatch())
            names << name;
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

std::filesystem::path fsPath(const QString &p)
{
    return std::filesystem::path(QFile::encodeName(p).toStdString());
}

// A name beside target, free at the moment, for writing before the rename.
QString partName(const QString &target)
{
    for (int i = 0;; ++i) {
        QString candidate = target + QStringLiteral(".part%1").arg(i);
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

// Writes bytes under a fresh temporary name next to target; the name, or
// empty when any step failed (nothing is left behind then).
QString writeTemporary(const QString &target, const QByteArray &bytes)
{
    const QString part = partName(target);
    QFile f(part);
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return QString();
    const bool written = f.write(bytes) == bytes.size() && f.flush() && ::fsync(f.handle()) == 0;
    f.close();
    if (!written || f.error() != QFileDevice::NoError) {
        QFile::remove(part);
        return QString();
    }
    return part;
}

// Gives part the target's name; with replace false only while no file has
// it, decided by the file system in one step.
bool commit(const QString &part, const QString &target, bool replace)
{
    bool ok = false;
    if (replace) {
        std::error_code ec;
        std::filesystem::rename(fsPath(part), fsPath(target), ec);
        ok = !ec;
    } else {
        const QByteArray from = QFile::encodeName(part), to = QFile::encodeName(target);
        ok = ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0;
        // A file system without the flag: a hard link fails just as surely on an existing name.
        if (!ok && (errno == EINVAL || errno == ENOSYS))
            ok = ::link(from.constData(), to.constData()) == 0;
    }
    QFile::remove(part);  // gone after a rename; the second name after a link
    return ok;
}

bool writeFileAs(const QString &path, const QByteArray &bytes, bool replace)
{
    if (path.isEmpty() || folderExists(path) || (!replace && QFileInfo::exists(path)))
        return false;
    const QString part = writeTemporary(path, bytes);
    return !part.isEmpty() && commit(part, path, replace);
}

} // namespace

bool writeFileAtomic(const QString &path, const QByteArray &bytes) { return writeFileAs(path, bytes, true); }

bool writeFileNew(const QString &path, const QByteArray &bytes) { return writeFileAs(path, bytes, false); }

bool copyFileNew(const QString &from, const QString &to)
{
    QFile source(from);
    if (!fileExists(from) || !source.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = source.readAll();
    if (source.error() != QFileDevice::NoError)
        return false;
    return writeFileNew(to, bytes);
}

bool matchesPattern(const QString &fileName, const QString &pattern)
{
    return patternRegex(pattern).match(fileName).hasMatch();
}

bool hasExtension(const QString &fileName, const QString &extension)
{
    if (extension.isEmpty())
        return false;
    const QString ext = extension.startsWith('.') ? extension : '.' + extension;
    return fileName.size() > ext.size() && fileName.endsWith(ext, Qt::CaseInsensitive);
}

QStringList listFiles(const QString &folder, const QString &pattern)
{
    return listEntries(folder, pattern, QDir::Files);
}

QStringList listFolders(const QString &folder, const QString &pattern)
{
    return listEntries(folder, pattern, QDir::Dirs);
}

bool fileExists(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

bool folderExists(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

bool createFolder(const QString &path)
{
    return !path.isEmpty() && QDir().mkpath(path);
}

bool copyFile(const QString &from, const QString &to, bool overwrite)
{
    if (!fileExists(from) || to.isEmpty() || folderExists(to))
        return false;
    if (QFileInfo::exists(to) && !overwrite)
        return false;
    if (QFileInfo(from).canonicalFilePath() == QFileInfo(to).canonicalFilePath())
        return true;
    // Copy under a temporary name and rename, so a failed copy never leaves a partial file
    // under the target's name nor destroys the file it was to replace.
    const QString part = partName(to);
    if (!QFile::copy(from, part)) {
        QFile::remove(part);
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(fsPath(part), fsPath(to), ec);
    if (ec) {
        QFile::remove(part);
        return false;
    }
    return true;
}

bool moveFile(const QString &from, const QString &to, bool overwrite)
{
    if (!fileExists(from) || to.isEmpty() || folderExists(to))
        return false;
    if (QFileInfo::exists(to) && !overwrite)
        return false;
    std::error_code ec;
    std::filesystem::rename(fsPath(from), fsPath(to), ec);
    if (!ec)
        return true;
    // Across file systems: copy, then remove the source only when the copy is in place.
    return copyFile(from, to, overwrite) && QFile::remove(from);
}

bool deleteFile(const QString &path)
{
    return fileExists(path) && QFile::remove(path);
}

bool deleteFolder(const QString &path, bool recursive)
{
    if (!folderExists(path) || Paths::isSystemDriveRoot(path) ||
        QDir::cleanPath(path) == QDir::homePath())
        return false;
    if (recursive)
        return QDir(path).removeRecursively();
    return QDir().rmdir(path);
}

qint64 fileSize(const QString &path)
{
    return fileExists(path) ? QFileInfo(path).size() : -1;
}

QDateTime fileDateTime(const QString &path)
{
    QFileInfo fi(path);
    return fi.exists() ? fi.lastModified() : QDateTime();
}

} // namespace platform::fs
