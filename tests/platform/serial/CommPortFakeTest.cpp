// The port over a scripted transport: how statuses become the port's error
// numbers and events, without a device.

#include "FakeTransport.h"
#include "PtyPair.h"
#include "platform/serial/CommPort.h"

#include <QList>

#include <gtest/gtest.h>

namespace {

using serial::CommPort;
using serial::IoStatus;
using serialtest::FakeDevice;
using serialtest::FakeTransport;
using serialtest::pumpUntil;

// Runs a CommPort over a FakeTransport whose behaviour is scripted through one shared FakeDevice.
// A test sets statuses, lines or input on the device, calls the port or polls it, and then checks
// the error number, the byte totals or the recorded events. Events reach the list only when the
// event loop runs, so deliver() or pumpUntil() comes before the list is read.
class SerialFake : public ::testing::Test {
protected:
    // Whatever transport the port asks for is built over the same dev, so a script and its records
    // outlast closing and reopening.
    SerialFake() : port([this] { return std::make_unique<FakeTransport>(dev); })
    {
        // The resolver is shared by all ports, so the destructor clears it again for the tests
        // that follow. Port 3 maps to /dev/fake3.
        CommPort::setDeviceResolver([](int n) { return QStringLiteral("/dev/fake%1").arg(n); });
        QObject::connect(&port, &CommPort::OnComm, [this] { events.append(port.commEvent()); });
    }
    ~SerialFake() override { CommPort::setDeviceResolver({}); }

    void openPort() { ASSERT_TRUE(port.setPortOpen(true)); }
    // Events are delivered through the event loop.
    void deliver() { QCoreApplication::processEvents(); }

    // Declared before the port, so the device is still there while the port is being destroyed.
    FakeDevice dev;
    CommPort port;
    QList<int> events;
};

TEST_F(SerialFake, OpenFailuresBecomeTheirErrorNumbers)
{
    struct Case {
        IoStatus open, configure;
        int error;
    };
    const Case cases[] = {
        {IoStatus::NoDevice, IoStatus::Ok, serial::comPortInvalid},
        {IoStatus::Busy, IoStatus::Ok, serial::comPortAlreadyOpen},
        {IoStatus::Ok, IoStatus::BadSettings, serial::comInvalidProperty},
        {IoStatus::Ok, IoStatus::NoDevice, serial::comPortInvalid},
    };
    // One port goes through all the cases, so a failed open must leave it able to try again.
    for (const auto &c : cases) {
        dev.openStatus = c.open;
        dev.configureStatus = c.configure;
        EXPECT_FALSE(port.setPortOpen(true));
        EXPECT_EQ(port.lastError(), c.error);
        EXPECT_EQ(port.lastErrorText(), QStringLiteral("scripted failure"));
        EXPECT_FALSE(port.portOpen());
        // In the last two cases the open itself succeeds and only the configuration fails, so the
        // port has to close the device.
        EXPECT_FALSE(dev.isOpen) << "a device refusing its settings is closed again";
    }
}

TEST_F(SerialFake, OpensTheMappedDeviceAndWritesThrough)
{
    ASSERT_TRUE(port.setCommPort(3));
    openPort();
    EXPECT_EQ(dev.openedPath, QStringLiteral("/dev/fake3"));
    EXPECT_EQ(port.devicePath(), QStringLiteral("/dev/fake3"));
    EXPECT_FALSE(port.setCommPort(2)) << "the port number is fixed while open";

    ASSERT_TRUE(port.output("plain"));
    ASSERT_TRUE(port.outputSecret("code"));
    ASSERT_EQ(dev.writes.size(), 2);
    EXPECT_EQ(dev.writes[0].secrecy, serial::Secrecy::Plain);
    EXPECT_EQ(dev.writes[1].bytes, QByteArray("code"));
    EXPECT_EQ(dev.writes[1].secrecy, serial::Secrecy::Secret);
    // "plain" has 5 bytes and "code" has 4; secret output counts like any other.
    EXPECT_EQ(port.totalBytesOut(), 9u);

    // Setting the count to 0 becomes a purge of the output side alone.
    port.setOutBufferCount(0);
    EXPECT_EQ(dev.purges, QList<serial::PurgeWhat>{serial::PurgeWhat::Output});
    EXPECT_TRUE(port.setDtr(false));
    EXPECT_FALSE(dev.dtr);
    EXPECT_TRUE(port.setRts(true));
    EXPECT_TRUE(dev.rts);
}

TEST_F(SerialFake, AFailedWriteCountsWhatWentOut)
{
    for (IoStatus failure : {IoStatus::Timeout, IoStatus::CarrierLost}) {
        dev.writeStatus = failure;
        // The device takes 2 of the 6 bytes before it fails, and only those 2 may be counted.
        dev.writeLimit = 2;
        // The total runs on across reopening, so the second pass must compare against its own
        // start.
        const auto before = port.totalBytesOut();
        openPort();
        EXPECT_FALSE(port.outputSecret("123456"));
        EXPECT_EQ(port.lastError(), serial::comWriteFailed);
        EXPECT_EQ(port.totalBytesOut() - before, 2u);
        port.setPortOpen(false);
    }
    // The loop left the port closed, so the error is now comPortNotOpen and not comWriteFailed.
    EXPECT_FALSE(port.output("x"));
    EXPECT_EQ(port.lastError(), serial::comPortNotOpen);
}

TEST_F(SerialFake, LineChangesRaiseTheirEvents)
{
    openPort();
    dev.modemLines.cts = false;
    dev.modemLines.dsr = false;
    dev.modemLines.ri = true;
    // One poll sees all three changes and raises CTS, DSR and Ring in that order.
    port.pollNow();
    dev.modemLines.ri = false; // only the ring's start is an event
    port.pollNow();
    dev.modemLines.dcd = false;
    port.pollNow();
    // Nothing has changed since the poll before, so no second comEvCD may appear.
    port.pollNow();
    deliver();
    EXPECT_EQ(events,
              (QList<int>{serial::comEvCTS, serial::comEvDSR, serial::comEvRing, serial::comEvCD}));
    EXPECT_FALSE(port.cdHolding());
    EXPECT_FALSE(port.ctsHolding());
    EXPECT_FALSE(port.dsrHolding());
}

TEST_F(SerialFake, ADeviceWithoutLinesReportsOnlyItsCarrier)
{
    dev.modemLines = {true, true, true, false, false};
    openPort();
    // On this device a changed CTS must pass without an event.
    dev.modemLines.cts = false;
    port.pollNow();
    // The failing line status, not a changed dcd value, is what tells the port that the carrier
    // has gone.
    dev.linesStatus = IoStatus::CarrierLost;
    port.pollNow();
    deliver();
    EXPECT_EQ(events, QList<int>{serial::comEvCD});
    EXPECT_FALSE(port.cdHolding());
}

TEST_F(SerialFake, InputArrivesAndAHangUpEndsIt)
{
    openPort();
    dev.input = "abc";
    port.pollNow();
    deliver();
    EXPECT_EQ(events, QList<int>{serial::comEvReceive});
    EXPECT_EQ(port.inBufferCount(), 3);
    // These bytes arrive in the same read that reports the hang-up. input() returns them after the
    // 3 already buffered, giving "abcde".
    dev.input = "de";
    dev.readStatus = IoStatus::CarrierLost;
    EXPECT_EQ(port.input(), QByteArray("abcde")) << "bytes read before the hang-up are kept";
    deliver();
    // The device went under the port: every line it held drops.
    EXPECT_EQ(events, (QList<int>{serial::comEvReceive, serial::comEvCTS, serial::comEvDSR,
                                  serial::comEvCD, serial::comEvReceive}));
    EXPECT_FALSE(port.cdHolding());
    dev.input = "late";
    EXPECT_EQ(port.input(), QByteArray()) << "nothing is read after the hang-up";
    // 3 and 2 bytes came in before the hang-up, and "late" adds nothing.
    EXPECT_EQ(port.totalBytesIn(), 5u);
}

// A transport without a descriptor to watch is read by the port's own poll.
TEST_F(SerialFake, InputWithoutANotifierIsPolled)
{
    openPort();
    dev.input = "polled";
    // No pollNow() here: the port has to find the input by itself while the event loop runs.
    ASSERT_TRUE(pumpUntil([&] { return events.contains(serial::comEvReceive); }));
    EXPECT_EQ(port.input(), QByteArray("polled"));
}

TEST_F(SerialFake, DiscardingInputReadsTheDeviceFirst)
{
    openPort();
    dev.input = "stale";
    // No poll has run yet, so "stale" is still in the device. Emptying the port's buffer alone
    // would let it arrive later as fresh input; the total of 5 shows it was read and then dropped.
    port.setInBufferCount(0);
    EXPECT_EQ(port.inBufferCount(), 0);
    EXPECT_EQ(port.totalBytesIn(), 5u) << "dropped bytes still count";
}

} // namespace
