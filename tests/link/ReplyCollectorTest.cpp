// The reply collector against every reply the simulated instrument gives,
// in both reply forms, whole, byte by byte and split at every offset.

#include "link/ReplyCollector.h"
#include "link/VxFrames.h"
#include "sim/Instrument.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

namespace fx = vxfile::fixture;
using vxlink::Collected;
using vxlink::ReplyCollector;

struct Case {
    const char *name;
    QString request;
    vxsim::Form form;
    bool extendedLog;
    Collected whole; // after the whole reply
};

QString text(const vxsim::Bytes &b)
{
    return QString::fromLatin1(reinterpret_cast<const char *>(b.data()), qsizetype(b.size()));
}

// The instrument's answer to `request` (one CR appended, as the exchange sends it).
QString replyTo(const Case &c)
{
    vxsim::Instrument in;
    in.config.form = c.form;
    in.config.extendedLog = c.extendedLog;
    fx::WaveformSpec w;
    w.eventNumber = 1;
    w.recordSeconds = 1;
    in.addEvent(fx::makeWaveform(w));
    const std::string unlock = c.form == vxsim::Form::Binary ? "UNL6194B\r" : "UNL6194\r";
    in.feed(reinterpret_cast<const std::uint8_t *>(unlock.data()), unlock.size());
    const QByteArray line = (c.request + QLatin1Char('\r')).toLatin1();
    QString all;
    for (const auto &r :
         in.feed(reinterpret_cast<const std::uint8_t *>(line.data()), size_t(line.size())))
        all += text(r.bytes);
    return all;
}

// Feeds the pieces until the collector answers anything but need-more:
// the answer and the characters it took.
std::pair<Collected, qsizetype> feedPieces(const QString &request,
                                           const std::vector<QString> &pieces)
{
    ReplyCollector c(request);
    Collected state = Collected::NeedMore;
    for (const QString &p : pieces) {
        state = c.feed(p);
        if (state != Collected::NeedMore)
            break;
    }
    return {state, c.text().size()};
}

std::vector<Case> cases()
{
    using F = vxsim::Form;
    const QString unlockBinary = QStringLiteral("UNL6194B"), unlockHex = QStringLiteral("UNL6194");
    const QString dqm = QString::fromLatin1(vxlink::DqmRequest),
                  dcm = QString::fromLatin1(vxlink::DcmRequest);
    const QString hlt = QString::fromLatin1(vxlink::HltRequest),
                  gmn = QString::fromLatin1(vxlink::GmnRequest);
    const QString dem = vxlink::demRequest(1);
    // Monitoring requests start with a line end, so no header of their
    // own characters gives a length: their replies end by silence.
    return {
        {"UnlockBinary", unlockBinary, F::Binary, true, Collected::Complete},
        {"UnlockHex", unlockHex, F::Hex, true, Collected::Complete},
        {"DqsBinary", dqm, F::Binary, true, Collected::Complete},
        {"DqsHex", dqm, F::Hex, true, Collected::Complete},
        {"DsmBinary", vxlink::DsmRequest, F::Binary, true, Collected::Complete},
        {"DsmHex", vxlink::DsmRequest, F::Hex, true, Collected::Complete},
        {"DcmBinary", dcm, F::Binary, true, Collected::Complete},
        {"DcmHex", dcm, F::Hex, true, Collected::Complete},
        {"VmlBinary", vxlink::VmlRequest, F::Binary, false, Collected::Complete},
        {"VmlHex", vxlink::VmlRequest, F::Hex, false, Collected::Complete},
        {"Vm5Binary", vxlink::VmlRequest, F::Binary, true, Collected::Complete},
        {"Vm5Hex", vxlink::VmlRequest, F::Hex, true, Collected::Complete},
        {"HltBinary", hlt, F::Binary, true, Collected::NeedMore},
        {"HltHex", hlt, F::Hex, true, Collected::NeedMore},
        {"GmnBinary", gmn, F::Binary, true, Collected::NeedMore},
        {"GmnHex", gmn, F::Hex, true, Collected::NeedMore},
        {"DemBinary", dem, F::Binary, true, Collected::DemComplete},
        {"DemHex", dem, F::Hex, true, Collected::DemComplete},
    };
}

TEST(ReplyCollector, AnyCutOfAReplyGivesTheSameAnswer)
{
    for (const Case &c : cases()) {
        SCOPED_TRACE(c.name);
        const QString reply = replyTo(c);
        ASSERT_FALSE(reply.isEmpty());
        const auto [whole, wholeTaken] = feedPieces(c.request, {reply});
        EXPECT_EQ(whole, c.whole);
        EXPECT_EQ(wholeTaken, reply.size());

        // Byte by byte: where the reply first counts as complete.
        std::vector<QString> bytes;
        for (QChar ch : reply)
            bytes.push_back(QString(ch));
        const auto [single, firstComplete] = feedPieces(c.request, bytes);
        if (c.whole != Collected::DemComplete) {
            EXPECT_EQ(single, c.whole);
            // A framed reply is complete exactly with its last character.
            EXPECT_EQ(firstComplete, reply.size());
        }

        for (qsizetype k = 1; k < reply.size(); ++k) {
            const auto [split, taken] = feedPieces(c.request, {reply.left(k), reply.mid(k)});
            if (c.whole == Collected::DemComplete && split == Collected::DemComplete &&
                taken == k) {
                // An event body holding CR LF ends the first piece: a completion
                // point the converter then refuses.
                EXPECT_TRUE(reply.left(k).endsWith(QLatin1String("\r\n")));
                continue;
            }
            ASSERT_EQ(split, c.whole) << "split at " << k;
            ASSERT_EQ(taken, reply.size()) << "split at " << k;
        }
    }
}

TEST(ReplyCollector, EventReplyStartsAtItsMnemonic)
{
    ReplyCollector binary(vxlink::demRequest(3));
    EXPECT_EQ(binary.feed(QStringLiteral("\r\nDEMx01")), Collected::NeedMore);
    EXPECT_EQ(binary.feed(QStringLiteral("AB\r\n")), Collected::DemComplete);
    EXPECT_EQ(binary.demStart(), 2);

    ReplyCollector hex(vxlink::demRequest(3));
    EXPECT_EQ(hex.feed(QStringLiteral("xx44454D78303141\r\n")), Collected::DemComplete);
    EXPECT_EQ(hex.demStart(), 2);
}

TEST(ReplyCollector, RulesOfTheRequest)
{
    // A DQM request's reply is read as DQS; an unlock takes 14 characters.
    EXPECT_EQ(ReplyCollector(QString::fromLatin1(vxlink::DqmRequest)).mnemonic(),
              QStringLiteral("DQS"));
    EXPECT_EQ(vxlink::replyMnemonicRequest(QStringLiteral("DQMx0000000016FF")),
              QStringLiteral("DQSx0000000016FF"));
    ReplyCollector unlock(QStringLiteral("UNL6194B"));
    EXPECT_EQ(unlock.feed(QStringLiteral("554E4C7830313")), Collected::NeedMore);
    EXPECT_EQ(unlock.feed(QStringLiteral("0")), Collected::Complete);
    // A header that says 40 wants 40 + 4 characters; the length counts once 30 are in.
    ReplyCollector halt(QStringLiteral("HLTx0000000016FF"));
    EXPECT_EQ(halt.feed(QStringLiteral("HLTx0100000040FF")), Collected::NeedMore);
    EXPECT_EQ(halt.feed(QString(27, QLatin1Char('.'))), Collected::NeedMore);
    EXPECT_EQ(halt.feed(QStringLiteral(".")), Collected::Complete);

    EXPECT_EQ(vxlink::firstReplyAllowanceSeconds(QString::fromLatin1(vxlink::GmnRequest), 2), 30);
    EXPECT_EQ(vxlink::firstReplyAllowanceSeconds(QString::fromLatin1(vxlink::HltRequest), 2), 2);
}

} // namespace
