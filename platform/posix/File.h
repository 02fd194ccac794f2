#pragma once
// The two file operations every writer and reader of event and settings
// files shares, in plain POSIX (no Qt: the VX300 file library uses them too):
//  - opening a file for reading that never blocks and takes only a regular
//    file (a FIFO or a device named like an event file is refused at once);
//  - putting a whole file in place so that a power cut leaves either the old
//    file or the new one, never a partial or zero-length file; a batch of
//    such files is made durable once for the whole batch.

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::posix {

struct Opened {
    int fd = -1;             // open for reading, or -1
    bool notRegular = false; // something other than a regular file stands there
};

// Opens path read-only. Anything but a regular file is refused before it is
// opened (opening a device can act on it); the open itself never blocks and
// the descriptor is checked again, so a FIFO swapped in meanwhile is refused too.
inline Opened openRegularForReading(const char *path)
{
    Opened result;
    struct stat st {};
    if (::stat(path, &st) != 0)
        return result;
    if (!S_ISREG(st.st_mode)) {
        result.notRegular = true;
        return result;
    }
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return result;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        result.notRegular = true;
        return result;
    }
    result.fd = fd;
    return result;
}

// True when nothing stands at path, or a regular file (a link is not followed:
// a device, FIFO, folder or link there is never replaced).
inline bool mayPutAt(const char *path)
{
    struct stat st {};
    if (::lstat(path, &st) == 0)
        return S_ISREG(st.st_mode);
    return errno == ENOENT;
}

inline bool writeAll(int fd, const void *data, std::size_t size)
{
    const auto *bytes = static_cast<const std::uint8_t *>(data);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t put = ::write(fd, bytes + done, size - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        done += static_cast<std::size_t>(put);
    }
    return true;
}

// The folder holding path.
inline std::string folderOf(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".")
           : slash == 0               ? std::string("/")
                                      : path.substr(0, slash);
}

// Flushes a folder, so a rename or a new name in it is on disk.
inline bool syncFolder(const std::string &folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

inline bool syncFolderOf(const std::string &path)
{
    return syncFolder(folderOf(path));
}

struct Piece {
    const void *data;
    std::size_t size;
};

enum class Existing { Replace, Keep }; // Keep: fail when the name is taken
enum class Sync { Durable, Scratch };  // Scratch: a file rebuilt on every use

// Gives temp the name path in one step; with Keep only while no file has it.
inline bool renameInto(const std::string &temp, const std::string &path, Existing existing)
{
    if (existing == Existing::Replace)
        return ::rename(temp.c_str(), path.c_str()) == 0;
    if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    // A file system without the flag: a hard link fails just as surely on an existing name.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    const bool linked = ::link(temp.c_str(), path.c_str()) == 0;
    const int linkError = errno;
    ::unlink(temp.c_str());
    errno = linkError; // the caller learns why the name was refused
    return linked;
}

// Writes pieces under a fresh name <path>.partN beside path (created with
// `mode` less the umask, applied by the kernel: the umask is never read or
// changed) and gives back the name, or "" after a failure (nothing is left).
// With Durable the file's data is on disk before the name is given back;
// with Deferred its write-back has only been started.
enum class Staging { Durable, Deferred, Scratch };
inline std::string stageFile(const std::string &path, std::initializer_list<Piece> pieces,
                             Existing existing, Staging staging, mode_t mode)
{
    if (path.empty() || !mayPutAt(path.c_str()))
        return {};
    if (existing == Existing::Keep && ::access(path.c_str(), F_OK) == 0)
        return {};
    std::string temp;
    int fd = -1;
    for (int i = 0; fd < 0; ++i) {
        temp = path + ".part" + std::to_string(i);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0 && errno != EEXIST)
            return {};
    }
    bool ok = true;
    for (const Piece &piece : pieces)
        ok = ok && writeAll(fd, piece.data, piece.size);
    if (staging == Staging::Durable)
        ok = ok && ::fsync(fd) == 0;
    else if (staging == Staging::Deferred)
        ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE); // a hint: the sync later checks
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        ::unlink(temp.c_str());
        return {};
    }
    return temp;
}

// Renames a staged file into place, checking the target again just before
// (a device put there meanwhile stays); a failure removes the staged file.
inline bool placeStaged(const std::string &temp, const std::string &path, Existing existing)
{
    if (mayPutAt(path.c_str()) && renameInto(temp, path, existing))
        return true;
    ::unlink(temp.c_str());
    return false;
}

// Writes pieces under a fresh name <path>.partN beside path, then renames it
// into place. Durable: the file is synced before the rename and its folder
// after it. Any failure up to the rename removes the temporary file and
// leaves whatever stood at path as it was; an existing path that is not a
// regular file is refused before anything is written.
inline bool putFile(const std::string &path, std::initializer_list<Piece> pieces,
                    Existing existing = Existing::Replace, Sync sync = Sync::Durable,
                    mode_t mode = 0666)
{
    const std::string temp = stageFile(
        path, pieces, existing, sync == Sync::Durable ? Staging::Durable : Staging::Scratch, mode);
    if (temp.empty() || !placeStaged(temp, path, existing))
        return false;
    // The new file is in place now; a failed folder flush cannot undo that,
    // and reporting a failure would make a caller discard a good file.
    if (sync == Sync::Durable)
        syncFolderOf(path);
    return true;
}

// Makes the data of every file named durable in one step: one syncfs for
// each file system they lie on (it reports a write-back error of that file
// system), each file's own fsync where the file system has no syncfs. A
// single file is synced alone: a whole file system's sync would also wait
// for everything else written to it. The names whose data may not be on
// disk are returned.
inline std::vector<std::string> syncFileData(const std::vector<std::string> &names)
{
    std::vector<std::string> failed;
    std::set<dev_t> synced, refused;
    const bool wholeFileSystems = names.size() > 1;
    for (const std::string &name : names) {
        const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        struct stat st {};
        bool ok = fd >= 0 && ::fstat(fd, &st) == 0;
        if (ok && wholeFileSystems && !synced.count(st.st_dev) && !refused.count(st.st_dev)) {
            if (::syncfs(fd) == 0)
                synced.insert(st.st_dev);
            else if (errno != ENOSYS)
                refused.insert(st.st_dev);
        }
        if (ok && refused.count(st.st_dev))
            ok = false;
        else if (ok && !synced.count(st.st_dev))
            ok = ::fsync(fd) == 0;
        if (fd >= 0)
            ::close(fd);
        if (!ok)
            failed.push_back(name);
    }
    return failed;
}

// Many files put in place as one job, made durable once: an export, a
// conversion or a copy writes its whole batch, then commits it before it
// reports. add writes each file whole under a temporary name as putFile
// does and starts its write-back (adopt takes such a file written by the
// caller); commit waits until every file's data is on disk, renames each
// into place and flushes each folder once, with the folders noted by
// syncFolderAtCommit (a rename done at once, a move). A crash before the
// commit leaves only temporary names, one during it only whole files under
// the targets' names. Files never committed are removed with the batch.
class DurableBatch {
public:
    DurableBatch() = default;
    DurableBatch(const DurableBatch &) = delete;
    DurableBatch &operator=(const DurableBatch &) = delete;
    ~DurableBatch()
    {
        for (const Staged &s : staged_)
            ::unlink(s.temp.c_str());
    }

    // False when the file cannot be written; nothing of it is left then.
    bool add(const std::string &path, std::initializer_list<Piece> pieces,
             Existing existing = Existing::Replace, mode_t mode = 0666)
    {
        std::string temp = stageFile(path, pieces, existing, Staging::Deferred, mode);
        if (temp.empty())
            return false;
        adopt(std::move(temp), path, existing);
        return true;
    }
    void adopt(std::string temp, const std::string &path, Existing existing)
    {
        staged_.push_back({std::move(temp), path, existing});
    }
    void syncFolderAtCommit(const std::string &folder) { folders_.insert(folder); }

    struct Failure {
        std::string path;
        int error; // errno of the step that failed
    };
    // The targets that could not be put in place (their temporary files
    // removed); every other file is in place and on disk when it returns.
    std::vector<Failure> commit()
    {
        std::vector<std::string> temps;
        for (const Staged &s : staged_)
            temps.push_back(s.temp);
        const std::vector<std::string> unsynced = syncFileData(temps);
        const std::set<std::string> notOnDisk(unsynced.begin(), unsynced.end());
        std::vector<Failure> failed;
        for (const Staged &s : staged_) {
            const int error = notOnDisk.count(s.temp) ? EIO : place(s);
            if (error == 0) {
                folders_.insert(folderOf(s.path));
            } else {
                ::unlink(s.temp.c_str());
                failed.push_back({s.path, error});
            }
        }
        staged_.clear();
        for (const std::string &folder : folders_)
            syncFolder(folder); // as in putFile: a failed flush does not undo a file in place
        folders_.clear();
        return failed;
    }

private:
    struct Staged {
        std::string temp, path;
        Existing existing;
    };
    // placeStaged, with the cause of a failure: 0 when the file is in place.
    static int place(const Staged &s)
    {
        if (!mayPutAt(s.path.c_str()))
            return EACCES;
        if (renameInto(s.temp, s.path, s.existing))
            return 0;
        return errno ? errno : EIO;
    }
    std::vector<Staged> staged_;
    std::set<std::string> folders_;
};

} // namespace platform::posix
