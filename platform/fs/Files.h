#pragma once
// File-system helpers that report failure by their result and never throw.
// File-name patterns ("*.VXZ", "EVENT*", "?") match without regard to letter case.

#include <QDateTime>
#include <QFile>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace platform::fs {

// File names are bytes on Linux and need not be UTF-8 (a name written by an
// older system, "caf\xe9.VXZ"). fromNativeName decodes a name losslessly: a
// valid UTF-8 name exactly as QFile::decodeName does, every byte of an invalid
// sequence as the lone low surrogate U+DC80..U+DCFF. nativeName turns such a
// text back into the same bytes; for any other text it is QFile::encodeName.
// The lists, openForReading, the writes, fileExists, folderExists, fileSize,
// fileDateTime and deleteFile take such names; copyFile and moveFile across
// file systems go through QFile and do not.
QString fromNativeName(const QByteArray &bytes);
QByteArray nativeName(const QString &path);

// True when fileName matches the wildcard pattern (* any run, ? one character), any case.
bool matchesPattern(const QString &fileName, const QString &pattern);

// True when fileName ends in extension (".VX4" or "VX4"), any case.
bool hasExtension(const QString &fileName, const QString &extension);

// Names (not paths) of the files in folder matching pattern, sorted by name; empty on error.
QStringList listFiles(const QString &folder, const QString &pattern = QStringLiteral("*"));

// Names of the sub-folders of folder matching pattern (no "." or ".."), sorted.
QStringList listFolders(const QString &folder, const QString &pattern = QStringLiteral("*"));

bool fileExists(const QString &path);   // a regular file
bool folderExists(const QString &path); // a folder
bool createFolder(const QString &path); // with missing parents; true if it already exists

// Why a copy or a move failed, with the classic English description.
enum class FileFault { None, NotFound, AccessDenied, Exists, SameFile, NoSpace, BadName, Other };
QString faultDescription(FileFault fault);

struct FileOutcome {
    FileFault fault = FileFault::None;
    explicit operator bool() const { return fault == FileFault::None; }
    QString description() const { return faultDescription(fault); }
};

// Copies a file; an existing target is replaced only when overwrite is true,
// and never when it is read-only (no write bit, or not writable by this
// process): that is refused as AccessDenied and the file stays as it was.
// The source is opened for reading only and never changed. The bytes go to a
// temporary name beside the target, are synced, and only then renamed into
// place: a failure leaves no partial file and an existing target as it was.
// Without overwrite the rename cannot replace a file that appeared meanwhile.
// The same file by another path (or a hard link) is refused as SameFile.
FileOutcome copyFile(const QString &from, const QString &to, bool overwrite = true);
// Opens file (unopened) for reading path, only when path is a regular file;
// never blocks, so a FIFO or a device with an event file's name is refused.
bool openForReading(QFile &file, const QString &path);

// Atomic, durable writes. The bytes go to a temporary name in the target's
// folder; every write, the sync to disk and the close are checked, and only
// then is the file renamed into place and its folder synced. A failure leaves
// no partial file, and the file that was there (if any) as it was; a power cut
// leaves the old file or the new one. An existing target that is not a
// regular file (a device, a FIFO, a folder, a link) is refused.
// writeFileAtomic replaces an existing target; writeFileNew and copyFileNew
// never do (false when the target exists, even one created a moment before).
bool writeFileAtomic(const QString &path, const QByteArray &bytes);
// The same, the file readable and writable by its owner only from its creation on.
bool writeFileOwnerOnly(const QString &path, const QByteArray &bytes);
bool writeFileNew(const QString &path, const QByteArray &bytes);
// Appends bytes to a log (truncate: starts it empty first), the file readable and
// writable by its owner only: a new one from its creation on, one that others could
// read is tightened before anything is written. False when a byte is not written.
bool appendFileOwnerOnly(const QString &path, const QByteArray &bytes, bool truncate = false);
bool copyFileNew(const QString &from, const QString &to);

// Many files written as one job (an export, a conversion, a copy of many
// files), each as writeFileAtomic, copyFile or moveFile puts it, but made
// durable once for the whole batch: write and copy put each file whole under
// a temporary name, commit syncs them all at once, renames each into place
// and syncs each folder once. A crash before the commit leaves no target
// written, one during it only whole files. The files of a batch that is
// never committed are removed with it.
class FileBatch {
public:
    FileBatch();
    ~FileBatch();
    FileBatch(const FileBatch &) = delete;
    FileBatch &operator=(const FileBatch &) = delete;
    bool write(const QString &path, const QByteArray &bytes); // false: not written, nothing left
    // A file the caller wrote whole under the temporary name `staged` beside
    // path (its write-back started), put in place at the commit as write's
    // are; the batch owns it from now on.
    void adopt(const QString &staged, const QString &path);
    // copyFile's checks and copy, the copy in place at the commit; a fault
    // found now is returned, one found at the commit is among its failures.
    FileOutcome copy(const QString &from, const QString &to, bool overwrite = true);
    // moveFile at once; the folders' flush waits for the commit (a move to
    // another file system is made durable at once, as moveFile makes it).
    FileOutcome move(const QString &from, const QString &to);
    struct Failure {
        QString path;
        FileOutcome outcome;
    };
    std::vector<Failure>
    commitFailures();     // the commit, each target not put in place with its cause
    QStringList commit(); // the paths not put in place; the others are in place and on disk

private:
    struct Staged;
    std::unique_ptr<Staged> staged_;
};

// Moves a file, never replacing one: the rename itself refuses an existing
// target (renameat2 with RENAME_NOREPLACE, or link and unlink), so a file that
// appears at the target meanwhile stays. Across file systems the file is
// copied under a temporary name, checked byte for byte against the source,
// linked into place without replacing, and only then is the source removed;
// any failure removes the copy and leaves the source where it was.
FileOutcome moveFile(const QString &from, const QString &to);

// For tests: make the copies (also those of a move across file systems) fail
// as a full disk does. The copy numbered failingCopy from now (1 = the next
// one) stops with NoSpace after failAfterBytes bytes; with crossDevice every
// move takes the way across file systems. Default values turn both off.
struct CopyFaults {
    int failingCopy = 0;
    qint64 failAfterBytes = 0;
    bool crossDevice = false;
};
void setCopyFaultsForTests(const CopyFaults &faults);
// Deletes a file; false when it does not exist or cannot be removed.
bool deleteFile(const QString &path);
// Deletes a folder, with its contents only when recursive is true.
bool deleteFolder(const QString &path, bool recursive = false);

qint64 fileSize(const QString &path);        // -1 when not a file
QDateTime fileDateTime(const QString &path); // last modification; invalid when absent

} // namespace platform::fs
