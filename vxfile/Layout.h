// Sizes and positions of the VX300 / VX400 layouts (docs/formats.md).
#pragma once

#include <cstddef>
#include <cstdint>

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

constexpr std::size_t HeaderSize = 38;           // transmit header
constexpr std::size_t SummarySize = 696;         // event summary
constexpr std::size_t VolatileSize = 208;        // volatile record after the summary
constexpr std::size_t SummaryBlockSize = SummarySize + VolatileSize;
constexpr std::size_t MinSummarySize = 652;      // shortest summary a frame may carry
constexpr std::size_t CrcSize = 4;
constexpr std::size_t MinInputBytes = 386;       // 385 bytes or fewer: too short
constexpr std::size_t MaxPathBytes = 255;

// Buffers: the longest event the system keeps (920000 samples of four
// channels and the pulse, or the bar intervals of a full memory) fits in
// 32 MiB; a longer event block is refused, never truncated.
constexpr std::size_t MaxEventBytes = 32u << 20;
constexpr std::size_t MaxInputBytes = 2 * (HeaderSize + SummaryBlockSize + MaxEventBytes) + 64;

// Transmit header.
constexpr std::size_t FrameLengthAt = 6;         // 8 decimal digits
constexpr std::size_t FrameLengthDigits = 8;
constexpr std::size_t CrcFlagAt = 30;
constexpr std::size_t VersionFlagAt = 31;
constexpr std::size_t FormatFlagAt = 34;

// Summary (offsets from its first byte).
constexpr std::size_t EventLengthAt = 24;
constexpr std::size_t DistanceAt = 108;
constexpr std::size_t WeightAt = 112;
constexpr std::size_t CompanyAt = 182, OperatorAt = 214, LocationAt = 246, NotesAt = 278;
constexpr std::size_t ShortTextBytes = 30, NotesBytes = 100;
constexpr std::uint8_t SummaryMarker[4] = {0xAA, 0xBB, 0xBB, 0xAA};

// Compressed event file: signature at 38, four lengths, blocks, trailer, CRC.
constexpr std::uint8_t VxzSignature[4] = {'V', 'X', 'Z', 0x1A};
constexpr std::uint8_t Trailer[4] = {0xDD, 0xEE, 0xEE, 0xDD};
constexpr std::size_t VxzLengthsAt = 42;         // after the signature
constexpr std::size_t DlzLengthsAt = 38;         // right after the header
constexpr std::size_t LengthsSize = 16;          // Us, Ls, Ue, Le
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

}  // namespace vxfile
