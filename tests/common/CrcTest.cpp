// CRC-32 of instrument frames: table, check values, request CRCs and the
// reply check of every mnemonic.
#include "common/Crc.h"
#include "common/LinkBuffers.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <QString>

using namespace common;

namespace {

QString hexOf(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex().toUpper());
}

QByteArray beCrc(std::uint32_t c)
{
    QByteArray b(4, 0);
    for (int i = 0; i < 4; ++i)
        b[i] = char((c >> (24 - 8 * i)) & 0xFF);
    return b;
}

// A reply frame: header "<mn>x<dir>", 8 length digits, 2 tail characters,
// body, CRC of everything before it.
QByteArray frame(const char *mnemonic, const char *dir, const QByteArray &body)
{
    const int len = 16 + int(body.size()) + 4;
    QByteArray f = QByteArray(mnemonic) + "x" + dir +
                   QByteArray::number(len).rightJustified(8, '0') + "FF" + body;
    const auto crc =
        frameCrc(reinterpret_cast<const std::uint8_t *>(f.constData()), std::size_t(f.size()));
    return f + beCrc(crc);
}

} // namespace

TEST(Crc, TableAndCheckValue)
{
    Init_CRC_Table();
    EXPECT_EQ(CRC_Table[0], 0u);
    EXPECT_EQ(CRC_Table[1], 0x77073096u);
    EXPECT_EQ(CRC_Table[255], 0x2D02EF8Du);
    const QByteArray check("123456789");
    EXPECT_EQ(frameCrc(reinterpret_cast<const std::uint8_t *>(check.constData()), 9), 0x340BC6D9u);
}

TEST(Crc, AgreesWithZlibWithoutFinalInversion)
{
    QByteArray data;
    for (int i = 0; i < 1000; ++i)
        data.append(char((i * 37 + 11) & 0xFF));
    for (int n : {0, 1, 7, 64, 999, 1000}) {
        const auto *p = reinterpret_cast<const std::uint8_t *>(data.constData());
        const auto z = static_cast<std::uint32_t>(crc32(0L, p, uInt(n)));
        EXPECT_EQ(frameCrc(p, std::size_t(n)), z ^ 0xFFFFFFFFu) << n;
    }
}

TEST(Crc, DemRequestCrcOfTemplateAndEventNumber)
{
    const QString tpl = QStringLiteral("DEMx000000004800000000SN123456132233XX");
    struct Case {
        int event;
        const char *crc;
    } cases[] = {{1, "E8AEB826"}, {123, "6BDB4DCD"}, {7, "EC23C494"}};
    for (const auto &c : cases) {
        Receive_Buffer = hexOf(tpl.toLatin1()) +
                         QStringLiteral("%1").arg(c.event, 6, 10, QLatin1Char('0')) +
                         QStringLiteral("9999");
        bool done = true;
        QString crc;
        Check_Reply_CRC(done, QStringLiteral("DEM"), crc);
        EXPECT_FALSE(done);
        EXPECT_EQ(crc, QLatin1String(c.crc)) << c.event;
    }
}

TEST(Crc, ReplyFramesOfEveryMnemonic)
{
    struct Case {
        const char *mnemonic;
        const char *header;
        const char *dir;
    };
    const Case cases[] = {{"DCM", "DCM", "01"}, {"DQS", "DQS", "01"}, {"DSM", "DSM", "01"},
                          {"VM5", "VML", "05"}, {"UCM", "UCM", "00"}, {"DMM", "DMM", "01"},
                          {"UMM", "UMM", "00"}, {"GFS", "GFS", "01"}};
    const QByteArray body("\x01\x02\xCC\x00payload", 11);
    for (const auto &c : cases) {
        const QByteArray f = frame(c.header, c.dir, body);
        // leading noise and trailing line end must not matter
        Receive_Buffer = QStringLiteral("0D0A") + hexOf(f) + QStringLiteral("0D0A");
        bool done = false;
        QString crc = QStringLiteral("unset");
        Check_Reply_CRC(done, QString::fromLatin1(c.mnemonic), crc);
        EXPECT_TRUE(done) << c.mnemonic;
        EXPECT_EQ(crc, hexOf(f.right(4))) << c.mnemonic;

        // one flipped body digit: the CRC no longer matches
        QString bad = hexOf(f);
        bad[40] = bad[40] == QLatin1Char('0') ? QLatin1Char('1') : QLatin1Char('0');
        Receive_Buffer = bad;
        Check_Reply_CRC(done, QString::fromLatin1(c.mnemonic), crc);
        EXPECT_FALSE(done) << c.mnemonic;
    }
}

TEST(Crc, MissingHeaderLeavesCrcTextUnchanged)
{
    Receive_Buffer = hexOf(frame("DSM", "01", "abc"));
    bool done = true;
    QString crc = QStringLiteral("KEEP");
    Check_Reply_CRC(done, QStringLiteral("DQS"), crc);
    EXPECT_FALSE(done);
    EXPECT_EQ(crc, QLatin1String("KEEP"));
    Receive_Buffer = QStringLiteral("44534D783031"); // header without its length digits
    Check_Reply_CRC(done, QStringLiteral("DSM"), crc);
    EXPECT_FALSE(done);
}

TEST(Crc, RecordBuilderGetsCrcOfFrameWithoutCrc)
{
    // configuration record of 444 bytes: CRC of bytes 0..439
    const QByteArray rec =
        QByteArray("UCMx00") + QByteArray("00000444") + "FF" + QByteArray(424, 'A');
    ASSERT_EQ(rec.size(), 440);
    Receive_Buffer = hexOf(rec) + QStringLiteral("00000000");
    bool done = true;
    QString crc;
    Check_Reply_CRC(done, QStringLiteral("UCM"), crc);
    EXPECT_FALSE(done);
    const auto expect = frameCrc(reinterpret_cast<const std::uint8_t *>(rec.constData()), 440);
    EXPECT_EQ(crc, crcText(expect));
}

TEST(Crc, BasicLogCheckedUpToTheEndRecord)
{
    // basic log: header, entries, a 32-byte record of CC, then the CRC
    QByteArray f = QByteArray("VMLx01") + "00000000" + "FF";
    f += QByteArray("\x00\x01\x01\x0A", 4) + QByteArray(28, '\x3C'); // one entry ending in 3C bytes
    f += QByteArray(32, '\xCC');
    const auto crc =
        frameCrc(reinterpret_cast<const std::uint8_t *>(f.constData()), std::size_t(f.size()));
    for (const QString &lead : {QStringLiteral("0000"), QStringLiteral("0A0B0C0D0E")}) {
        Receive_Buffer = lead + hexOf(f) + hexOf(beCrc(crc)) + QStringLiteral("0D0A");
        bool done = false;
        QString text;
        Check_Reply_CRC(done, QStringLiteral("VML"), text);
        EXPECT_TRUE(done) << lead.toStdString();
        EXPECT_EQ(text, crcText(crc));
    }
}
