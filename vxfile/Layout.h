// Result codes, kinds and buffer limits of the file library; the byte
// layout itself is in FrameLayout.h (docs/formats.md).
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/bytes/Hex.h"
#include "vxfile/FrameLayout.h"

#include <algorithm>
#include <cstring>

namespace vxfile {

// Result codes, as the exported interface gives them.
enum class Code : std::uint8_t {
    Ok = 0,
    VxhLayout = 1,
    VxcLayout = 2,
    DlzCheck = 3,
    VxzCheck = 4,
    DownloadCrc = 5,
    NoMemory = 6,
    InputOpen = 7,
    OutputOpen = 8,
    UnknownKind = 9,
    EventTooLong = 10,
    TooShort = 11,
    Lengths = 13,
    Compress = 15,
    Decompress = 16,
    Version = 100,
};

// The four kinds of input, told apart by content.
enum class Kind { Unknown, Vxh, Vxc, Dlz, Vxz };

const char *kindName(Kind kind);

// The hex text that tells a hex frame: the digits of the header and the marker.
constexpr std::size_t HexProbeChars = 2 * (HeaderSize + 4);

// The kind of an input by its content: the compressed event file's signature or the
// summary marker after the header, the download header, or a run of hex digits.
inline Kind recognise(const std::uint8_t *p, std::size_t n)
{
    if (n < HeaderSize + 4)
        return Kind::Unknown;
    if (std::memcmp(p + HeaderSize, VxzSignature, 4) == 0)
        return Kind::Vxz;
    if (std::memcmp(p + HeaderSize, SummaryMarker, 4) == 0)
        return Kind::Vxc;
    if (std::memcmp(p, "DEMx01", 6) == 0)
        return Kind::Dlz;
    if (n >= HexProbeChars && std::all_of(p, p + HexProbeChars, [](std::uint8_t c) {
            return platform::bytes::hexDigit(c) >= 0;
        }))
        return Kind::Vxh;
    return Kind::Unknown;
}

constexpr std::size_t MinInputBytes = 386; // 385 bytes or fewer: too short
constexpr std::size_t MaxPathBytes = 255;

// Buffers: the longest event the system keeps (920000 samples of four
// channels and the pulse, or the bar intervals of a full memory) fits in
// 32 MiB; a longer event block is refused, never truncated.
constexpr std::size_t MaxEventBytes = 32u << 20;
constexpr std::size_t MaxInputBytes = 2 * (HeaderSize + SummaryBlockSize + MaxEventBytes) + 64;

// Summary fields the library reads or patches.
constexpr std::size_t EventLengthAt = summary::EventLength;
constexpr std::size_t DistanceAt = summary::Distance;
constexpr std::size_t WeightAt = summary::Weight;
constexpr std::size_t CompanyAt = summary::Company, OperatorAt = summary::Operator;
constexpr std::size_t LocationAt = summary::Location, NotesAt = summary::Notes;
constexpr std::size_t ShortTextBytes = summary::ShortTextBytes, NotesBytes = summary::NotesBytes;

constexpr char CompressionVersion = '2';

inline std::uint32_t readBe32(const std::uint8_t *p)
{
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

inline void writeBe32(std::uint8_t *p, std::uint32_t v)
{
    p[0] = std::uint8_t(v >> 24);
    p[1] = std::uint8_t(v >> 16);
    p[2] = std::uint8_t(v >> 8);
    p[3] = std::uint8_t(v);
}

} // namespace vxfile
