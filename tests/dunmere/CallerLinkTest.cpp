// The caller's reading of replies and of its modem as tables: the CRC check in binary
// and both hex layouts, the reply collector's rules fed whole, byte by byte and split at
// every offset, the dial result table, the checks of the database's modem commands, the
// caller's requests and Hex_To_Dec.
#include "dunmere/CallerLink.h"

#include "common/HexValue.h"
#include "link/VxFrames.h"
#include "sim/Instrument.h"
#include "texts/Texts.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace dunmere;
using vxlink::Collected;
using vxlink::ReplyCollector;

namespace {

QString latin1(const vxsim::Bytes &b)
{
    return QString::fromLatin1(reinterpret_cast<const char *>(b.data()), qsizetype(b.size()));
}

vxsim::Bytes gadFrame(std::size_t length = 64)
{
    vxsim::Instrument in;
    in.config.gadLength = length;
    return in.gadFrame();
}

// The frame in the three forms the check sees: binary (hex text of every byte), hex
// with the CRC raw, all hex.
QString binaryForm(const vxsim::Bytes &f)
{
    return QString::fromStdString(vxsim::hexText(f));
}
QString hexRawCrc(const vxsim::Bytes &f)
{
    const vxsim::Bytes body(f.begin(), f.end() - 4), crc(f.end() - 4, f.end());
    return QString::fromStdString(vxsim::hexText(body)) + latin1(crc);
}

} // namespace

TEST(CallerCrc, BinaryAndBothHexLayouts)
{
    const vxsim::Bytes gad = gadFrame();
    const vxsim::Bytes dqs = vxsim::frame("DQSx01", vxsim::Bytes(44, 0xCC));
    vxsim::Bytes bad = gad;
    bad[20] ^= 1;
    struct Case {
        const char *name;
        QString buffer;
        bool isGad;
        const char *mode;
        bool passes;
    };
    const QString lead = QStringLiteral("0D0A");
    const Case cases[] = {
        {"binary GAD", lead + binaryForm(gad), true, "B", true},
        {"binary DQS", binaryForm(dqs), false, "B", true},
        {"DQS header asked as GAD", binaryForm(dqs), true, "B", false},
        {"hex, CRC raw", hexRawCrc(gad), true, "H", true},
        {"hex, all digits", binaryForm(gad), true, "H", true},
        {"binary form does not read raw CRC", hexRawCrc(gad), true, "B", false},
        {"a changed byte", binaryForm(bad), true, "B", false},
        {"no header", QStringLiteral("0D0A3031"), true, "B", false},
        {"empty", QString(), false, "B", false},
        {"frame cut short", binaryForm(gad).left(100), true, "B", false},
        {"absurd length", binaryForm(gad).replace(12, 16, QStringLiteral("3939393939393939")), true,
         "B", false},
        {"length not digits", binaryForm(gad).replace(12, 2, QStringLiteral("41")), true, "B",
         false},
        {"length below header and CRC",
         binaryForm(vxsim::frame("GADx01", {})).replace(12, 16, "3030303030303130"), true, "B",
         false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(frameCrcPasses(c.buffer, c.isGad, QString::fromLatin1(c.mode)), c.passes)
            << c.name;
    EXPECT_EQ(crcFailureLine(true, 2), "CRC failure # 2 of 2");
    EXPECT_EQ(crcFailureLine(false, 3), "Summary CRC failure # 3 of 3");
}

namespace {

// Feeds the reply in the pieces that end at the given offsets (and the rest); the state
// at the end and the characters in when it first stopped needing more (-1: never).
std::pair<Collected, qsizetype> feedPieces(const QString &request, const QString &reply,
                                           std::vector<qsizetype> ends)
{
    ReplyCollector c(request, callerRules());
    ends.push_back(reply.size());
    qsizetype from = 0, doneAt = -1;
    Collected s = Collected::NeedMore;
    for (qsizetype end : ends) {
        s = c.feed(reply.mid(from, end - from));
        from = end;
        if (s != Collected::NeedMore && doneAt < 0)
            doneAt = end;
    }
    return {s, doneAt};
}

} // namespace

TEST(CallerCollector, EndsByTheCallersRulesHoweverTheReplyArrives)
{
    const QString gad = QStringLiteral("\r\n") + latin1(gadFrame()) + QStringLiteral("\r\n");
    const QString dqs =
        QStringLiteral("\r\n") + latin1(vxsim::frame("DQSx01", vxsim::Bytes(60, 0xCC)));
    const QString unl = QStringLiteral("554E4C78303130");
    const QString hexGad = QStringLiteral("\r\n") + hexRawCrc(gadFrame());
    struct Case {
        const char *name;
        QString request, reply;
        qsizetype endsAt; // characters in when complete; -1: never (ends by silence)
    };
    const Case cases[] = {
        // "\r\n" + 64 bytes is 66: the length plus 4 needs the closing line end.
        {"GAD binary", "GADx00", gad, 68},
        {"DQM request learns from DQS", "DQMx0000000016FF", dqs + "\r\n",
         qsizetype(dqs.size() + 2)},
        {"reply exactly its frame ends by silence", "DQMx0000000016FF", dqs.mid(2), -1},
        {"unlock is 14 characters", "UNL6194B", unl + "\r\n", 14},
        {"hex form never learns a length", "GADx00", hexGad, -1},
    };
    for (const Case &c : cases) {
        std::vector<std::vector<qsizetype>> splits{{}}; // whole
        std::vector<qsizetype> bytes;
        for (qsizetype i = 1; i < c.reply.size(); ++i) {
            bytes.push_back(i);
            splits.push_back({i}); // two pieces, split at every offset
        }
        splits.push_back(bytes); // byte by byte
        for (const auto &ends : splits) {
            const auto [s, at] = feedPieces(c.request, c.reply, ends);
            const qsizetype split = ends.empty() ? 0 : ends.front();
            if (c.endsAt < 0) {
                EXPECT_EQ(s, Collected::NeedMore) << c.name << " split " << split;
                continue;
            }
            EXPECT_EQ(s, Collected::Complete) << c.name << " split " << split;
            // Complete at the first piece that brings its length in.
            const qsizetype expected =
                ends.size() > 1 ? c.endsAt : (split >= c.endsAt ? split : c.reply.size());
            EXPECT_EQ(at, ends.empty() ? c.reply.size() : expected) << c.name << " split " << split;
        }
    }
}

TEST(CallerCollector, EventReplyCompletesAtItsFrameInBothForms)
{
    const vxsim::Bytes f = vxsim::frame("DEMx01", vxsim::Bytes(100, 0x11));
    const QString request = vxlink::callerDemRequest(12);
    const QString binary = QStringLiteral("\r\n") + latin1(f) + QStringLiteral("\r\n");
    const QString hex = QStringLiteral("\r\n") + hexRawCrc(f) + QStringLiteral("\r\n");
    for (const QString &reply : {binary, hex}) {
        for (qsizetype split = 1; split < reply.size(); ++split) {
            ReplyCollector c(request, callerRules());
            const Collected first = c.feed(reply.left(split));
            // A CR LF inside the frame does not make it complete before its length is in.
            EXPECT_EQ(first, Collected::NeedMore) << split;
            EXPECT_EQ(c.feed(reply.mid(split)), Collected::DemComplete) << split;
            EXPECT_EQ(c.demStart(), 2);
        }
    }
    // The mnemonic alone is no completion point for the caller.
    ReplyCollector mnemonicOnly(request, callerRules());
    EXPECT_EQ(mnemonicOnly.feed(QStringLiteral("\r\nDEM, no header\r\n")), Collected::NeedMore);
}

TEST(CallerDial, ResultTableInItsOrder)
{
    const QString noTone = texts::LoadResString(1314), busy = texts::LoadResString(1414);
    struct Case {
        const char *text;
        QStringList lines;
        bool failed, connected;
    };
    const Case cases[] = {
        {"\r\nNO DIALTONE\r\n", {noTone}, true, false},
        {"\r\nNO DIAL TONE\r\n", {noTone}, true, false},
        {"\r\nNO CARRIER\r\n", {"Carrier dropped"}, true, false}, // one reply, one line
        {"\r\nBUSY\r\n", {busy}, true, false},
        {"\r\nCONNECT 9600\r\n", {}, false, true},
        {"\r\nCONNECT\r\n", {}, false, true},
        {"\r\nOK\r\n", {}, false, false},
        {"\r\nNO ANSWER\r\n", {}, false, false},
        // A refused init string does not end the dial; a failure outweighs a connect.
        {"\r\nERROR\r\nATDT5551234\r\r\nCONNECT 9600\r\n", {}, false, true},
        {"\r\nCONNECT 9600\r\n\r\nNO CARRIER\r\n", {"Carrier dropped"}, true, true},
    };
    for (const Case &c : cases) {
        const DialReading r = readDialText(QString::fromLatin1(c.text));
        EXPECT_EQ(r.lines, c.lines) << c.text;
        EXPECT_EQ(r.failed, c.failed) << c.text;
        EXPECT_EQ(r.connected, c.connected) << c.text;
    }
    texts::setTableLanguage(texts::Language::German);
    EXPECT_EQ(readDialText(QStringLiteral("BUSY")).lines, QStringList{texts::LoadResString(1414)});
    EXPECT_NE(texts::LoadResString(1414), busy);
    texts::setTableLanguage(texts::Language::English);
}

TEST(CallerCommands, PhoneAndInitChecks)
{
    const std::pair<const char *, bool> phones[] = {
        {"5551234", true},     {"9,555 1234", true}, {"*70#,(555) 123-4567", true},
        {"w555p12t!@/", true}, {"", true},           {"555;ATH", false},
        {"555\r\nATZ", false}, {"555+1", false},     {"55x5", false},
    };
    for (const auto &[phone, ok] : phones)
        EXPECT_EQ(isValidPhone(QString::fromLatin1(phone)), ok) << phone;
    const std::pair<const char *, bool> inits[] = {
        {"AT", true},      {"AT&F E0 S0=0", true}, {"", true}, {"AT\r\nATDT999", false},
        {"AT\x01", false},
    };
    for (const auto &[init, ok] : inits)
        EXPECT_EQ(isValidModemInit(QString::fromLatin1(init)), ok) << init;
    EXPECT_EQ(isValidModemInit(QStringLiteral("AT\u00e9")), false);
    EXPECT_EQ(dialledNumber("9//555//1234"), "95551234");
    EXPECT_EQ(invalidCommandLine("S1", "2:00:05 PM"),
              "Invalid phone number or modem init for S1 - call not placed @ 2:00:05 PM");
}

TEST(CallerRequests, GadAndTheEventRequestWithoutCrc)
{
    EXPECT_EQ(vxlink::callerGadRequest(), "GADx00");
    EXPECT_EQ(vxlink::callerDemRequest(7), "DEMx0000000048MODEL123SN123456112233XX0000079999");
    EXPECT_EQ(vxlink::callerDemRequest(7).size(), 48);
    EXPECT_EQ(vxlink::callerDemRequest(123456).mid(38, 6), "123456");
}

TEST(CallerHex, HexToDec)
{
    const std::pair<const char *, double> cases[] = {
        {"", 0},    {"0", 0},  {"ff", 255}, {"0A", 10}, {"0028", 40}, {"FFFFFFFF", 4294967295.0},
        {"1G", 16}, {"G1", 1},
    };
    for (const auto &[text, value] : cases) {
        QString t = QString::fromLatin1(text);
        EXPECT_EQ(common::Hex_To_Dec(t), value) << text;
        EXPECT_EQ(t, t.toUpper()) << "the text is written back upper-cased";
    }
}
