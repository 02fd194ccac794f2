// CRC-32 of the system: reflected, polynomial 0xEDB88320, register started
// at all ones, no final inversion. Instrument frames and compressed event
// files carry it most significant byte first.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vxfile {

constexpr std::uint32_t CrcStart = 0xFFFFFFFFu;

// Runs the register `crc` over `size` bytes; start with CrcStart.
std::uint32_t crc32Update(std::uint32_t crc, const std::uint8_t *data, std::size_t size);

inline std::uint32_t crc32(const std::uint8_t *data, std::size_t size)
{
    return crc32Update(CrcStart, data, size);
}

} // namespace vxfile
