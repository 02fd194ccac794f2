#include "vxfile/Crc32.h"

#include <array>

namespace vxfile {
namespace {

using Tables = std::array<std::array<std::uint32_t, 256>, 8>;

// Table 0 is the standard reflected table; tables 1-7 let the loop take
// eight bytes per step (same result as the byte-wise loop).
constexpr Tables makeTables()
{
    Tables t{};
    for (std::uint32_t k = 0; k < 256; ++k) {
        std::uint32_t c = k;
        for (int bit = 0; bit < 8; ++bit)
            c = (c & 1u) ? (c >> 1) ^ 0xEDB88320u : (c >> 1);
        t[0][k] = c;
    }
    for (std::uint32_t k = 0; k < 256; ++k)
        for (int s = 1; s < 8; ++s)
            t[s][k] = (t[s - 1][k] >> 8) ^ t[0][t[s - 1][k] & 0xFFu];
    return t;
}

constexpr Tables kTables = makeTables();
static_assert(kTables[0][1] == 0x77073096u && kTables[0][255] == 0x2D02EF8Du);

}  // namespace

std::uint32_t crc32Update(std::uint32_t crc, const std::uint8_t *p, std::size_t size)
{
    while (size >= 8) {
        const std::uint32_t lo = crc ^ (std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 |
                                        std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24);
        crc = kTables[7][lo & 0xFF] ^ kTables[6][(lo >> 8) & 0xFF] ^
              kTables[5][(lo >> 16) & 0xFF] ^ kTables[4][lo >> 24] ^ kTables[3][p[4]] ^
              kTables[2][p[5]] ^ kTables[1][p[6]] ^ kTables[0][p[7]];
        p += 8;
        size -= 8;
    }
    while (size-- > 0)
        crc = (crc >> 8) ^ kTables[0][(crc ^ *p++) & 0xFFu];
    return crc;
}

}  // namespace vxfile
