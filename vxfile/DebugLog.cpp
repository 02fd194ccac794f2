/*
 * Appends time-stamped text lines to a log file that is private to its owner. Opening records the
 * start time from which later lines count their seconds, and file_ doubles as the open flag, so
 * writing to a closed log does nothing.
 */
#include "vxfile/DebugLog.h"

#include <charconv>
#include <cstdarg>
#include <cstdlib>
#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vxfile {
namespace {

std::string localDateTime()
{
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
    return text;
}

} // namespace

std::string DebugLog::defaultPath()
{
    const char *root = std::getenv("QUILLON_ROOT");
    // An empty QUILLON_ROOT counts as unset. With neither variable set, the path starts at the
    // current folder.
    if (root == nullptr || *root == '\0')
        root = std::getenv("HOME");
    std::string path = root != nullptr ? root : ".";
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path + "QUILLON.TMP/debugLogDll.txt";
}

void DebugLog::open(const std::string &path)
{
    // Ends the earlier session with its closing line, even if the new file then fails to open.
    close();
    // Owner-only: the log names the user's files and folders.
    const int fd = ::open(path.empty() ? defaultPath().c_str() : path.c_str(),
                          O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    ::fchmod(fd, 0600); // a log left readable by others is tightened as well
    // From here the stream owns the descriptor, and fclose releases both; only when fdopen fails
    // must fd be closed directly.
    file_ = ::fdopen(fd, "ab");
    if (file_ == nullptr) {
        ::close(fd);
        return;
    }
    // A steady clock keeps the stamps from jumping when the system time is changed.
    start_ = std::chrono::steady_clock::now();
    std::fprintf(file_, "\n\nDebug File Open: %s\n", localDateTime().c_str());
    std::fflush(file_);
}

void DebugLog::close()
{
    if (file_ == nullptr)
        return;
    std::fprintf(file_, "Debug File Closed: %s\n", localDateTime().c_str());
    std::fclose(file_);
    file_ = nullptr;
}

void DebugLog::line(const std::string &text)
{
    if (file_ == nullptr)
        return;
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    char stamp[32];
    // to_chars writes a decimal point whatever the locale; 1.5 seconds becomes "1.500", padded to
    // nine characters.
    const std::string elapsed(
        stamp,
        std::to_chars(stamp, stamp + sizeof stamp, seconds, std::chars_format::fixed, 3).ptr);
    std::fprintf(file_, "[%9s] %s\n", elapsed.c_str(), text.c_str());
    std::fflush(file_);
}

void DebugLog::linef(const char *format, ...)
{
    if (file_ == nullptr)
        return;
    // Longer text is cut to 1023 bytes, since vsnprintf keeps room for the terminating zero.
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    line(text);
}

} // namespace vxfile
