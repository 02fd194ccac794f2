// The reply frame read in one place: its length in both forms, the CRC check of a frame
// as the workbench and the automatic caller accept it, and the workbench's check of each
// reply it checks.
#include "link/ReplyFrame.h"

#include "common/Crc.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

using vxlink::CrcForm;

namespace {

// Builds reply frames with their own CRC, turns them into the hex text the link code reads, and
// checks what the length readers, checkFrame and checkReply make of them. The helpers chain: frame
// lays out header, length, marker and body, crcOf runs over those bytes, beCrc supplies the four
// closing bytes, and hexOf gives the text handed to the code under test. The table of frames
// damages one good frame in different places, so a failed row points to one rule. The tests share
// no state and need no order.
QString hexOf(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex().toUpper());
}

// Puts the highest byte first: the shifts run 24, 16, 8, 0, so 0x12345678 becomes the bytes 12 34
// 56 78. Hex-encoded, the result then reads like the CRC written as a number.
QByteArray beCrc(std::uint32_t c)
{
    QByteArray b(4, 0);
    for (int i = 0; i < 4; ++i)
        b[i] = char((c >> (24 - 8 * i)) & 0xFF);
    return b;
}

// The size goes along with the pointer, so a zero byte in a body is counted like the others and
// does not end the data.
std::uint32_t crcOf(const QByteArray &bytes)
{
    return common::frameCrc(reinterpret_cast<const std::uint8_t *>(bytes.constData()),
                            std::size_t(bytes.size()));
}

// A reply frame: header "<mn>x<dir>", 8 length digits, "FF", body, CRC of everything
// before it.
QByteArray frame(const char *mnemonic, const char *dir, const QByteArray &body)
{
    // The length counts the whole frame: 16 characters of header, digits and FF, then the body,
    // then 4 CRC bytes. A body of 44 bytes gives 64, written as 00000064.
    const int len = 16 + int(body.size()) + 4;
    const QByteArray f = QByteArray(mnemonic) + "x" + dir +
                         QByteArray::number(len).rightJustified(8, '0') + "FF" + body;
    return f + beCrc(crcOf(f));
}

} // namespace

TEST(ReplyFrame, LengthInItsOwnCharactersAndInHexText)
{
    // The line end before the header puts it at 2 in the text but at 4 in the hex text, where a
    // character takes two digits. Each reader takes the offset in its own form, yet both return
    // the same 444.
    const QString text = QStringLiteral("\r\nDQSx0100000444FF");
    EXPECT_EQ(vxlink::frameLengthOfText(text, 2), 444);
    EXPECT_EQ(vxlink::frameLengthOfHex(hexOf(text.toLatin1()), 4), 444);
    struct Case {
        const char *name;
        const char *header;
    };
    // All eight places must hold decimal digits. A general number conversion can accept a leading
    // blank or plus sign and would read 444 in the last two rows, so the readers have to look at
    // each character.
    const Case unreadable[] = {
        {"digits not all in", "DQSx010000044"},
        {"a letter among them", "DQSx01000A0444FF"},
        {"a blank before them", "DQSx01 0000444FF"},
        {"a sign", "DQSx01+0000444FF"},
    };
    for (const Case &c : unreadable) {
        const QString t = QString::fromLatin1(c.header);
        EXPECT_EQ(vxlink::frameLengthOfText(t, 0), -1) << c.name;
        EXPECT_EQ(vxlink::frameLengthOfHex(hexOf(t.toLatin1()), 0), -1) << c.name;
    }
    // The G stands in the pair for the fourth length digit, so the text cannot be decoded there
    // and no length may come back.
    EXPECT_EQ(vxlink::frameLengthOfHex(QStringLiteral("445153783031303030G0303434344646"), 0), -1)
        << "a character that is no hex digit";
}

// One table of frames, with the two acceptances the programs use: the workbench reads the
// CRC as hex digits; the automatic caller in hex reply form takes it as its raw bytes too.
TEST(ReplyFrame, EachFrameAsTheWorkbenchAndTheCallerAcceptIt)
{
    // 44 body bytes make a frame of 64 bytes, so 128 hex digits with the CRC in the last 8.
    const QByteArray good = frame("DQS", "01", QByteArray(44, '\xCC'));
    QByteArray changed = good;
    // Byte 20 is the fifth body byte, which goes from CC to CD. Header, length and stored CRC stay
    // as they were, so only the comparison of CRCs can reject the frame.
    changed[20] = char(changed[20] ^ 1);
    const QString allHex = hexOf(good);
    // The first 60 bytes become 120 hex digits, and the CRC follows as four characters, each with
    // the value of its byte. The text is 124 characters long instead of 128.
    const QString rawCrc = hexOf(good.left(good.size() - 4)) + QString::fromLatin1(good.right(4));
    QString lengthLetter = allHex;
    // Hex character 12 begins byte 6, the first length digit, and 41 is the letter A.
    lengthLetter.replace(12, 2, QStringLiteral("41"));
    QString absurdLength = allHex;
    absurdLength.replace(12, 16, QStringLiteral("3939393939393939"));
    // The length reads 19, one less than the 20 bytes that an empty frame needs for its header
    // part and CRC.
    const QString tooShort =
        hexOf(frame("DQS", "01", {})).replace(12, 16, QStringLiteral("3030303030303139"));
    struct Case {
        const char *name;
        QString hex;
        bool workbench;
        bool caller;
    };
    // Half a CRC leaves four characters after the body, just as many as a raw CRC has. The
    // caller's form must therefore reject that row by value, as the count alone fits.
    const Case cases[] = {
        {"all hex digits", allHex, true, true},
        {"after a line end, before another", "0D0A" + allHex + "0D0A", true, true},
        {"CRC as raw bytes", rawCrc, false, true},
        {"a changed byte", hexOf(changed), false, false},
        {"a changed byte, CRC raw",
         hexOf(changed.left(changed.size() - 4)) + QString::fromLatin1(changed.right(4)), false,
         false},
        {"cut before its CRC", allHex.left(allHex.size() - 8), false, false},
        {"half its CRC", allHex.left(allHex.size() - 4), false, false},
        {"a letter in the length", lengthLetter, false, false},
        {"longer than the text", absurdLength, false, false},
        {"shorter than header and CRC", tooShort, false, false},
        {"header alone", QStringLiteral("445153783031"), false, false},
    };
    for (const Case &c : cases) {
        // checkReply finds the header by itself, while checkFrame has to be told where it starts:
        // 4 in the row with a line end in front, 0 in the others.
        const qsizetype at = c.hex.indexOf(QLatin1String(vxlink::DqsReply.hex));
        ASSERT_GE(at, 0) << c.name;
        EXPECT_EQ(vxlink::checkReply(c.hex, QStringLiteral("DQS")).passed, c.workbench) << c.name;
        EXPECT_EQ(vxlink::checkFrame(c.hex, at, CrcForm::HexDigits).passed, c.workbench) << c.name;
        EXPECT_EQ(vxlink::checkFrame(c.hex, at, CrcForm::HexDigitsOrRawBytes).passed, c.caller)
            << c.name;
    }
}

TEST(ReplyFrame, EveryCheckedReplyByItsHeader)
{
    struct Case {
        const char *mnemonic;
        const char *header;
        const char *dir;
    };
    // The name asked for need not be the one in the frame: VM5 is looked up by a header that reads
    // VMLx05.
    const Case cases[] = {{"DCM", "DCM", "01"}, {"DQS", "DQS", "01"}, {"DSM", "DSM", "01"},
                          {"VM5", "VML", "05"}, {"UCM", "UCM", "00"}, {"DMM", "DMM", "01"},
                          {"UMM", "UMM", "00"}, {"GFS", "GFS", "01"}};
    // The explicit 11 keeps the zero byte and the text after it; without a length the array would
    // end before that byte.
    const QByteArray body("\x01\x02\xCC\x00payload", 11);
    for (const auto &c : cases) {
        const QByteArray f = frame(c.header, c.dir, body);
        const QString mnemonic = QString::fromLatin1(c.mnemonic);
        const vxlink::FrameCheck check = vxlink::checkReply("0D0A" + hexOf(f) + "0D0A", mnemonic);
        EXPECT_TRUE(check.passed) << c.mnemonic;
        EXPECT_EQ(check.computed, hexOf(f.right(4))) << c.mnemonic;

        QString bad = hexOf(f);
        // Character 40 is the first digit of body byte 70, which becomes 00. Another hex digit is
        // put in so that the text still decodes and the failure comes from the CRC.
        bad[40] = bad[40] == QLatin1Char('0') ? QLatin1Char('1') : QLatin1Char('0');
        EXPECT_FALSE(vxlink::checkReply(bad, mnemonic).passed) << c.mnemonic;
    }
    // An empty computed text means that no CRC was worked out, which a caller can tell from a
    // mismatch, where the computed CRC is still given.
    const QString dsm = hexOf(frame("DSM", "01", "abc"));
    EXPECT_EQ(vxlink::checkReply(dsm, QStringLiteral("DQS")).computed, QString())
        << "another reply's header";
    EXPECT_EQ(vxlink::checkReply(dsm, QStringLiteral("GAD")).computed, QString())
        << "a reply it does not check";
    EXPECT_FALSE(vxlink::checkReply(QStringLiteral("44534D783031"), QStringLiteral("DSM")).passed);
}

TEST(ReplyFrame, RecordBuilderGetsTheCrcOfAFrameWithoutItsCrc)
{
    // configuration record of 444 bytes: CRC of bytes 0..439
    const QByteArray rec =
        QByteArray("UCMx00") + QByteArray("00000444") + "FF" + QByteArray(424, 'A');
    ASSERT_EQ(rec.size(), 440);
    // Eight zeros hold the place of the CRC. The check fails, but its computed text is the value
    // that belongs there.
    const vxlink::FrameCheck check =
        vxlink::checkReply(hexOf(rec) + "00000000", QStringLiteral("UCM"));
    EXPECT_FALSE(check.passed);
    EXPECT_EQ(check.computed, common::crcText(crcOf(rec)));
}

TEST(ReplyFrame, EventRequestCrcIsOfTheWholeText)
{
    const QString tpl = QStringLiteral("DEMx000000004800000000SN123456132233XX");
    struct Case {
        int event;
        const char *crc;
    } cases[] = {{1, "E8AEB826"}, {123, "6BDB4DCD"}, {7, "EC23C494"}};
    for (const auto &c : cases) {
        // Only the template is hex-encoded; the number, padded to six decimal digits, and the
        // closing 9999 are added as they stand. Event 123 adds 0001239999.
        const QString text = hexOf(tpl.toLatin1()) +
                             QStringLiteral("%1").arg(c.event, 6, 10, QLatin1Char('0')) +
                             QStringLiteral("9999");
        const vxlink::FrameCheck check = vxlink::checkReply(text, QStringLiteral("DEM"));
        EXPECT_FALSE(check.passed);
        EXPECT_EQ(check.computed, QLatin1String(c.crc)) << c.event;
    }
}

TEST(ReplyFrame, BasicLogCheckedUpToTheEndRecord)
{
    // basic log: header, entries, a 32-byte record of CC, then the CRC
    QByteArray f = QByteArray("VMLx01") + "00000000" + "FF";
    f += QByteArray("\x00\x01\x01\x0A", 4) + QByteArray(28, '\x3C'); // one entry ending in 3C bytes
    f += QByteArray(32, '\xCC');
    // The length digits are all zero here, so the end has to come from the CC record. Two leads of
    // different size show that the header is searched for and not expected at a fixed place.
    for (const QString &lead : {QStringLiteral("0000"), QStringLiteral("0A0B0C0D0E")}) {
        const vxlink::FrameCheck check = vxlink::checkReply(
            lead + hexOf(f) + hexOf(beCrc(crcOf(f))) + "0D0A", QStringLiteral("VML"));
        EXPECT_TRUE(check.passed) << lead.toStdString();
        EXPECT_EQ(check.computed, common::crcText(crcOf(f)));
    }
}
