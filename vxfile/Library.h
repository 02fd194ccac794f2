// The library's state and its operations, behind the C exports. One state
// per process: the debug log, the compression work area (allocated once)
// and the three data structures (the file as read, the uncompressed event,
// the compressed output).
#pragma once

#include "platform/posix/File.h"
#include "vxfile/Codec.h"
#include "vxfile/DebugLog.h"

#include <initializer_list>
#include <string>

namespace vxfile {

class Library {
public:
    static Library &instance();

    bool init(const std::string &logPath);
    void openLog(const std::string &path) { log_.open(path); }
    void closeLog() { log_.close(); }
    void clearStructures();

    Code processDownloads(const std::string &inPath, const std::string &outPath);
    Code readCreateTmp(const std::string &inPath, const std::string &tmpPath);
    // The flat image in memory: its first bytes, at most `capacity`, into
    // `flat`, its whole length into `length`; held for copyFlat.
    Code readFlat(const std::string &inPath, std::uint8_t *flat, std::size_t capacity,
                  std::size_t &length);
    Code copyFlat(std::uint8_t *flat, std::size_t capacity) const;
    Code updateDetails(const std::string &path, const DetailsPatch &patch);

    DebugLog &log() { return log_; }

private:
    Library() = default;
    Code readInput(const char *step, const std::string &path, Purpose purpose, Decoded &info);
    Code compressOutput(const char *step);
    bool ensureWorkMemory();
    void logResult(const char *step, Code code);
    std::size_t copyHeldFlat(std::uint8_t *flat, std::size_t capacity) const;

    DebugLog log_;
    Bytes workMemory_;
    bool lzoReady_ = false;
    Bytes read_;                // the file as read
    Uncompressed uncompressed_; // the uncompressed summary and event
    Bytes write_;               // the compressed output
    bool flatHeld_ = false;     // uncompressed_ holds the event of a successful read
};

// Whole-file read: Code::InputOpen when the file cannot be opened or read or
// is not a regular file (a FIFO or a device is refused without blocking),
// Code::EventTooLong when it is larger than any event the system keeps.
Code readWholeFile(const std::string &path, Bytes &out);

// Writes `data` under a temporary name in the same folder and renames it
// into place, synced to disk before and after the rename (a Scratch file,
// rebuilt on every read, is not); on any failure the temporary file is
// removed and `path` is untouched. A target that is not a regular file is
// refused. The file is created with `mode` less the umask: by default its
// owner's alone, as every output the library makes (the converted and flat
// scratch files hold the user's events).
using Piece = platform::posix::Piece;
using Sync = platform::posix::Sync;
constexpr mode_t OwnerOnly = 0600;
bool writeFileAtomic(const std::string &path, std::initializer_list<Piece> pieces,
                     Sync sync = Sync::Durable, mode_t mode = OwnerOnly);
inline bool writeFileAtomic(const std::string &path, const Bytes &bytes, mode_t mode = OwnerOnly)
{
    return writeFileAtomic(path, {Piece{bytes.data(), bytes.size()}}, Sync::Durable, mode);
}

} // namespace vxfile
