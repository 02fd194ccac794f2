#include "platform/fs/Files.h"

#include "platform/fs/Paths.h"
#include "platform/posix/File.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUtf8StringView>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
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

// A byte of an invalid UTF-8 sequence, kept as a lone low surrogate.
constexpr char16_t EscapeBase = 0xDC00;
constexpr char16_t EscapeFirst = 0xDC80;
constexpr char16_t EscapeLast = 0xDCFF;

// Length of the UTF-8 sequence that lead starts; 0 when no sequence starts so.
int sequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

bool isEscapedByte(const QString &text, qsizetype i)
{
    const char16_t c = text[i].unicode();
    return c >= EscapeFirst && c <= EscapeLast && (i == 0 || !text[i - 1].isHighSurrogate());
}

bool hasEscapedBytes(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i)
        if (isEscapedByte(text, i))
            return true;
    return false;
}

bool statPath(const QString &path, struct stat &st)
{
    return !path.isEmpty() && ::stat(nativeName(path).constData(), &st) == 0;
}

// The name as the pattern sees it: an escaped byte is one character, U+FFFD
// (the regular expression refuses lone surrogates).
QString matchable(const QString &name)
{
    if (!hasEscapedBytes(name))
        return name;
    QString text = name;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (isEscapedByte(name, i))
            text[i] = QChar::ReplacementCharacter;
    return text;
}

// Names in folder that are not valid UTF-8, which QDir leaves out of its
// lists, filtered as QDir filters: no hidden names, files or folders only
// (links followed).
QStringList nonUtf8Entries(const QString &folder, QDir::Filters filters)
{
    QStringList names;
    DIR *dir = ::opendir(nativeName(folder).constData());
    if (!dir)
        return names;
    const bool wantFolders = filters.testFlag(QDir::Dirs);
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name.startsWith('.') || QUtf8StringView(name).isValidUtf8())
            continue;
        struct stat st {};
        if (::fstatat(::dirfd(dir), entry->d_name, &st, 0) != 0)
            continue;
        if (wantFolders ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode))
            names << fromNativeName(name);
    }
    ::closedir(dir);
    return names;
}

QStringList listEntries(const QString &folder, const QString &pattern, QDir::Filters filters)
{
    QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return {};
    const QRegularExpression rx = patternRegex(pattern);
    QStringList names;
    for (const QString &name : dir.entryList(filters | QDir::NoDotAndDotDot) +
                                   nonUtf8Entries(folder, filters))
        if (rx.match(matchable(name)).hasMatch())
            names << name;
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

std::filesystem::path fsPath(const QString &p)
{
    return std::filesystem::path(nativeName(p).toStdString());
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

bool writeFileAs(const QString &path, const QByteArray &bytes, posix::Existing existing, mode_t mode = 0666)
{
    if (path.isEmpty())
        return false;
    return posix::putFile(nativeName(path).toStdString(),
                          {posix::Piece{bytes.constData(), std::size_t(bytes.size())}}, existing,
                          posix::Sync::Durable, mode);
}

} // namespace

QString fromNativeName(const QByteArray &bytes)
{
    if (QUtf8StringView(bytes).isValidUtf8())
        return QFile::decodeName(bytes);
    QString text;
    for (qsizetype i = 0; i < bytes.size();) {
        const int length = sequenceLength(static_cast<unsigned char>(bytes[i]));
        const QByteArrayView sequence = QByteArrayView(bytes).sliced(i, std::min<qsizetype>(length, bytes.size() - i));
        if (length > 0 && sequence.size() == length && QUtf8StringView(sequence).isValidUtf8()) {
            text += QString::fromUtf8(sequence);
            i += length;
        } else {
            text += QChar(char16_t(EscapeBase + static_cast<unsigned char>(bytes[i])));
            ++i;
        }
    }
    return text;
}

QByteArray nativeName(const QString &path)
{
    if (!hasEscapedBytes(path))
        return QFile::encodeName(path);
    QByteArray bytes;
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < path.size(); ++i) {
        if (!isEscapedByte(path, i))
            continue;
        bytes += QFile::encodeName(path.sliced(runStart, i - runStart));
        bytes += char(path[i].unicode() - EscapeBase);
        runStart = i + 1;
    }
    bytes += QFile::encodeName(path.sliced(runStart));
    return bytes;
}

bool writeFileAtomic(const QString &path, const QByteArray &bytes)
{
    return writeFileAs(path, bytes, posix::Existing::Replace);
}

bool writeFileOwnerOnly(const QString &path, const QByteArray &bytes)
{
    return writeFileAs(path, bytes, posix::Existing::Replace, 0600);
}

bool appendFileOwnerOnly(const QString &path, const QByteArray &bytes, bool truncate)
{
    constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | (truncate ? QIODevice::Truncate : QIODevice::Append), ownerOnly))
        return false;
    if (f.permissions() != ownerOnly)
        f.setPermissions(ownerOnly);
    const bool written = f.write(bytes) == bytes.size();
    f.close();
    return written && f.error() == QFileDevice::NoError;
}

bool writeFileNew(const QString &path, const QByteArray &bytes)
{
    return writeFileAs(path, bytes, posix::Existing::Keep);
}

struct FileBatch::Staged {
    posix::DurableBatch batch;
};

FileBatch::FileBatch() : staged_(std::make_unique<Staged>()) {}
FileBatch::~FileBatch() = default;

bool FileBatch::write(const QString &path, const QByteArray &bytes)
{
    return !path.isEmpty()
           && staged_->batch.add(nativeName(path).toStdString(),
                                 {posix::Piece{bytes.constData(), std::size_t(bytes.size())}});
}

QStringList FileBatch::commit()
{
    QStringList failed;
    for (const std::string &path : staged_->batch.commit())
        failed << fromNativeName(QByteArray::fromStdString(path));
    return failed;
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
    const posix::Opened opened = posix::openRegularForReading(nativeName(path).constData());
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
    return patternRegex(pattern).match(matchable(fileName)).hasMatch();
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
    struct stat st {};
    if (hasEscapedBytes(path))
        return statPath(path, st) && S_ISREG(st.st_mode);
    return !path.isEmpty() && QFileInfo(path).isFile();
}

bool folderExists(const QString &path)
{
    struct stat st {};
    if (hasEscapedBytes(path))
        return statPath(path, st) && S_ISDIR(st.st_mode);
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
    if (hasEscapedBytes(path))
        return fileExists(path) && ::unlink(nativeName(path).constData()) == 0;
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
    struct stat st {};
    if (hasEscapedBytes(path))
        return statPath(path, st) && S_ISREG(st.st_mode) ? qint64(st.st_size) : -1;
    return fileExists(path) ? QFileInfo(path).size() : -1;
}

QDateTime fileDateTime(const QString &path)
{
    struct stat st {};
    if (hasEscapedBytes(path))
        return statPath(path, st) ? QDateTime::fromMSecsSinceEpoch(qint64(st.st_mtim.tv_sec) * 1000 +
                                                                   st.st_mtim.tv_nsec / 1000000)
                                  : QDateTime();
    QFileInfo fi(path);
    return fi.exists() ? fi.lastModified() : QDateTime();
}

} // namespace platform::fs
