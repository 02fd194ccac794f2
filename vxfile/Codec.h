// Decoding the four input kinds into the uncompressed event, and encoding
// the uncompressed event as a compressed event file or a flat file. Pure
// functions over byte buffers; the library state and the files are in
// Library.cpp. Layouts: docs/formats.md.
#pragma once

#include "vxfile/Layout.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vxfile {

// Byte buffers whose new elements are left uninitialised: every buffer is
// filled right after it is sized (file read, decompression), so zeroing it
// first would only cost a pass over several megabytes.
template <typename T> struct DefaultInitAllocator : std::allocator<T> {
    template <typename U> struct rebind {
        using other = DefaultInitAllocator<U>;
    };
    DefaultInitAllocator() = default;
    template <typename U> DefaultInitAllocator(const DefaultInitAllocator<U> &) noexcept {}
    template <typename U> void construct(U *p) noexcept { ::new (static_cast<void *>(p)) U; }
    template <typename U, typename... A> void construct(U *p, A &&...args)
    {
        ::new (static_cast<void *>(p)) U(std::forward<A>(args)...);
    }
};

using Bytes = std::vector<std::uint8_t, DefaultInitAllocator<std::uint8_t>>;

// The event in its uncompressed form.
struct Uncompressed {
    Bytes header;         // 38 bytes
    Bytes summary;        // 696 bytes
    Bytes volatileRecord; // 208 bytes, zeros when the input carried none
    // The event block, summary bytes 24-27 long: eventSize bytes from
    // eventAt in eventStore (a binary input keeps its block where it was
    // read instead of copying it).
    Bytes eventStore;
    std::size_t eventAt = 0, eventSize = 0;
    const std::uint8_t *eventData() const { return eventStore.data() + eventAt; }
    void clear();
};

// Why the input is decoded: a download must carry its whole frame with a
// matching CRC; a stored file is read without the CRC test (its CRC slot
// may hold zeros).
enum class Purpose { Download, Stored };

// Where the frame CRC of a binary or hex frame sits, for writing details
// back into the file in place.
struct FrameCrc {
    bool present = false;       // 4 CRC bytes follow the event block
    bool matched = false;       // they equal the CRC of the frame before them
    bool zero = false;          // they are 00 00 00 00
    bool rawInHex = false;      // hex frame whose CRC came as 4 raw bytes
    std::size_t frameBytes = 0; // bytes covered by the CRC (= CRC position)
};

struct Decoded {
    Kind kind = Kind::Unknown;
    FrameCrc crc;
    bool hexDownload = false; // hex text carrying an instrument-compressed download
    std::string note;         // what the decoder found, for the debug log
};

// Decodes a whole input file (size already checked to be at least
// MinInputBytes). Fills `out` only as far as it gets; the caller treats
// anything but Code::Ok as "no event".
// A binary or hex frame ends up whole in out.eventStore: a binary input's
// bytes are moved there, a hex input's decoded bytes are put there.
Code decodeInput(Bytes &file, Purpose purpose, Uncompressed &out, Decoded &info);

// Header as written into every output: the frame length digits give the
// length of the uncompressed frame with a 696-byte summary, 738 + L, and
// the three flag bytes are set.
Bytes outputHeader(const Uncompressed &event, char crcFlag, char versionFlag, char formatFlag);

// The flat file (header, summary, event, 4 zero bytes, CR CR LF), as the
// pieces to write one after the other: header and summary, the event
// block, the tail.
struct FlatPieces {
    Bytes head; // header and summary, 734 bytes
    const std::uint8_t *event = nullptr;
    std::size_t eventSize = 0;
    std::uint8_t tail[7] = {0, 0, 0, 0, 0x0D, 0x0D, 0x0A};
};
FlatPieces buildFlat(const Uncompressed &event);

// The compressed event file; `workMemory` is the LZO1X-1 work area.
Code buildVxz(const Uncompressed &event, void *workMemory, Bytes &out);

// Bytes the LZO1X-1 compressor may need for `size` input bytes.
std::size_t compressBound(std::size_t size);

// The details write-back: patches the summary fields. Texts: null keeps,
// longer texts are cut; numbers: negative keeps.
struct DetailsPatch {
    const char *company = nullptr, *operatorName = nullptr, *location = nullptr, *notes = nullptr;
    long distanceHundredths = -1, weightHundredths = -1;
};
void patchSummary(std::uint8_t *summary, const DetailsPatch &patch);

} // namespace vxfile
