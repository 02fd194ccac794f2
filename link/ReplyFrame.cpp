/*
 * Checks the CRC of a reply held as hex text, two digits to a byte. checkReply finds the header
 * that belongs to the mnemonic and hands its position to checkFrame, which places the CRC by the
 * header's length digits, or to checkBasicLog, which places it by a run of CC bytes. Both compute
 * the CRC from the header on and compare it with the digits that follow the covered bytes.
 */
#include "link/ReplyFrame.h"

#include "common/Crc.h"
#include "platform/bytes/QtHex.h"

#include <algorithm>
#include <functional>
#include <iterator>

namespace vxlink {

namespace {

// The 8 length digits as a number, each digit's character code from `codeAt` (-1 when
// the text ends first); -1 when one is not a decimal digit.
long long lengthDigits(const std::function<int(qsizetype digit)> &codeAt)
{
    long long n = 0;
    for (qsizetype i = 0; i < FrameLengthDigits; ++i) {
        const int c = codeAt(i);
        // The -1 for text that ends early also fails this test, so a partly received length is
        // never taken for a shorter number.
        if (c < '0' || c > '9')
            return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

// The basic log ends in a record of CC bytes before its CRC. The run is looked for on
// byte boundaries of the frame, so a byte such as 3C before it cannot shift the CRC
// position by one digit.
qsizetype ccRunEnd(const QString &hex, qsizetype at)
{
    static const QString run(64, QLatin1Char('C'));
    for (qsizetype p = at; p + 64 <= hex.size(); p += 2) {
        if (QStringView(hex).mid(p, 64) == run)
            return p + 64;
    }
    return -1;
}

FrameCheck checkBasicLog(const QString &hex, qsizetype at)
{
    const qsizetype end = ccRunEnd(hex, at);
    if (end < 0)
        return {};
    FrameCheck check;
    // With at = 0 and the run found at digit 40, end is 104: the CRC covers 52 bytes and is
    // expected in digits 104 to 111.
    check.computed = common::crcText(common::frameCrcOfHex(hex, at, (end - at) / 2));
    check.passed = end + 8 <= hex.size() && QStringView(hex).mid(end, 8) == check.computed;
    return check;
}

} // namespace

long long frameLengthOfText(const QString &text, qsizetype at)
{
    return lengthDigits([&](qsizetype i) {
        const qsizetype p = at + FrameLengthAt + i;
        return p >= 0 && p < text.size() ? int(text[p].unicode()) : -1;
    });
}

long long frameLengthOfHex(const QString &hex, qsizetype at)
{
    const std::u16string_view text = platform::bytes::utf16View(hex);
    return lengthDigits([&](qsizetype i) {
        // Each length digit is itself a byte, so it takes two hex digits: "31" stands for the
        // character 1.
        const qsizetype p = at + 2 * (FrameLengthAt + i);
        const auto byte = p >= 0 ? platform::bytes::hexByteAt(text, std::size_t(p)) : std::nullopt;
        return byte ? int(*byte) : -1;
    });
}

FrameCheck checkFrame(const QString &hex, qsizetype at, CrcForm form)
{
    const long long length = frameLengthOfHex(hex, at);
    // An unreadable length (-1) stops here too, and beforeCrc below cannot become negative.
    if (length < FrameHeaderBytes + FrameCrcBytes)
        return {};
    const qsizetype beforeCrc = qsizetype(length - FrameCrcBytes);
    const qsizetype crcAt = at + 2 * beforeCrc;
    FrameCheck check;
    // A frame cut short has its CRC computed over the whole bytes present. Its closing part is
    // then too short, so it fails but still reports the computed value.
    check.computed =
        common::crcText(common::frameCrcOfHex(hex, at, std::min(beforeCrc, (hex.size() - at) / 2)));
    const QStringView closing = QStringView(hex).mid(std::min(crcAt, hex.size()));
    // The closing CRC may be hex digits or, if the form allows, raw characters, which are turned
    // into hex before comparing.
    check.passed = (closing.size() >= 2 * FrameCrcBytes &&
                    closing.left(2 * FrameCrcBytes) == check.computed) ||
                   (form == CrcForm::HexDigitsOrRawBytes && closing.size() >= FrameCrcBytes &&
                    platform::bytes::hexOfLatin1(closing.left(FrameCrcBytes)) == check.computed);
    return check;
}

const ReplyHeader *checkedReplyHeader(const QString &mnemonic)
{
    static const std::pair<const char *, const ReplyHeader *> checked[] = {
        {"DCM", &DcmReply}, {"DQS", &DqsReply},  {"DSM", &DsmReply},
        {"VML", &VmlReply}, {"VM5", &Vm5Reply},  {"UCM", &UcmRecord},
        {"DMM", &DmmReply}, {"UMM", &UmmRecord}, {"GFS", &GfsReply},
    };
    const auto found = std::find_if(std::begin(checked), std::end(checked), [&](const auto &c) {
        return mnemonic == QLatin1String(c.first);
    });
    return found == std::end(checked) ? nullptr : found->second;
}

FrameCheck checkReply(const QString &hex, const QString &mnemonic)
{
    // An event never passes here; tryOnce accepts one by its done flag instead. An odd last digit
    // counts as a byte.
    if (mnemonic == QLatin1String("DEM"))
        return {false, common::crcText(common::frameCrcOfHex(hex, 0, (hex.size() + 1) / 2))};
    const ReplyHeader *header = checkedReplyHeader(mnemonic);
    const qsizetype at = header ? hex.indexOf(QLatin1String(header->hex)) : -1;
    if (at < 0)
        return {};
    if (mnemonic == QLatin1String("VML"))
        return checkBasicLog(hex, at);
    return checkFrame(hex, at, CrcForm::HexDigits);
}

} // namespace vxlink
