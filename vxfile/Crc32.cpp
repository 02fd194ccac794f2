/*
 * Advances a CRC-32 register over a run of bytes without inverting it at either end, so a long
 * input can be fed in pieces by handing each result to the next call. crc32Update gives the bulk
 * of a large input to carry-less multiplication when the processor supports it, and the remainder
 * to the table loop. Both paths take and return the same register, so the result does not depend
 * on which one ran.
 */
#include "vxfile/Crc32.h"

#include <array>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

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
        // One step per bit, lowest first: k = 128 shifts down to 1 in seven steps and the eighth
        // turns it into 0xEDB88320, which becomes t[0][128].
        for (int bit = 0; bit < 8; ++bit)
            c = (c & 1u) ? (c >> 1) ^ 0xEDB88320u : (c >> 1);
        t[0][k] = c;
    }
    // Table s gives the effect of a byte followed by s zero bytes, by advancing the entry of table
    // s - 1 one zero byte further. Each step looks up t[0] at an arbitrary index, so table 0 must
    // be complete before this loop.
    for (std::uint32_t k = 0; k < 256; ++k)
        for (int s = 1; s < 8; ++s)
            t[s][k] = (t[s - 1][k] >> 8) ^ t[0][t[s - 1][k] & 0xFFu];
    return t;
}

constexpr Tables kTables = makeTables();
static_assert(kTables[0][1] == 0x77073096u && kTables[0][255] == 0x2D02EF8Du);

std::uint32_t crc32Tables(std::uint32_t crc, const std::uint8_t *p, std::size_t size)
{
    while (size >= 8) {
        // The register is 32 bits wide and so mixes with the first four bytes alone. Assembling
        // them by shifts works on either byte order and needs no alignment.
        const std::uint32_t lo = crc ^ (std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 |
                                        std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24);
        // The table number is the count of bytes still to follow in the step: seven after p[0],
        // none after p[7].
        crc = kTables[7][lo & 0xFF] ^ kTables[6][(lo >> 8) & 0xFF] ^ kTables[5][(lo >> 16) & 0xFF] ^
              kTables[4][lo >> 24] ^ kTables[3][p[4]] ^ kTables[2][p[5]] ^ kTables[1][p[6]] ^
              kTables[0][p[7]];
        p += 8;
        size -= 8;
    }
    while (size-- > 0)
        crc = (crc >> 8) ^ kTables[0][(crc ^ *p++) & 0xFFu];
    return crc;
}

#if defined(__x86_64__)
// Enables these instructions for the marked functions alone; they may run only after haveFolding()
// has returned true.
#define VXFILE_FOLDING __attribute__((target("pclmul,sse4.1")))

VXFILE_FOLDING inline __m128i load(const std::uint8_t *at)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i *>(at));
}

// Moves x forward past the data in between: each 64-bit half is multiplied by its own constant,
// and both products are combined with the block at the new position.
VXFILE_FOLDING inline __m128i fold(__m128i x, __m128i k, __m128i next)
{
    const __m128i lo = _mm_clmulepi64_si128(x, k, 0x00);
    return _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(x, k, 0x11), next), lo);
}

// Carry-less multiplication folding (four 128-bit lanes, then one, then a
// Barrett reduction), with the constants of the reflected polynomial
// 0xEDB88320. Takes and returns the register as the table loop does; `size`
// is at least 64 and a multiple of 16.
VXFILE_FOLDING std::uint32_t crc32Folded(std::uint32_t crc, const std::uint8_t *buf,
                                         std::size_t size)
{
    alignas(16) static const std::uint64_t k1k2[] = {0x0154442bd4, 0x01c6e41596};
    alignas(16) static const std::uint64_t k3k4[] = {0x01751997d0, 0x00ccaa009e};
    alignas(16) static const std::uint64_t k5k0[] = {0x0163cd6124, 0x0000000000};
    alignas(16) static const std::uint64_t poly[] = {0x01db710641, 0x01f7011641};

    __m128i x1 = load(buf), x2 = load(buf + 16), x3 = load(buf + 32), x4 = load(buf + 48);
    // The incoming register enters through the first four message bytes, just as in the table
    // loop.
    x1 = _mm_xor_si128(x1, _mm_cvtsi32_si128(static_cast<int>(crc)));
    __m128i x0 = _mm_load_si128(reinterpret_cast<const __m128i *>(k1k2));
    buf += 64;
    size -= 64;
    while (size >= 64) {
        x1 = fold(x1, x0, load(buf));
        x2 = fold(x2, x0, load(buf + 16));
        x3 = fold(x3, x0, load(buf + 32));
        x4 = fold(x4, x0, load(buf + 48));
        buf += 64;
        size -= 64;
    }
    // x1 holds the earliest bytes, so it is folded 16 bytes forward onto x2, then x3, then x4; the
    // order must follow the message.
    x0 = _mm_load_si128(reinterpret_cast<const __m128i *>(k3k4));
    x1 = fold(x1, x0, x2);
    x1 = fold(x1, x0, x3);
    x1 = fold(x1, x0, x4);
    while (size >= 16) {
        x1 = fold(x1, x0, load(buf));
        buf += 16;
        size -= 16;
    }
    // 128 bits to 64, then Barrett reduction to 32.
    x2 = _mm_clmulepi64_si128(x1, x0, 0x10);
    x3 = _mm_setr_epi32(~0, 0, ~0, 0);
    x1 = _mm_xor_si128(_mm_srli_si128(x1, 8), x2);
    x0 = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(k5k0));
    x2 = _mm_srli_si128(x1, 4);
    x1 = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(x1, x3), x0, 0x00), x2);
    // The low constant is the polynomial with its top term: 0xEDB88320 shifted left once with bit
    // 0 set gives 0x1DB710641.
    x0 = _mm_load_si128(reinterpret_cast<const __m128i *>(poly));
    x2 = _mm_and_si128(_mm_clmulepi64_si128(_mm_and_si128(x1, x3), x0, 0x10), x3);
    x2 = _mm_clmulepi64_si128(x2, x0, 0x00);
    x1 = _mm_xor_si128(x1, x2);
    return static_cast<std::uint32_t>(_mm_extract_epi32(x1, 1));
}

bool haveFolding()
{
    static const bool have = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
    return have;
}
#endif

} // namespace

std::uint32_t crc32Update(std::uint32_t crc, const std::uint8_t *p, std::size_t size)
{
#if defined(__x86_64__)
    if (size >= 256 && haveFolding()) {
        // Rounds down to a multiple of 16: of 300 bytes, 288 are folded and the table loop takes
        // the last 12, eight in one step and four singly.
        const std::size_t folded = size & ~std::size_t(15);
        crc = crc32Folded(crc, p, folded);
        p += folded;
        size -= folded;
    }
#endif
    return crc32Tables(crc, p, size);
}

} // namespace vxfile
