// Request texts and reply readers of the VX300/VX400 protocol.

#include "link/VxFrames.h"
#include "sim/Instrument.h"

#include <gtest/gtest.h>

namespace {

// Checks the request texts sent to the instrument and the readers that turn its replies into rows,
// log text and a clock. Literal texts cover requests, lengths and header searches; for summaries,
// log and configuration, a simulated instrument is filled, its frame goes through hexOf, and the
// parsed result is compared with what was put in. Each test builds its own instrument, so none
// depends on another.
QString hexOf(const vxsim::Bytes &b)
{
    return QString::fromStdString(vxsim::hexText(b));
}

TEST(VxFrames, EventRequestCarriesItsOwnCrc)
{
    // The length 48 counts the request without its closing CR LF. The CRC sits between the length
    // and the SN text, and it changes with the event number near the end.
    EXPECT_EQ(vxlink::demRequest(1),
              QStringLiteral("DEMx0000000048E8AEB826SN123456132233XX0000019999\r\n"));
    EXPECT_EQ(vxlink::demRequest(123),
              QStringLiteral("DEMx00000000486BDB4DCDSN123456132233XX0001239999\r\n"));
    // Six header characters and eight length digits come first, so the CRC takes characters 14 to
    // 21.
    EXPECT_EQ(vxlink::demRequest(7).mid(14, 8), QStringLiteral("EC23C494"));
}

TEST(VxFrames, HexTextHasTwoDigitsPerByte)
{
    // The zero character is appended singly because it must survive as 00 and not end the text.
    QString raw;
    raw += QChar(0x0A);
    raw += QChar(0x00);
    raw += QChar(0xFF);
    EXPECT_EQ(vxlink::hexOfText(raw), QStringLiteral("0A00FF"));
    // A reply that is already hex text is not encoded again: its line ends go and its letters
    // become capitals.
    EXPECT_EQ(vxlink::replyAsHex(QStringLiteral("\r\n0a1B\r\n"), QStringLiteral(".VXH")),
              QStringLiteral("0A1B"));
}

TEST(VxFrames, ReplyLengthFromHeaderInBothForms)
{
    // Only 20 characters of the body are in, yet the length is known: it comes from the header, so
    // a collector can learn early how much to expect.
    const QString bin = QStringLiteral("\r\nDQSx0100000444FF") + QString(20, QLatin1Char('x'));
    EXPECT_EQ(vxlink::replyLengthFromHeader(bin, QStringLiteral("DQS")), 444);
    const QString hex =
        QStringLiteral("\r\n") + vxlink::hexOfText(QStringLiteral("DQSx0100000444FF"));
    // The result counts characters as received, so the hex form gives twice the 444 in the header.
    EXPECT_EQ(vxlink::replyLengthFromHeader(hex, QStringLiteral("DQS")), 888);
    // With three of the eight length digits in, the length is not yet known, and -1 says so.
    EXPECT_EQ(vxlink::replyLengthFromHeader(QStringLiteral("\r\nDQSx01000"), QStringLiteral("DQS")),
              -1);
}

TEST(VxFrames, EventReplyCompleteInBothForms)
{
    EXPECT_EQ(vxlink::demReplyStart(QStringLiteral("\r\nDEMx01...\r\n")), 2);
    EXPECT_EQ(vxlink::demReplyStart(QStringLiteral("\r\n44454D783031AB\r\n")), 2);
    // The start is given only once the closing CR LF is there; a lone CR at the end still counts
    // as unfinished.
    EXPECT_EQ(vxlink::demReplyStart(QStringLiteral("\r\nDEMx01...\r")), -1);
}

// The lists read number, type and stamp from each event's own frame.
vxsim::Instrument threeEvents(std::uint8_t firstMinute = 7)
{
    namespace fx = vxfile::fixture;
    vxsim::Instrument in;
    fx::WaveformSpec a;
    // Times are given as year, month, day, hour, minute, second, so this one is 05-Mar-09 14:07.
    a.eventNumber = 42, a.recordSeconds = 1, a.eventTime = {9, 3, 5, 14, firstMinute, 0};
    in.addEvent(fx::makeWaveform(a));
    fx::BarSpec b;
    // 291 does not fit in one byte, so a reader that kept only the low byte would show 35.
    b.eventNumber = 291, b.eventTime = {7, 12, 31, 0, 5, 0};
    in.addEvent(fx::makeBarGraph(b));
    fx::WaveformSpec c;
    c.eventNumber = 3, c.eventType = 0x0C, c.recordSeconds = 1;
    // The true marks the event as incomplete, which the summaries show in place of its date.
    in.addEvent(fx::makeWaveform(c), true);
    in.config.modelName = "VX400";
    return in;
}

TEST(VxFrames, ShortSummaryRows)
{
    const auto s = vxlink::parseSummary(hexOf(threeEvents().summaryQuick()), "current", "record");
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->full);
    EXPECT_EQ(s->model, QStringLiteral("VX400"));
    ASSERT_EQ(s->rows.size(), 3u);
    EXPECT_EQ(s->rows[0].type, QStringLiteral("W"));
    EXPECT_EQ(s->rows[0].number, QStringLiteral("42"));
    EXPECT_EQ(s->rows[0].date, QStringLiteral("05-Mar-09"));
    EXPECT_EQ(s->rows[0].time, QStringLiteral("14:07"));
    EXPECT_EQ(s->rows[1].number, QStringLiteral("291"));
    EXPECT_EQ(s->rows[1].date, QStringLiteral("31-Dec-07"));
    // The short form writes INC for an incomplete event and does not use the two texts passed in;
    // the full form puts them in the date and time columns.
    EXPECT_EQ(s->rows[2].date, QStringLiteral("INC"));
    EXPECT_TRUE(s->rows[2].incomplete);
}

TEST(VxFrames, ShortSummaryIgnoresMarkerByteInsideRecord)
{
    // 0xCC would be minute 204, which is no real time, so just the number of rows is checked. A
    // reader that took the first CC as the end of the list would return fewer than three.
    vxsim::Instrument in = threeEvents(0xCC); // a CC byte 30 bytes into the first record
    const auto s = vxlink::parseSummary(hexOf(in.summaryQuick()), "current", "record");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->rows.size(), 3u);
}

TEST(VxFrames, FullSummaryRows)
{
    const auto s = vxlink::parseSummary(hexOf(threeEvents().summaryFull()), "current", "record");
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->full);
    // The full form gives this name even though the instrument is configured as VX400; only the
    // short form returns the configured one.
    EXPECT_EQ(s->model, QStringLiteral("Tremlog"));
    ASSERT_EQ(s->rows.size(), 3u);
    EXPECT_EQ(s->rows[1].type, QStringLiteral("B"));
    EXPECT_EQ(s->rows[1].number, QStringLiteral("291"));
    EXPECT_EQ(s->rows[2].date, QStringLiteral("current"));
    EXPECT_EQ(s->rows[2].time, QStringLiteral("record"));
}

TEST(VxFrames, EmptySummaries)
{
    vxsim::Instrument in;
    EXPECT_EQ(vxlink::parseSummary(hexOf(in.summaryQuick()), "c", "r")->rows.size(), 0u);
    EXPECT_EQ(vxlink::parseSummary(hexOf(in.summaryFull()), "c", "r")->rows.size(), 0u);
    // Text without a summary gives no result at all, unlike an empty instrument, whose summary is
    // valid and has no rows.
    EXPECT_FALSE(vxlink::parseSummary(QStringLiteral("4142"), "c", "r"));
}

TEST(VxFrames, LogEntries)
{
    vxsim::Instrument in;
    vxsim::LogEntry e;
    e.id = 7;
    // Three events from number 12 on print as 12-14, the last being 12 + 3 - 1.
    e.eventCount = 3;
    e.firstEvent = 12;
    e.seismicTrigger = 0xEFFF;
    // This entry keeps its default counts and must print the line for no events instead of a
    // range.
    vxsim::LogEntry none;
    none.id = 8;
    in.log = {e, none};
    vxlink::LogOptions o;
    o.instrumentCode = QStringLiteral("VX4");
    const QString text = vxlink::formatLogEntries(hexOf(in.logFrame()), o);
    EXPECT_TRUE(text.contains(QStringLiteral("ID = 7\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("Completed entry in Waveform Mode")));
    EXPECT_TRUE(text.contains(QStringLiteral("Events recorded: 3\r\nEvent #'s: 12-14\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("Seismic Trigger: .0 in/s")));
    EXPECT_TRUE(text.contains(QStringLiteral("Air Trigger: N\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("ID = 8\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("NO EVENTS RECORDED\r\n\r\n")));
    EXPECT_EQ(text.count(QStringLiteral("ID = ")), 2);
}

TEST(VxFrames, ClockFromConfigurationRecord)
{
    vxsim::Instrument in;
    in.config.clock = {9, 3, 5, 14, 7, 0};
    // The setting and the result have opposite senses: an instrument that skips the CRC gives
    // needsCrc as false.
    in.config.dcmSkipsCrc = true;
    const auto c = vxlink::parseClock(hexOf(in.dcmFrame()));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->text, QStringLiteral("05-Mar-09 14:07"));
    EXPECT_FALSE(c->needsCrc);
}

} // namespace

TEST(VxFrames, EraseAcknowledgementIsFoundInEitherReplyForm)
{
    // The length 20 is the 16 characters up to FF plus four more. Those four are plain filler, as
    // the search looks at the header and not at a CRC.
    const QString ack = QStringLiteral("EEMx0100000020FF") + QString(4, QChar(0x7F));
    const struct {
        const char *name;
        QString received;
        bool holds;
    } cases[] = {
        {"hex text with line ends",
         QStringLiteral("\r\n") + vxlink::hexOfText(ack) + QStringLiteral("\r\n"), true},
        {"hex text in lower case", vxlink::hexOfText(ack).toLower(), true},
        {"raw bytes", QStringLiteral("\r\n") + ack, true},
        {"another reply", vxlink::hexOfText(QStringLiteral("HLTx0100000020FF")), false},
        {"nothing", QString(), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(vxlink::holdsReplyHeader(c.received, vxlink::EemReply), c.holds);
    }
    // The erase request has a line end on both sides, the reset request a single CR after it. The
    // 16 is the erase request's own length without line ends.
    EXPECT_EQ(QString::fromLatin1(vxlink::EemRequest), QStringLiteral("\r\nEEMx0000000016FF\r\n"));
    EXPECT_EQ(QString::fromLatin1(vxlink::RstRequest), QStringLiteral("RSTx00\r"));
}
