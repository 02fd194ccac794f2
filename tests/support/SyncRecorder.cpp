/*
 * Defines fsync and syncfs in the program itself, so its calls to them land here rather than in
 * the C library. Both append to one list under one mutex, as syncs may come from several threads;
 * the synctest functions clear or copy that list under the same mutex.
 */
#include "support/SyncRecorder.h"

#include <algorithm>
#include <climits>
#include <mutex>
#include <string>

#include <sys/syscall.h>
#include <unistd.h>

namespace {

std::mutex lock;
// Built on first use, so a sync during static initialisation finds the list ready. Callers hold
// lock.
std::vector<std::string> &paths()
{
    static std::vector<std::string> list;
    return list;
}

std::string pathOf(int fd)
{
    char target[PATH_MAX];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    // readlink writes no terminating null, so the length it returns bounds the string; a failure
    // gives an empty path, which is still recorded.
    const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
    return n > 0 ? std::string(target, std::size_t(n)) : std::string();
}

} // namespace

extern "C" int fsync(int fd)
{
    {
        std::lock_guard<std::mutex> guard(lock);
        paths().push_back(pathOf(fd));
    }
    // The system call is made directly, since calling fsync here would recurse. The mutex is
    // already released, so a slow disk holds up no other thread's record.
    return int(::syscall(SYS_fsync, fd));
}

// A whole file system's sync, recorded as "syncfs " and the file it was asked through.
extern "C" int syncfs(int fd)
{
    {
        std::lock_guard<std::mutex> guard(lock);
        paths().push_back("syncfs " + pathOf(fd));
    }
    return int(::syscall(SYS_syncfs, fd));
}

namespace synctest {

void clear()
{
    std::lock_guard<std::mutex> guard(lock);
    paths().clear();
}

std::vector<std::string> synced()
{
    std::lock_guard<std::mutex> guard(lock);
    return paths();
}

int indexOf(const std::string &path)
{
    // Searches a copy; a path synced more than once gives its first position.
    const std::vector<std::string> list = synced();
    const auto at = std::find(list.begin(), list.end(), path);
    return at == list.end() ? -1 : int(at - list.begin());
}

} // namespace synctest
