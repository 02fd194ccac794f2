// Modem lines of a pseudo-terminal whose far end drives them over its line
// channel: carrier events in order with the data around them, a ring, the
// host's DTR at the far end, the messages themselves, and a terminal whose
// far end publishes nothing.

#include "PtyPair.h"
#include "platform/serial/CommPort.h"
#include "platform/serial/LineChannel.h"
#include "platform/serial/TermiosTransport.h"

#include <QCoreApplication>
#include <QStringList>

#include <functional>
#include <utility>

#include <gtest/gtest.h>

#include <poll.h>

namespace {

using serial::CommPort;
using serial::FarEndLines;
using serial::HostLines;
using serialtest::PtyPair;
using serialtest::pumpUntil;

constexpr FarEndLines NoCarrier{false, true, true, false};
constexpr FarEndLines Carrier{true, true, true, false};

TEST(LineChannelMessages, RoundTripAndRefusal)
{
    namespace lc = serial::linechannel;
    const lc::FarEndState s{{true, false, true, true}, 0x01020304u};
    const QByteArray m = lc::encodeFarEnd(s);
    EXPECT_EQ(m, QByteArray("L\x0d\x01\x02\x03\x04", 6));
    const auto back = lc::decodeFarEnd(m);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->lines, s.lines);
    EXPECT_EQ(back->position, s.position);
    EXPECT_EQ(lc::encodeHost({{true, false}, 0x0a0b0c0du}), QByteArray("H\x01\x0a\x0b\x0c\x0d", 6));
    const auto host = lc::decodeHost(QByteArray("H\x03\x00\x00\x01\x00", 6));
    ASSERT_TRUE(host);
    EXPECT_EQ(host->lines, (HostLines{true, true}));
    EXPECT_EQ(host->position, 256u);
    for (const QByteArray &bad :
         {QByteArray(), QByteArray("L\x01\x00\x00\x00", 5), QByteArray("H\x01", 2)})
        EXPECT_FALSE(lc::decodeFarEnd(bad)) << bad.toHex().toStdString();
    for (const QByteArray &bad : {QByteArray("L\x01\x00\x00\x00\x00", 6), QByteArray("H\x01", 2)})
        EXPECT_FALSE(lc::decodeHost(bad)) << bad.toHex().toStdString();
    // Positions count on modulo 2^32, so a long session keeps its order.
    EXPECT_TRUE(lc::isDue(10, 10));
    EXPECT_FALSE(lc::isDue(11, 10));
    EXPECT_TRUE(lc::isDue(0xfffffff0u, 0x1'0000'0005ull));
    EXPECT_FALSE(lc::isDue(5, 0xfffffff0u));
}

// The port and its events: "CD 1"/"CD 0" as the handler sees the carrier,
// "RING", "DSR", "CTS", and the received text.
class ModemLinesPty : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pty.ok());
        const QString device = pty.slave();
        CommPort::setDeviceResolver([device](int n) { return n == 1 ? device : QString(); });
        QObject::connect(&port, &CommPort::OnComm, [this] { note(port); });
    }
    void TearDown() override { CommPort::setDeviceResolver({}); }

    void note(CommPort &port)
    {
        switch (port.commEvent()) {
        case serial::comEvCD:
            log << QStringLiteral("CD %1").arg(int(port.cdHolding()));
            break;
        case serial::comEvRing:
            log << QStringLiteral("RING");
            break;
        case serial::comEvDSR:
            log << QStringLiteral("DSR");
            break;
        case serial::comEvCTS:
            log << QStringLiteral("CTS");
            break;
        case serial::comEvReceive: {
            const QString text = QString::fromLatin1(port.input());
            if (!log.isEmpty() && log.last().startsWith(QLatin1Char('>')))
                log.last() += text;
            else
                log << QLatin1Char('>') + text;
            break;
        }
        }
    }
    void send(const QByteArray &bytes)
    {
        ASSERT_TRUE(pty.send(bytes));
        far.noteWritten(std::size_t(bytes.size()));
    }
    bool waitFor(const QString &entry)
    {
        return pumpUntil([&] { return log.contains(entry); });
    }
    // The host's line states the far end has seen so far.
    std::vector<HostLines> hostSeen()
    {
        for (const HostLines &h : far.takeHostChanges())
            seen.push_back(h);
        return seen;
    }

    PtyPair pty;
    serial::LineChannelFarEnd far;
    CommPort port;
    QStringList log;
    std::vector<HostLines> seen;
};

TEST_F(ModemLinesPty, CarrierChangesComeInOrderWithTheDataAroundThem)
{
    ASSERT_TRUE(far.listen(pty.master(), NoCarrier));
    ASSERT_TRUE(port.setPortOpen(true));
    EXPECT_FALSE(port.cdHolding()) << "the far end's carrier is down";
    EXPECT_TRUE(port.ctsHolding());
    EXPECT_TRUE(port.dsrHolding());

    send("RING\r\n");
    ASSERT_TRUE(waitFor(QStringLiteral(">RING\r\n")));
    // Raised before the bytes that follow: reported before them.
    far.setLines(Carrier);
    send("CONNECT\r\n");
    ASSERT_TRUE(waitFor(QStringLiteral(">CONNECT\r\n")));
    // Dropped after bytes: reported after them, and the line stays usable.
    send("NO CARRIER\r\n");
    far.setLines(NoCarrier);
    ASSERT_TRUE(waitFor(QStringLiteral("CD 0")));
    send("later");
    ASSERT_TRUE(waitFor(QStringLiteral(">later")));

    EXPECT_EQ(log.join(QLatin1Char('|')).toStdString(),
              ">RING\r\n|CD 1|>CONNECT\r\nNO CARRIER\r\n|CD 0|>later");
    EXPECT_FALSE(port.cdHolding());
    EXPECT_TRUE(port.portOpen());
}

// A terminal whose next read first lets the far end act, then waits until
// what it wrote can be read: the far end acts between the port's look at the
// lines and its read of the bytes.
class FarEndActsDuringRead : public serial::TermiosTransport {
public:
    explicit FarEndActsDuringRead(std::function<void()> &act) : act_(act) {}
    serial::IoStatus read(QByteArray &into) override
    {
        if (const auto act = std::exchange(act_, {})) {
            act();
            pollfd p{readNotifyHandle(), POLLIN, 0};
            EXPECT_EQ(::poll(&p, 1, 5000), 1) << "the far end's bytes never became readable";
        }
        return TermiosTransport::read(into);
    }

private:
    std::function<void()> &act_;
};

TEST_F(ModemLinesPty, ACarrierRaisedJustBeforeBytesReadAtOnceComesBeforeThem)
{
    ASSERT_TRUE(far.listen(pty.master(), NoCarrier));
    std::function<void()> act;
    CommPort racing([&act] { return std::make_unique<FarEndActsDuringRead>(act); });
    QObject::connect(&racing, &CommPort::OnComm, [&] { note(racing); });
    ASSERT_TRUE(racing.setPortOpen(true));
    act = [this] {
        far.setLines(Carrier);
        send("CONNECT\r\n");
    };
    racing.pollNow();
    ASSERT_TRUE(waitFor(QStringLiteral(">CONNECT\r\n")));
    EXPECT_EQ(log.join(QLatin1Char('|')).toStdString(), "CD 1|>CONNECT\r\n");
}

TEST_F(ModemLinesPty, RingAndTheOtherLinesRaiseTheirEvents)
{
    ASSERT_TRUE(far.listen(pty.master(), NoCarrier));
    ASSERT_TRUE(port.setPortOpen(true));
    // A ring shorter than the port's poll is reported all the same.
    far.setLines({false, true, true, true});
    far.setLines(NoCarrier);
    ASSERT_TRUE(waitFor(QStringLiteral("RING")));
    far.setLines({false, false, false, false});
    ASSERT_TRUE(pumpUntil([&] {
        return log.contains(QStringLiteral("CTS")) && log.contains(QStringLiteral("DSR"));
    }));
    EXPECT_EQ(log.count(QStringLiteral("RING")), 1);
    EXPECT_FALSE(log.contains(QStringLiteral("CD 0"))) << "the carrier did not change";
    EXPECT_FALSE(port.ctsHolding());
    EXPECT_FALSE(port.dsrHolding());
}

TEST_F(ModemLinesPty, TheHostsDtrAndRtsReachTheFarEndAndCloseDropsThem)
{
    ASSERT_TRUE(far.listen(pty.master(), Carrier));
    ASSERT_TRUE(port.setPortOpen(true));
    EXPECT_TRUE(port.cdHolding());
    ASSERT_TRUE(pumpUntil([&] { return hostSeen().size() == 1; }));
    EXPECT_EQ(seen[0], (HostLines{true, true})) << "opening raises DTR and RTS";
    EXPECT_TRUE(port.setRts(false));
    port.setPortOpen(false);
    ASSERT_TRUE(pumpUntil([&] { return hostSeen().size() == 3; }));
    EXPECT_EQ(seen[1], (HostLines{true, false}));
    EXPECT_EQ(seen[2], (HostLines{false, false})) << "closing drops DTR";
    EXPECT_TRUE(pumpUntil([&] { return !far.hostConnected(); }));
    EXPECT_TRUE(far.drained());

    // The next open is a new host, with DTR up again.
    ASSERT_TRUE(port.setPortOpen(true));
    ASSERT_TRUE(pumpUntil([&] { return hostSeen().size() == 4; }));
    EXPECT_EQ(seen[3], (HostLines{true, true}));
}

// A port closed right after a command (a modem's "ATH" before the port's
// close): the far end takes the DTR drop in only once it has read the
// command, however late it reads.
TEST_F(ModemLinesPty, AHostsStateComesAfterTheBytesItWroteBeforeIt)
{
    serial::LineChannelFarEnd patient{std::chrono::minutes(10)};
    ASSERT_TRUE(patient.listen(pty.master(), Carrier));
    ASSERT_TRUE(port.setPortOpen(true));
    ASSERT_TRUE(pumpUntil([&] { return !patient.takeHostChanges().empty(); }));
    port.output(QByteArrayLiteral("\r\nATH\r\n"));
    port.setPortOpen(false);
    ASSERT_TRUE(pumpUntil([&] { return !patient.hostConnected(); }));
    EXPECT_TRUE(patient.takeHostChanges().empty()) << "the drop came before the command";
    EXPECT_FALSE(patient.drained());
    const QByteArray command = pty.receiveAll();
    EXPECT_EQ(command, QByteArrayLiteral("\r\nATH\r\n"));
    patient.noteRead(std::size_t(command.size()));
    EXPECT_EQ(patient.takeHostChanges(), (std::vector<HostLines>{{false, false}}));
    EXPECT_TRUE(patient.drained());
}

// A port closed and opened again (a scan, then the call): the states of the
// host that went come apart from the new host's, so a far end takes them in
// before the new host's bytes (its DTR drop before the call it writes), even
// when it reads both at once.
TEST_F(ModemLinesPty, TheStatesOfAHostThatWasReplacedComeApartFromTheNewHosts)
{
    ASSERT_TRUE(far.listen(pty.master(), Carrier));
    ASSERT_TRUE(port.setPortOpen(true));
    port.setPortOpen(false);
    ASSERT_TRUE(port.setPortOpen(true)); // connected: the host before it is taken in
    EXPECT_EQ(far.takeHostChangesOfEarlierHosts(),
              (std::vector<HostLines>{{true, true}, {false, false}}));
    ASSERT_TRUE(pumpUntil([&] { return hostSeen().size() == 1; }));
    EXPECT_EQ(seen[0], (HostLines{true, true})) << "the new host's own, taken as before";
    EXPECT_TRUE(far.takeHostChangesOfEarlierHosts().empty());
}

TEST_F(ModemLinesPty, AFarEndThatGoesIsCarrierLost)
{
    ASSERT_TRUE(far.listen(pty.master(), Carrier));
    ASSERT_TRUE(port.setPortOpen(true));
    far.stop();
    ASSERT_TRUE(waitFor(QStringLiteral("CD 0")));
    EXPECT_FALSE(port.output("X")) << "nothing more goes out once the far end has gone";
}

// An idle modem unplugged: its terminal goes with it, and the ready lines it held
// drop, each raising its event once (the carrier was down and stays so).
TEST_F(ModemLinesPty, ADeviceThatGoesWhileIdleDropsItsReadyLines)
{
    ASSERT_TRUE(far.listen(pty.master(), NoCarrier));
    ASSERT_TRUE(port.setPortOpen(true));
    far.stop();
    pty.closeMaster();
    ASSERT_TRUE(pumpUntil([&] {
        return log.contains(QStringLiteral("DSR")) && log.contains(QStringLiteral("CTS"));
    })) << log.join(QLatin1Char('|')).toStdString();
    port.pollNow();
    QCoreApplication::processEvents();
    EXPECT_EQ(log.count(QStringLiteral("DSR")), 1);
    EXPECT_EQ(log.count(QStringLiteral("CTS")), 1);
    EXPECT_FALSE(log.contains(QStringLiteral("CD 0")));
    EXPECT_FALSE(port.dsrHolding());
}

// A far end that publishes nothing keeps the rule of a device without
// lines, also when another terminal's far end does publish.
TEST_F(ModemLinesPty, ATerminalWhoseFarEndPublishesNothingKeepsTheSimpleRule)
{
    PtyPair other;
    ASSERT_TRUE(other.ok());
    serial::LineChannelFarEnd otherFar;
    ASSERT_TRUE(otherFar.listen(other.master(), NoCarrier));
    ASSERT_TRUE(port.setPortOpen(true));
    EXPECT_TRUE(port.cdHolding());
    EXPECT_FALSE(port.setDtr(false)) << "no lines to set";
    pty.closeMaster();
    ASSERT_TRUE(waitFor(QStringLiteral("CD 0")));
    EXPECT_FALSE(otherFar.hostConnected());
}

} // namespace
