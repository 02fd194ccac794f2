#pragma once
// CRC-32 of instrument frames: the standard reflected CRC-32 (polynomial
// 0xEDB88320), started at 0xFFFFFFFF and not inverted at the end.

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>

namespace common {

extern std::array<std::uint32_t, 256> CRC_Table;

// Fills CRC_Table. The argument is not used.
void Init_CRC_Table(const QString &unused = QString());

// CRC of a byte run with the frame rule (no final inversion), from CRC_Table;
// the table is filled on first use when Init_CRC_Table has not run.
std::uint32_t frameCrc(const std::uint8_t *data, std::size_t size,
                       std::uint32_t start = 0xFFFFFFFFu);
// CRC of the bytes that a hexadecimal text spells, pair by pair
// (a trailing odd digit and non-hex pairs count as the value they parse to).
std::uint32_t frameCrcOfHex(const QString &hex, qsizetype from, qsizetype pairs);
// 8 upper-case hexadecimal digits, most significant first.
QString crcText(std::uint32_t crc);
// (A reply frame's length and closing CRC are read by link/ReplyFrame.h.)

} // namespace common
