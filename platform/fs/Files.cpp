#include "platform/fs/Files.h"

#include "platform/fs/Paths.h"
#include "platform/posix/File.h"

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

bool writeFileAs(const QString &path, const QByteArray &bytes, posix::Existing existing)
{
    if (path.isEmpty())
        return false;
    return posix::putFile(QFile::encodeName(path).toStdString(),
                          {posix::Piece{bytes.constData(), std::size_t(bytes.size())}}, existing);
}

} // namespace

bool writeFileAtomic(const QString &path, const QByteArray &bytes)
{
    return writeFileAs(path, bytes, posix::Existing::Replace);
}

bool writeFileNew(const QString &path, const QByteArray &bytes)
{
    return writeFileAs(path, bytes, posix::Existing::Keep);
}

bool copyFileNew(const QString &from, const QString &to)
{
    QFile source;
    if (!openForReading(source, from))
        return false;
    const QByteArray bytes = source.readAll();
    if (source.error() != QFileDevice::NoError)
        return false;
    return writeFileNew(to, bytes);
}

bool openForReading(QFile &file, const QString &path)
{
    if (path.isEmpty())
        return false;
    const posix::Opened opened = posix::openRegularForReading(QFile::encodeName(path).constData());
    if (opened.fd < 0)
        return false;
    if (!file.open(opened.fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(opened.fd);
        return false;
    }
    return true;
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
