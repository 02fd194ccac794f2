/*
 * Lists, reads, writes, copies, moves and deletes files for callers that hold paths as QString.
 * Names cross to the system through nativeName and back through fromNativeName, which carry bytes
 * that are not UTF-8 as lone surrogates; where a path holds such bytes, several queries use stat
 * in place of Qt. A copy goes through checks, a temporary file beside the target and a rename,
 * while a move renames first and copies only between file systems. FileBatch stages through the
 * same helpers but leaves most of the syncing to its commit. System errors are folded into a
 * FileFault carried by a FileOutcome.
 */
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

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform::fs {
namespace {

// Turns a wildcard pattern into a regular expression for the whole name: "data?.t*" becomes
// "data.\.t.*", so it takes "data1.txt" but not "olddata1.txt".
QRegularExpression patternRegex(const QString &pattern)
{
    QString p = pattern;
    if (p == QStringLiteral("*.*")) // the classic "every file", with or without a dot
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
    // A file name may contain a line break, which a plain dot would not match.
    return QRegularExpression(QRegularExpression::anchoredPattern(rx),
                              QRegularExpression::CaseInsensitiveOption |
                                  QRegularExpression::DotMatchesEverythingOption);
}

// A byte of an invalid UTF-8 sequence, kept as a lone low surrogate.
constexpr char16_t EscapeBase = 0xDC00;
// Bytes below 0x80 are valid UTF-8 by themselves, so the escapes start at EscapeBase + 0x80; byte
// 0xE9 becomes U+DCE9.
constexpr char16_t EscapeFirst = 0xDC80;
constexpr char16_t EscapeLast = 0xDCFF;

// Length of the UTF-8 sequence that lead starts; 0 when no sequence starts so.
int sequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    // 0xC0 and 0xC1 could only start overlong forms, so they count as invalid.
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    // Leads above 0xF4 would pass U+10FFFF, the last code point.
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

// A low surrogate after a high one is half of an ordinary character: U+1F480 is stored as D83D
// DC80, and its DC80 must not be taken for an escaped byte.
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

// Follows links. Going through nativeName lets it reach names whose escaped bytes Qt's own
// encoding would not restore.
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
        // Valid names are left to QDir, so joining the two lists in listEntries gives no name
        // twice.
        if (name.startsWith('.') || QUtf8StringView(name).isValidUtf8())
            continue;
        struct stat st {};
        // Looked up relative to the open folder; an entry that has vanished, or a link that leads
        // nowhere, is passed over.
        if (::fstatat(::dirfd(dir), entry->d_name, &st, 0) != 0)
            continue;
        if (wantFolders ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode))
            names << fromNativeName(name);
    }
    ::closedir(dir);
    return names;
}

// Returns an empty list for a missing folder as well as for one without matches.
QStringList listEntries(const QString &folder, const QString &pattern, QDir::Filters filters)
{
    QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return {};
    const QRegularExpression rx = patternRegex(pattern);
    QStringList names;
    // The pattern is applied here and not by QDir, so names from both sources are judged by the
    // same rules.
    for (const QString &name :
         dir.entryList(filters | QDir::NoDotAndDotDot) + nonUtf8Entries(folder, filters))
        if (rx.match(matchable(name)).hasMatch())
            names << name;
    // Case is ignored first and breaks ties only, so "a" comes before "B", and "A" and "a" still
    // have a fixed order.
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

bool writeFileAs(const QString &path, const QByteArray &bytes, posix::Existing existing,
                 mode_t mode = 0666)
{
    if (path.isEmpty())
        return false;
    return posix::putFile(nativeName(path).toStdString(),
                          {posix::Piece{bytes.constData(), std::size_t(bytes.size())}}, existing,
                          posix::Sync::Durable, mode);
}

} // namespace

// Decodes valid UTF-8 whole; otherwise it walks the bytes and escapes just those that belong to no
// valid sequence, so that nativeName can restore the exact name.
QString fromNativeName(const QByteArray &bytes)
{
    if (QUtf8StringView(bytes).isValidUtf8())
        return QFile::decodeName(bytes);
    QString text;
    for (qsizetype i = 0; i < bytes.size();) {
        const int length = sequenceLength(static_cast<unsigned char>(bytes[i]));
        // The slice is cut at the end of the name, so a sequence that lacks its last bytes comes
        // out shorter than length and fails the test below.
        const QByteArrayView sequence =
            QByteArrayView(bytes).sliced(i, std::min<qsizetype>(length, bytes.size() - i));
        if (length > 0 && sequence.size() == length && QUtf8StringView(sequence).isValidUtf8()) {
            text += QString::fromUtf8(sequence);
            i += length;
        } else {
            // Moves on by a single byte, so valid text right after a bad one is kept. In the bytes
            // 61 E9 62, E9 announces three bytes but two remain: it becomes U+DCE9, and 62 is then
            // read as "b".
            text += QChar(char16_t(EscapeBase + static_cast<unsigned char>(bytes[i])));
            ++i;
        }
    }
    return text;
}

// The inverse of fromNativeName: runs of ordinary text are encoded by Qt, and each escape between
// them becomes its byte again. For "a", U+DCE9, "b" that is the run "a", the byte E9 and the run
// "b".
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
    // The text after the last escape, which may be empty.
    bytes += QFile::encodeName(path.sliced(runStart));
    return bytes;
}

bool writeFileAtomic(const QString &path, const QByteArray &bytes)
{
    return writeFileAs(path, bytes, posix::Existing::Replace);
}

// The mode is handed down with the bytes, so no separate change of permissions follows the write.
bool writeFileOwnerOnly(const QString &path, const QByteArray &bytes)
{
    return writeFileAs(path, bytes, posix::Existing::Replace, 0600);
}

bool appendFileOwnerOnly(const QString &path, const QByteArray &bytes, bool truncate)
{
    constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    QFile f(path);
    // With truncate the old content is dropped at the open, even if the write then fails.
    if (!f.open(QIODevice::WriteOnly | (truncate ? QIODevice::Truncate : QIODevice::Append),
                ownerOnly))
        return false;
    // The permissions given to open apply only to a file it creates; one that was there before is
    // narrowed here, ahead of the new bytes.
    if (f.permissions() != ownerOnly)
        f.setPermissions(ownerOnly);
    const bool written = f.write(bytes) == bytes.size();
    f.close();
    // QFile buffers its writes, so a full disk may show only when close flushes them; the error is
    // therefore read after it.
    return written && f.error() == QFileDevice::NoError;
}

// Refuses a name that is already taken, where writeFileAtomic would replace the file.
bool writeFileNew(const QString &path, const QByteArray &bytes)
{
    return writeFileAs(path, bytes, posix::Existing::Keep);
}

struct FileBatch::Staged {
    posix::DurableBatch batch;
};

FileBatch::FileBatch() : staged_(std::make_unique<Staged>()) {}
// Defaulted here because unique_ptr needs the complete Staged type to delete it.
FileBatch::~FileBatch() = default;

// True means that the batch took the bytes; what fails later is told by commitFailures.
bool FileBatch::write(const QString &path, const QByteArray &bytes)
{
    return !path.isEmpty() &&
           staged_->batch.add(nativeName(path).toStdString(),
                              {posix::Piece{bytes.constData(), std::size_t(bytes.size())}});
}

// Holds the whole file in memory, unlike copyFile, which works in blocks.
bool copyFileNew(const QString &from, const QString &to)
{
    QFile source;
    if (!openForReading(source, from))
        return false;
    const QByteArray bytes = source.readAll();
    // readAll returns what it got even when a read fails; without this check a partial file would
    // be written as a full copy.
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
    // On success QFile owns the descriptor and closes it; on failure it is still ours to close.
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

// Takes the extension with or without its dot and ignores case.
bool hasExtension(const QString &fileName, const QString &extension)
{
    if (extension.isEmpty())
        return false;
    const QString ext = extension.startsWith('.') ? extension : '.' + extension;
    // The name must be longer than the extension, so ".txt" alone does not have the extension
    // "txt".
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

// True for a regular file or a link to one. Both branches follow links; they differ only in how
// the name reaches the system.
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

// Creates missing parents too, and succeeds if the folder is already there.
bool createFolder(const QString &path)
{
    return !path.isEmpty() && QDir().mkpath(path);
}

namespace {

// One set of faults for the process, shared by the copy and move code and written by
// setCopyFaultsForTests.
CopyFaults &copyFaults()
{
    static CopyFaults faults;
    return faults;
}

// The seam's fault for the copy starting now: the bytes after which it stops, or -1.
qint64 faultOfNextCopy()
{
    CopyFaults &f = copyFaults();
    if (f.failingCopy <= 0)
        return -1;
    // Counts down to the chosen copy: with failingCopy 2 the first copy gets -1 and the second
    // gets failAfterBytes; the counter then rests at 0 and later copies run normally.
    return --f.failingCopy == 0 ? f.failAfterBytes : -1;
}

FileFault faultOfErrno(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return FileFault::NotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
        return FileFault::AccessDenied;
    case EEXIST:
    case ENOTEMPTY:
        return FileFault::Exists;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return FileFault::NoSpace;
    case ENAMETOOLONG:
        return FileFault::BadName;
    default:
        return FileFault::Other;
    }
}

// A FileOutcome tests true on success, and an empty one stands for success, so callers can write
// "if (!outcome)".
FileOutcome failed(FileFault fault)
{
    return FileOutcome{fault};
}
// Reads errno, so it must run before any other call that could change it, cleanup included.
FileOutcome failedWithErrno()
{
    return failed(faultOfErrno(errno));
}

// Device and inode identify a file whatever its name, so two hard links to one file count as the
// same.
bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The source opened for reading only, with its status.
struct Source {
    // Below zero means that nothing is open and the destructor has nothing to close.
    int fd = -1;
    struct stat st {};
    ~Source()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

FileOutcome openSource(const std::string &from, Source &source)
{
    const posix::Opened opened = posix::openRegularForReading(from.c_str());
    if (opened.notRegular)
        return failed(FileFault::AccessDenied);
    if (opened.fd < 0)
        return failedWithErrno();
    // Stored before fstat, so the destructor closes the descriptor if that call fails.
    source.fd = opened.fd;
    // Asked of the descriptor, so the status belongs to the file that was opened even if its name
    // is reused meanwhile.
    if (::fstat(source.fd, &source.st) != 0)
        return failedWithErrno();
    return {};
}

// A file its owner made read-only (no write bit at all, which holds for the
// super-user too), or one this process may not write.
bool readOnlyFile(const std::string &path, const struct stat &st)
{
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(path.c_str(), W_OK) != 0;
}

// What stands at the target: nothing, a regular file (replace decides), the
// source itself, or something that is never replaced: a read-only file stays
// as it is, as a folder, a device or a link does.
FileOutcome checkTarget(const std::string &to, const Source &source, bool replace)
{
    struct stat st {};
    // lstat looks at a link itself, so a link to the source is refused as a link and not reported
    // as SameFile. Only ENOENT means the name is free.
    if (::lstat(to.c_str(), &st) != 0)
        return errno == ENOENT ? FileOutcome{} : failedWithErrno();
    if (sameFile(st, source.st))
        return failed(FileFault::SameFile);
    if (!S_ISREG(st.st_mode))
        return failed(FileFault::AccessDenied);
    if (!replace)
        return failed(FileFault::Exists);
    return readOnlyFile(to, st) ? failed(FileFault::AccessDenied) : FileOutcome{};
}

// One read, repeated only when a signal interrupts it: got may be less than size, and is 0 at the
// end of the file.
bool readAll(int fd, char *buffer, std::size_t size, ssize_t &got)
{
    do
        got = ::read(fd, buffer, size);
    while (got < 0 && errno == EINTR);
    return got >= 0;
}

// Copies the source's bytes into a fresh temporary file beside `to`, closed
// and synced (Durable) or its write-back started (Deferred: a batch syncs it);
// `temp` names it. A failure removes it.
FileOutcome stageCopy(const Source &source, const std::string &to, std::string &temp,
                      posix::Staging staging = posix::Staging::Durable)
{
    int out = -1;
    // O_EXCL never opens an existing file, so a taken "x.part0" leads on to "x.part1". Lying
    // beside the target keeps the temporary file on the same file system, which the final rename
    // needs.
    for (int i = 0; out < 0; ++i) {
        temp = to + ".part" + std::to_string(i);
        out =
            ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, source.st.st_mode & 0777);
        if (out < 0 && errno != EEXIST)
            return failedWithErrno();
    }
    const qint64 faultAfter = faultOfNextCopy();
    FileOutcome outcome;
    if (::lseek(source.fd, 0, SEEK_SET) != 0)
        outcome = failedWithErrno();
    std::vector<char> buffer(1 << 16);
    qint64 written = 0;
    while (outcome) {
        ssize_t got = 0;
        if (!readAll(source.fd, buffer.data(), buffer.size(), got)) {
            outcome = failedWithErrno();
            break;
        }
        if (got == 0)
            break;
        std::size_t take = std::size_t(got);
        // With a fault after 100000 bytes, a first block of 65536 is written whole; a second full
        // one would reach 131072, so only 34464 bytes of it are written and the copy ends as
        // NoSpace.
        if (faultAfter >= 0 && written + got > faultAfter)
            take = std::size_t(faultAfter - written);
        if (!posix::writeAll(out, buffer.data(), take))
            outcome = failedWithErrno();
        else if (take < std::size_t(got))
            outcome = failed(FileFault::NoSpace);
        written += qint64(take);
    }
    // fsync runs for Durable only; write-back is merely started below.
    if (outcome && staging == posix::Staging::Durable && ::fsync(out) != 0)
        outcome = failedWithErrno();
    else if (outcome)
        ::sync_file_range(out, 0, 0, SYNC_FILE_RANGE_WRITE); // a hint: the batch's sync checks
    // The close always runs, but its error counts only if nothing failed before, so the first
    // fault is the one reported.
    if (::close(out) != 0 && outcome)
        outcome = failedWithErrno();
    if (!outcome)
        ::unlink(temp.c_str());
    return outcome;
}

// True when the file at `copy` holds exactly the source's bytes.
bool sameBytes(const Source &source, const std::string &copy)
{
    const posix::Opened opened = posix::openRegularForReading(copy.c_str());
    if (opened.fd < 0)
        return false;
    struct stat st {};
    // Unequal sizes settle it without reading. The source is rewound because stageCopy left it at
    // its end.
    bool same = ::fstat(opened.fd, &st) == 0 && st.st_size == source.st.st_size &&
                ::lseek(source.fd, 0, SEEK_SET) == 0;
    std::vector<char> a(1 << 16), b(1 << 16);
    while (same) {
        ssize_t gotA = 0, gotB = 0;
        // The copy is asked for just as many bytes as the source gave. A failed or short read
        // counts as a difference, which makes the move keep its source.
        if (!readAll(source.fd, a.data(), a.size(), gotA) ||
            !readAll(opened.fd, b.data(), std::size_t(gotA), gotB) || gotA != gotB ||
            std::memcmp(a.data(), b.data(), std::size_t(gotA)) != 0)
            same = false;
        else if (gotA == 0)
            break;
    }
    ::close(opened.fd);
    return same;
}

// Gives the staged copy the target's name: replacing a regular file, or
// refusing any file that stands there by then.
FileOutcome placeCopy(const std::string &temp, const std::string &to, bool replace)
{
    const posix::Existing existing = replace ? posix::Existing::Replace : posix::Existing::Keep;
    if (!posix::mayPutAt(to.c_str())) {
        ::unlink(temp.c_str());
        return failed(FileFault::AccessDenied);
    }
    // The target may have changed since checkTarget looked, so Keep has the rename itself refuse a
    // name taken in the meantime.
    if (!posix::renameInto(temp, to, existing)) {
        // Taken before unlink, which could overwrite errno.
        const FileOutcome outcome = failedWithErrno();
        ::unlink(temp.c_str());
        return outcome;
    }
    // The rename changed the folder, so the folder is synced for the new name to survive a crash.
    posix::syncFolderOf(to);
    return {};
}

// The source is removed last, after its copy has been synced, compared and given its name, so a
// failure at any earlier step leaves the source in place.
FileOutcome moveAcrossFileSystems(const Source &source, const std::string &from,
                                  const std::string &to)
{
    std::string temp;
    if (const FileOutcome staged = stageCopy(source, to, temp); !staged)
        return staged;
    if (!sameBytes(source, temp)) {
        ::unlink(temp.c_str());
        return failed(FileFault::Other);
    }
    if (const FileOutcome placed = placeCopy(temp, to, false); !placed)
        return placed;
    if (::unlink(from.c_str()) != 0) {
        // The source stays: the copy, ours alone, goes again.
        const FileOutcome outcome = failedWithErrno();
        ::unlink(to.c_str());
        return outcome;
    }
    posix::syncFolderOf(from);
    return {};
}

// A rename that refuses an existing target; false with errno.
bool renameNoReplace(const std::string &from, const std::string &to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    // These two mean that the flag or the call is not supported. Other errors, such as EEXIST and
    // EXDEV, go back to the caller in errno.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the flag: a hard link refuses an existing name just as surely.
    if (::link(from.c_str(), to.c_str()) != 0)
        return false;
    // For a moment the file has both names; if the old one cannot be removed, the new one is taken
    // back.
    if (::unlink(from.c_str()) != 0) {
        // Kept across the unlink because moveWith reads errno to choose its next step.
        const int error = errno;
        ::unlink(to.c_str());
        errno = error;
        return false;
    }
    return true;
}

} // namespace

// Fixed English texts for messages; None gives an empty string, and Other shares the last line
// with any value outside the enumeration.
QString faultDescription(FileFault fault)
{
    switch (fault) {
    case FileFault::None:
        return {};
    case FileFault::NotFound:
        return QStringLiteral("File not found");
    case FileFault::AccessDenied:
        return QStringLiteral("Permission denied");
    case FileFault::Exists:
        return QStringLiteral("File already exists");
    case FileFault::SameFile:
        return QStringLiteral("Source and destination are the same file");
    case FileFault::NoSpace:
        return QStringLiteral("Disk full");
    case FileFault::BadName:
        return QStringLiteral("Bad file name or number");
    case FileFault::Other:
        break;
    }
    return QStringLiteral("Path/File access error");
}

// The countdown changes the stored set itself, so a test that wants the same fault again must set
// it again.
void setCopyFaultsForTests(const CopyFaults &faults)
{
    copyFaults() = faults;
}

namespace {

// copyFile up to the rename: the checks, and the bytes under `temp`.
FileOutcome stageCopyOf(const QString &from, const QString &to, bool overwrite,
                        posix::Staging staging, std::string &target, std::string &temp)
{
    if (from.isEmpty() || to.isEmpty())
        return failed(FileFault::BadName);
    target = nativeName(to).toStdString();
    Source source;
    if (const FileOutcome opened = openSource(nativeName(from).toStdString(), source); !opened)
        return opened;
    // Checked before any byte is copied, so a refused target leaves no temporary file behind.
    if (const FileOutcome free = checkTarget(target, source, overwrite); !free)
        return free;
    return stageCopy(source, target, temp, staging);
}

// moveFile; a rename in place leaves its two folders to flushFolderOf.
template <class FlushFolderOf>
FileOutcome moveWith(const QString &from, const QString &to, FlushFolderOf flushFolderOf)
{
    if (from.isEmpty() || to.isEmpty())
        return failed(FileFault::BadName);
    const std::string source = nativeName(from).toStdString(),
                      target = nativeName(to).toStdString();
    struct stat st {};
    // stat follows a link at the source, but lstat below does not at the target, so even a link
    // that leads nowhere counts as a taken name.
    if (::stat(source.c_str(), &st) != 0)
        return failedWithErrno();
    if (!S_ISREG(st.st_mode))
        return failed(FileFault::AccessDenied);
    struct stat there {};
    if (::lstat(target.c_str(), &there) == 0)
        return failed(sameFile(st, there) ? FileFault::SameFile : FileFault::Exists);
    // The crossDevice seam skips the rename, which lets tests reach the copying path on a single
    // file system.
    if (!copyFaults().crossDevice) {
        if (renameNoReplace(source, target)) {
            // Both folders changed: one gained the name and the other lost it.
            flushFolderOf(target);
            flushFolderOf(source);
            return {};
        }
        // EXDEV alone leads on to copying; any other error ends the move.
        if (errno != EXDEV)
            return failedWithErrno();
    }
    Source opened;
    if (const FileOutcome ok = openSource(source, opened); !ok)
        return ok;
    // This path syncs its folders itself and does not use flushFolderOf, so even a batch's move
    // between file systems is complete on return.
    return moveAcrossFileSystems(opened, source, target);
}

} // namespace

FileOutcome copyFile(const QString &from, const QString &to, bool overwrite)
{
    std::string target, temp;
    if (const FileOutcome staged =
            stageCopyOf(from, to, overwrite, posix::Staging::Durable, target, temp);
        !staged)
        return staged;
    return placeCopy(temp, target, overwrite);
}

FileOutcome moveFile(const QString &from, const QString &to)
{
    return moveWith(from, to, [](const std::string &path) { posix::syncFolderOf(path); });
}

FileOutcome FileBatch::copy(const QString &from, const QString &to, bool overwrite)
{
    std::string target, temp;
    if (const FileOutcome staged =
            stageCopyOf(from, to, overwrite, posix::Staging::Deferred, target, temp);
        !staged)
        return staged;
    // From here the batch holds the temporary file, and it applies the overwrite choice again when
    // it places the copy.
    staged_->batch.adopt(std::move(temp), target,
                         overwrite ? posix::Existing::Replace : posix::Existing::Keep);
    return {};
}

// Takes over a file the caller has already written under the name staged; a file at path is
// replaced.
void FileBatch::adopt(const QString &staged, const QString &path)
{
    staged_->batch.adopt(nativeName(staged).toStdString(), nativeName(path).toStdString(),
                         posix::Existing::Replace);
}

// The file moves at once; for a rename, only the syncing of the two folders waits for the commit.
FileOutcome FileBatch::move(const QString &from, const QString &to)
{
    return moveWith(from, to, [this](const std::string &path) {
        staged_->batch.syncFolderAtCommit(posix::folderOf(path));
    });
}

// The fileExists test keeps folders and devices out; for a link to a file, the link is removed and
// not the file.
bool deleteFile(const QString &path)
{
    if (hasEscapedBytes(path))
        return fileExists(path) && ::unlink(nativeName(path).constData()) == 0;
    return fileExists(path) && QFile::remove(path);
}

bool deleteFolder(const QString &path, bool recursive)
{
    // cleanPath drops a trailing slash and resolves "..", so other spellings of the home folder
    // are refused too.
    if (!folderExists(path) || Paths::isSystemDriveRoot(path) ||
        QDir::cleanPath(path) == QDir::homePath())
        return false;
    if (recursive)
        return QDir(path).removeRecursively();
    // Without recursive, a folder that still has content stays.
    return QDir().rmdir(path);
}

// Gives -1 for a missing path or a folder, which sets them apart from an empty file's 0.
qint64 fileSize(const QString &path)
{
    struct stat st {};
    if (hasEscapedBytes(path))
        return statPath(path, st) && S_ISREG(st.st_mode) ? qint64(st.st_size) : -1;
    return fileExists(path) ? QFileInfo(path).size() : -1;
}

// Works for folders as well as files; a missing path gives a null QDateTime.
QDateTime fileDateTime(const QString &path)
{
    struct stat st {};
    // Seconds and nanoseconds are joined as milliseconds: 5 s and 250000000 ns give 5250.
    if (hasEscapedBytes(path))
        return statPath(path, st)
                   ? QDateTime::fromMSecsSinceEpoch(qint64(st.st_mtim.tv_sec) * 1000 +
                                                    st.st_mtim.tv_nsec / 1000000)
                   : QDateTime();
    QFileInfo fi(path);
    return fi.exists() ? fi.lastModified() : QDateTime();
}

// Commits the batch and translates each failure's path and errno into the types used here; an
// empty result means that no failure was reported.
std::vector<FileBatch::Failure> FileBatch::commitFailures()
{
    std::vector<Failure> failures;
    for (const posix::DurableBatch::Failure &f : staged_->batch.commit())
        failures.push_back(
            {fromNativeName(QByteArray::fromStdString(f.path)), failed(faultOfErrno(f.error))});
    return failures;
}

// The same commit for callers that need only the paths, so call one of the two and not both.
QStringList FileBatch::commit()
{
    QStringList paths;
    for (const Failure &f : commitFailures())
        paths << f.path;
    return paths;
}

} // namespace platform::fs
