#include "common/Crc.h"

#include "common/LinkBuffers.h"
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

std::uint8_t hexByte(const QString &hex, qsizetype at)
{
    return static_cast<std::uint8_t>(digitOr0(hex, at) * 16 + digitOr0(hex, at + 1));
}

// Hexadecimal text of an ASCII text: "DSMx01" -> "44534D783031".
QString hexOf(const QString &ascii)
{
    return platform::bytes::hexOfLatin1(ascii);
}

QString headerFor(const QString &mnemonic)
{
    if (mnemonic == QLatin1String("VM5"))
        return QStringLiteral("VMLx05");
    if (mnemonic == QLatin1String("UCM") || mnemonic == QLatin1String("UMM"))
        return mnemonic + QStringLiteral("x00");
    return mnemonic + QStringLiteral("x01");
}

bool knownMnemonic(const QString &m)
{
    static const char *const names[] = {"DCM", "DQS", "DSM", "VML", "VM5",
                                        "UCM", "DMM", "UMM", "GFS"};
    for (const char *n : names)
        if (m == QLatin1String(n))
            return true;
    return false;
}

// Frame length from the 8 decimal length digits that follow the 6-character
// header (hex positions 13 to 28 of the frame, 1-based); -1 when they are not digits.
long long frameLength(const QString &buf, qsizetype h0)
{
    if (h0 + 28 > buf.size())
        return -1;
    long long len = 0;
    for (int i = 0; i < 8; ++i) {
        const std::uint8_t b = hexByte(buf, h0 + 12 + 2 * i);
        if (b < '0' || b > '9')
            return -1;
        len = len * 10 + (b - '0');
    }
    return len;
}

// The basic log ends in a record of CC bytes before its CRC. The run is
// looked for on byte boundaries of the frame, so a byte such as 3C before it
// cannot shift the CRC position by one digit.
qsizetype ccRunEnd(const QString &buf, qsizetype h0)
{
    static const QString run(64, QLatin1Char('C'));
    for (qsizetype p = h0; p + 64 <= buf.size(); p += 2) {
        if (QStringView(buf).mid(p, 64) == run)
            return p + 64;
    }
    return -1;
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
    return QStringLiteral("%1").arg(crc, 8, 16, QLatin1Char('0')).toUpper();
}

void Check_Reply_CRC(bool &Done, const QString &mnemonic, QString &CRC)
{
    checkReplyCrc(Receive_Buffer, Done, mnemonic, CRC);
}

void checkReplyCrc(const QString &buf, bool &Done, const QString &mnemonic, QString &CRC)
{
    Done = false;
    if (mnemonic == QLatin1String("DEM")) {
        CRC = crcText(frameCrcOfHex(buf, 0, (buf.size() + 1) / 2));
        return;
    }
    if (!knownMnemonic(mnemonic))
        return;
    const qsizetype h0 = buf.indexOf(hexOf(headerFor(mnemonic)));
    if (h0 < 0)
        return;

    if (mnemonic == QLatin1String("VML")) {
        const qsizetype end = ccRunEnd(buf, h0);
        if (end < 0)
            return;
        const std::uint32_t crc = frameCrcOfHex(buf, h0, (end - h0) / 2);
        CRC = crcText(crc);
        Done = end + 8 <= buf.size() && QStringView(buf).mid(end, 8) == CRC;
        return;
    }

    const long long len = frameLength(buf, h0);
    if (len < 16)
        return;
    const long long extent = 2 * len;
    // the computed CRC covers every byte before the last 4 that the buffer holds
    const qsizetype available = buf.size() - h0;
    const qsizetype pairs = static_cast<qsizetype>(std::min<long long>(len - 4, available / 2));
    CRC = crcText(frameCrcOfHex(buf, h0, pairs));
    if (extent > available)
        return;
    Done = QStringView(buf).mid(h0 + extent - 8, 8) == CRC;
}

} // namespace common
