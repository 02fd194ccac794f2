/*
 * Computes the CRC-32 of a frame given as raw bytes or as hexadecimal text, and formats the
 * result. Both calculations share CRC_Table, and whichever runs first fills it if that has not
 * been done.
 */
#include "common/Crc.h"

#include "platform/bytes/QtHex.h"

#include <algorithm>

namespace common {

std::array<std::uint32_t, 256> CRC_Table{};

namespace {

bool tableFilled = false;

void fillTable()
{
    for (std::uint32_t k = 0; k < 256; ++k) {
        std::uint32_t c = k;
        // One step per bit of the index. For k = 128, seven shifts leave 1, and the eighth step
        // turns that into 0xEDB88320.
        for (int bit = 0; bit < 8; ++bit)
            c = (c & 1u) ? (0xEDB88320u ^ (c >> 1)) : (c >> 1);
        CRC_Table[k] = c;
    }
    tableFilled = true;
}

// A digit of the frame rule: past the end or not a hex digit counts as 0.
int digitOr0(const QString &hex, qsizetype at)
{
    return at >= 0 && at < hex.size() ? std::max(0, platform::bytes::hexDigit(hex[at].unicode()))
                                      : 0;
}

// A lone last digit is the high half: "7" at the end gives 0x70.
std::uint8_t hexByte(const QString &hex, qsizetype at)
{
    return static_cast<std::uint8_t>(digitOr0(hex, at) * 16 + digitOr0(hex, at + 1));
}

} // namespace

void Init_CRC_Table(const QString &)
{
    fillTable();
}

std::uint32_t frameCrc(const std::uint8_t *data, std::size_t size, std::uint32_t start)
{
    if (!tableFilled)
        fillTable();
    std::uint32_t crc = start;
    for (std::size_t i = 0; i < size; ++i)
        crc = CRC_Table[(crc ^ data[i]) & 0xFFu] ^ (crc >> 8);
    return crc;
}

std::uint32_t frameCrcOfHex(const QString &hex, qsizetype from, qsizetype pairs)
{
    if (!tableFilled)
        fillTable();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (qsizetype i = 0; i < pairs; ++i) {
        const std::uint8_t b = hexByte(hex, from + 2 * i);
        crc = CRC_Table[(crc ^ b) & 0xFFu] ^ (crc >> 8);
    }
    return crc;
}

QString crcText(std::uint32_t crc)
{
    // Zero padding keeps the width fixed: 0x1A becomes "0000001A".
    return QStringLiteral("%1").arg(crc, 8, 16, QLatin1Char('0')).toUpper();
}

} // namespace common
