/*
 * Carries out the library's file operations: converting a download to the compressed form,
 * producing the flat image as a file or in memory, and patching the details of an event file in
 * place. Each operation clears the shared buffers, reads the input into read_, decodes it into
 * uncompressed_, and builds what it writes from there, sometimes through write_. Because one
 * Library instance holds these buffers, a new operation discards the flat image that an earlier
 * one left for copyFlat. Failures come back as a Code and are logged under the name of the step.
 */
#include "vxfile/Library.h"

#include "platform/bytes/Hex.h"
#include "platform/posix/File.h"
#include "vxfile/Crc32.h"

#include <lzo/lzo1x.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace vxfile {
namespace {

// The compression work area: 256 KB, at least what LZO1X-1 needs.
constexpr std::size_t WorkMemoryBytes = LZO1X_1_MEM_COMPRESS > (256u << 10) ? LZO1X_1_MEM_COMPRESS
                                                                            : (256u << 10);

// Compares device and inode, so two spellings of one path, or two hard links, count as the same
// file. If either path cannot be examined, for instance because the output does not exist yet, the
// texts are compared instead.
bool sameFile(const std::string &a, const std::string &b)
{
    struct stat sa {
    }, sb{};
    if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0)
        return a == b;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// Something other than a regular file (a FIFO, a device, a folder) at path.
bool isOtherThanFile(const std::string &path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

// The access bits of the file at path, owner-only when it cannot be read.
mode_t accessOf(const std::string &path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : OwnerOnly;
}

// A regular file itself (a link is not followed) at path.
bool isRegularEntry(const std::string &path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void putHex(std::uint8_t *to, std::uint8_t byte)
{
    platform::bytes::encodeHexByte(byte, to);
}

} // namespace

// Fills out with exactly the size reported when the file was opened. A file that shrinks while
// being read gives InputOpen instead of a short buffer, and bytes appended meanwhile are left out.
Code readWholeFile(const std::string &path, Bytes &out)
{
    const platform::posix::Opened opened = platform::posix::openRegularForReading(path.c_str());
    if (opened.fd < 0)
        return Code::InputOpen;
    const int fd = opened.fd;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return Code::InputOpen;
    }
    // Checked before the allocation, so an oversized file costs no memory. The limit is 67110812
    // bytes, leaving room for the longest frame written as hex text, two characters per byte.
    if (static_cast<std::uint64_t>(st.st_size) > MaxInputBytes) {
        ::close(fd);
        return Code::EventTooLong;
    }
    out.resize(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (done < out.size()) {
        const ssize_t got = ::read(fd, out.data() + done, out.size() - done);
        // A signal may interrupt the read before any byte arrives; it is simply repeated.
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    ::close(fd);
    if (done != out.size())
        return Code::InputOpen;
    return Code::Ok;
}

bool writeFileAtomic(const std::string &path, std::initializer_list<Piece> pieces, Sync sync,
                     mode_t mode)
{
    return platform::posix::putFile(path, pieces, platform::posix::Existing::Replace, sync, mode);
}

Library &Library::instance()
{
    static Library library;
    return library;
}

// Prepares LZO and its work area on first need. Both are kept for later calls, as clearStructures
// does not touch them, and a failed attempt is tried again the next time something is compressed.
bool Library::ensureWorkMemory()
{
    if (!lzoReady_) {
        if (lzo_init() != LZO_E_OK)
            return false;
        lzoReady_ = true;
    }
    if (workMemory_.empty()) {
        try {
            workMemory_.resize(WorkMemoryBytes);
        } catch (const std::bad_alloc &) {
            log_.line("work area: allocation failed");
            return false;
        }
        log_.linef("work area: %zu bytes allocated", workMemory_.size());
    }
    return true;
}

bool Library::init(const std::string &logPath)
{
    clearStructures();
    // The log opens before the work area is set up, so that an allocation failure there can be
    // recorded.
    log_.open(logPath);
    log_.line("InitVexalDll: structures cleared");
    return ensureWorkMemory();
}

void Library::clearStructures()
{
    // Swapping with an empty temporary gives the storage back at once; these buffers can reach
    // tens of megabytes.
    Bytes().swap(read_);
    uncompressed_.clear();
    Bytes().swap(write_);
    // Must fall together with uncompressed_, or copyFlat would build an image from cleared data.
    flatHeld_ = false;
}

void Library::logResult(const char *step, Code code)
{
    // The code is converted to a number for the variable argument list, so TooShort appears as
    // "result 11".
    log_.linef("%s: result %u", step, unsigned(code));
}

// The common first half of each operation: checks the path, loads the file into read_ and decodes
// it into uncompressed_. info describes the input only once decoding has been reached; after an
// earlier failure it stays as the caller passed it.
Code Library::readInput(const char *step, const std::string &path, Purpose purpose, Decoded &info)
{
    if (path.empty() || path.size() > MaxPathBytes) {
        log_.linef("%s: readDataFile: input path empty or longer than %zu bytes", step,
                   MaxPathBytes);
        return Code::InputOpen;
    }
    Code code = readWholeFile(path, read_);
    if (code != Code::Ok) {
        log_.linef("%s: readDataFile: cannot read %s%s", step, path.c_str(),
                   isOtherThanFile(path) ? ": not a regular file" : "");
        return code;
    }
    log_.linef("%s: readDataFile: %zu bytes from %s", step, read_.size(), path.c_str());
    // Tested after reading, so the log shows the actual size: 385 bytes give TooShort, 386 go on
    // to decoding.
    if (read_.size() < MinInputBytes) {
        log_.linef("%s: readDataFile: %zu bytes are too few", step, read_.size());
        return Code::TooShort;
    }
    code = decodeInput(read_, purpose, uncompressed_, info);
    log_.linef("%s: setPointers: %s; %s", step, kindName(info.kind), info.note.c_str());
    if (info.crc.present)
        log_.linef("%s: frame CRC %s", step,
                   info.crc.zero      ? "slot empty"
                   : info.crc.matched ? "matches"
                                      : "does not match");
    if (code == Code::Ok)
        log_.linef("%s: uncompressed: summary %zu, event %zu bytes", step,
                   uncompressed_.summary.size(), uncompressed_.eventSize);
    return code;
}

// Compresses what uncompressed_ holds into write_, so the input must have been decoded, and any
// patch applied, beforehand.
Code Library::compressOutput(const char *step)
{
    if (!ensureWorkMemory())
        return Code::NoMemory;
    const Code code = buildVxz(uncompressed_, workMemory_.data(), write_);
    if (code == Code::Ok)
        log_.linef("%s: compressed: %zu bytes", step, write_.size());
    return code;
}

Code Library::processDownloads(const std::string &inPath, const std::string &outPath)
{
    static const char step[] = "vexal_ProcessDownloads";
    clearStructures();
    log_.linef("%s: %s -> %s", step, inPath.c_str(), outPath.c_str());
    Decoded info;
    Code code = readInput(step, inPath, Purpose::Download, info);
    if (code == Code::Ok)
        code = compressOutput(step);
    if (code == Code::Ok) {
        // An output path that is empty or longer than 255 bytes gives the same code as a failed
        // write, and then also goes through the removal below.
        if (outPath.empty() || outPath.size() > MaxPathBytes || !writeFileAtomic(outPath, write_))
            code = Code::OutputOpen;
        else
            log_.linef("%s: writeVxzFile: %s written", step, outPath.c_str());
    }
    // A failed conversion leaves no output: an older file of that name
    // would be taken for this reply. Only a file: a device, FIFO or link
    // standing there is never removed.
    if (code != Code::Ok && !outPath.empty() && !sameFile(inPath, outPath) &&
        isRegularEntry(outPath) && ::unlink(outPath.c_str()) == 0)
        log_.linef("%s: older %s removed", step, outPath.c_str());
    // Comes after the write and the removal, as write_ holds the output until then.
    clearStructures();
    logResult(step, code);
    return code;
}

Code Library::readCreateTmp(const std::string &inPath, const std::string &tmpPath)
{
    static const char step[] = "vexal_ReadVexalCreateTmp";
    clearStructures();
    log_.linef("%s: %s -> %s", step, inPath.c_str(), tmpPath.c_str());
    Decoded info;
    Code code = readInput(step, inPath, Purpose::Stored, info);
    if (code == Code::Ok) {
        // The pieces are written one after another straight from memory, which avoids joining a
        // possibly large event block into one more buffer.
        const FlatPieces flat = buildFlat(uncompressed_);
        if (tmpPath.empty() || tmpPath.size() > MaxPathBytes ||
            !writeFileAtomic(tmpPath,
                             {{flat.head.data(), flat.head.size()},
                              {flat.event, flat.eventSize},
                              {flat.tail, sizeof flat.tail}},
                             Sync::Scratch))
            code = Code::OutputOpen;
        else
            log_.linef("%s: writeTmpFile: %zu bytes to %s", step,
                       flat.head.size() + flat.eventSize + sizeof flat.tail, tmpPath.c_str());
    }
    // The two file buffers are released but uncompressed_ stays, because copyFlat rebuilds the
    // image from it.
    Bytes().swap(read_);
    Bytes().swap(write_);
    // If the temporary file could not be written, the image does not count as held and copyFlat
    // will refuse, even though decoding succeeded.
    flatHeld_ = code == Code::Ok;
    logResult(step, code);
    return code;
}

// A buffer that is too small is not an error: the result is still Ok and length gives the full
// size of the image. A caller that finds length above capacity can fetch the whole image with
// copyFlat and a larger buffer. On failure length is 0.
Code Library::readFlat(const std::string &inPath, std::uint8_t *flat, std::size_t capacity,
                       std::size_t &length)
{
    static const char step[] = "vexal_ReadVexalFlat";
    clearStructures();
    length = 0;
    log_.linef("%s: %s", step, inPath.c_str());
    Decoded info;
    const Code code = readInput(step, inPath, Purpose::Stored, info);
    // Released before the image is built, so uncompressed_ must not refer to bytes inside read_.
    Bytes().swap(read_);
    if (code == Code::Ok) {
        flatHeld_ = true;
        length = copyHeldFlat(flat, capacity);
        log_.linef("%s: flat image of %zu bytes, %zu copied", step, length,
                   std::min(length, capacity));
    }
    logResult(step, code);
    return code;
}

Code Library::copyFlat(std::uint8_t *flat, std::size_t capacity) const
{
    // An image is held only after a successful readCreateTmp or readFlat, and until the next
    // operation clears it.
    if (!flatHeld_)
        return Code::InputOpen;
    copyHeldFlat(flat, capacity);
    return Code::Ok;
}

// Copies the held flat image's first bytes, at most `capacity`; its length.
std::size_t Library::copyHeldFlat(std::uint8_t *flat, std::size_t capacity) const
{
    const FlatPieces pieces = buildFlat(uncompressed_);
    std::size_t length = 0;
    for (const Piece &piece :
         {Piece{pieces.head.data(), pieces.head.size()}, Piece{pieces.event, pieces.eventSize},
          Piece{pieces.tail, sizeof pieces.tail}}) {
        // Once length has reached capacity nothing more is copied, but the sizes still add up.
        // With pieces of 700, 1000 and 10 bytes and a capacity of 800, the copies are 700, 100 and
        // 0 bytes and the result is 1710. A capacity of 0 leaves flat untouched.
        const std::size_t n = length < capacity ? std::min(piece.size, capacity - length) : 0;
        if (n > 0)
            std::memcpy(flat + length, piece.data, n);
        length += piece.size;
    }
    return length;
}

// Rewrites the details in the same kind of file as was read: a compressed file is compressed
// again, a binary frame is patched directly, and a hex frame has its digits replaced. Each case
// leaves the complete new file in write_, and the original is replaced only once that has
// succeeded.
Code Library::updateDetails(const std::string &path, const DetailsPatch &patch)
{
    static const char step[] = "vexal_UpdateDetails";
    clearStructures();
    log_.linef("%s: %s", step, path.c_str());
    Decoded info;
    Code code = readInput(step, path, Purpose::Stored, info);
    const FrameCrc &crc = info.crc;
    // The CRC is renewed only where it was correct before. A mismatch stays visible instead of
    // being covered by a fresh value, and an empty slot stays empty.
    const bool refreshCrc = crc.present && crc.matched && !crc.zero;
    if (code == Code::Ok) {
        switch (info.kind) {
        case Kind::Vxz:
            patchSummary(uncompressed_.summary.data(), patch);
            code = compressOutput(step);
            break;
        case Kind::Vxc: {
            Bytes &file = uncompressed_.eventStore; // the file as read
            patchSummary(file.data() + HeaderSize, patch);
            // The patch has to come first, since the CRC covers the changed summary; it is stored
            // right after the bytes it covers.
            if (refreshCrc)
                writeBe32(file.data() + crc.frameBytes, crc32(file.data(), crc.frameBytes));
            // Exchanges the buffers instead of copying the whole file; uncompressed_ is not used
            // again before it is cleared.
            write_.swap(file);
            break;
        }
        case Kind::Vxh: {
            // A download carried as hex text holds its summary compressed:
            // like any download, it is converted first, never patched.
            if (info.hexDownload) {
                code = Code::UnknownKind;
                break;
            }
            Bytes summary(uncompressed_.summary);
            patchSummary(summary.data(), patch);
            // Rewrites the digits from the distance up to just past the notes and leaves the rest
            // of the text as read. Each byte takes two characters, so the distance at summary
            // offset 108 starts at character 2 * (38 + 108) = 292.
            for (std::size_t k = DistanceAt; k < NotesAt + NotesBytes + 2; ++k)
                putHex(read_.data() + 2 * (HeaderSize + k), summary[k]);
            if (refreshCrc) {
                // A CRC was found, so the decoded frame is in eventStore.
                Bytes &frame = uncompressed_.eventStore;
                // The CRC is computed over binary bytes, not over the hex text, so the decoded
                // frame needs the same patch.
                patchSummary(frame.data() + HeaderSize, patch);
                std::uint8_t value[4];
                writeBe32(value, crc32(frame.data(), crc.frameBytes));
                // The CRC follows the digits of the bytes it covers: with 1000 such bytes it
                // starts at character 2000, either as four raw bytes or as eight digits, and keeps
                // the form it had.
                std::uint8_t *at = read_.data() + 2 * crc.frameBytes;
                for (int i = 0; i < 4; ++i) {
                    if (crc.rawInHex)
                        at[i] = value[i];
                    else
                        putHex(at + 2 * i, value[i]);
                }
            }
            write_.swap(read_);
            break;
        }
        default:
            code = Code::UnknownKind;
            break;
        }
    }
    if (code == Code::Ok) {
        // The user's own event file keeps the access it had.
        if (!writeFileAtomic(path, write_, accessOf(path)))
            code = Code::OutputOpen;
        else
            log_.linef("%s: details written, %zu bytes", step, write_.size());
    }
    clearStructures();
    logResult(step, code);
    return code;
}

} // namespace vxfile
