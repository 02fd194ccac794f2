// The library's debug log: one text line per step, each stamped with the
// seconds elapsed since the log was opened, flushed as it is written so a
// crash loses nothing.
#pragma once

#include <chrono>
#include <cstdio>
#include <string>

namespace vxfile {

class DebugLog {
public:
    DebugLog() = default;
    DebugLog(const DebugLog &) = delete;
    DebugLog &operator=(const DebugLog &) = delete;
    ~DebugLog() { close(); }

    // Closes a log still open, opens `path` for appending (created when
    // missing; empty = defaultPath()), writes two line feeds and the opening
    // line. A file that cannot be opened leaves the log closed.
    void open(const std::string &path);
    // Writes the closing line and closes; nothing when no log is open.
    void close();
    bool isOpen() const { return file_ != nullptr; }

    // One step line: "[    s.mmm] text".
    void line(const std::string &text);
    void linef(const char *format, ...) __attribute__((format(printf, 2, 3)));

    // <root>/QUILLON.TMP/debugLogDll.txt, root = QUILLON_ROOT or HOME.
    static std::string defaultPath();

private:
    std::FILE *file_ = nullptr;
    std::chrono::steady_clock::time_point start_{};
};

} // namespace vxfile
