// The port over real devices: the settings text, devices refused, exclusive
// open, the far end hanging up, and a write to a device nobody reads.

#include "PtyPair.h"
#include "platform/clock/Clock.h"
#include "platform/serial/CommPort.h"
#include "platform/serial/TermiosTransport.h"

#include <QFile>
#include <QList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using serial::CommPort;
using serialtest::PtyPair;
using serialtest::pumpUntil;

// Checks the settings parser on its own and then CommPort over a pseudo-terminal, where the test
// plays the far end. The parser is driven by a table of texts whose number fields matter only for
// accepted ones. In the device tests the resolver maps port 1 to the slave side, and bytes sent or
// received on the master side are compared with what the port reports. Since data and hang-ups
// arrive with a delay, the tests pump the event loop until a condition holds, and two of them run
// the far end on a thread.
struct SettingsCase {
    const char *text;
    bool ok;
    int speed = 0;
    char parity = 0;
    int dataBits = 0;
    int stopBits = 0;
};

TEST(SerialSettings, TextsAreReadOrRefused)
{
    // The accepted rows also show that a lower-case parity is stored in upper case and that spaces
    // around the fields are ignored.
    const SettingsCase cases[] = {
        {"38400,N,8,1", true, 38400, 'N', 8, 1},
        {"9600,e,7,2", true, 9600, 'E', 7, 2},
        {" 115200 , O , 5 , 1 ", true, 115200, 'O', 5, 1},
        {"110,N,6,2", true, 110, 'N', 6, 2},
        {"", false},
        {"38400,N,8", false},
        {"38400,N,8,1,1", false},
        {"12345,N,8,1", false}, // no such speed
        {"38400.0,N,8,1", false},
        {"-9600,N,8,1", false},
        {"38400,X,8,1", false},
        {"38400,NN,8,1", false},
        {"38400,N,4,1", false},
        {"38400,N,9,1", false},
        {"38400,N,8,0", false},
        {"38400,N,8,1.5", false},
        {"abc,N,8,1", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        serial::LineSettings s;
        // No accepted text yields -1, so a refused one that wrote a speed before failing would be
        // noticed.
        s.speed = -1;
        ASSERT_EQ(serial::parseSettings(QString::fromLatin1(c.text), s), c.ok);
        if (!c.ok) {
            EXPECT_EQ(s.speed, -1) << "a refused text leaves the settings alone";
            continue;
        }
        EXPECT_EQ(s.speed, c.speed);
        EXPECT_EQ(s.parity, c.parity);
        EXPECT_EQ(s.dataBits, c.dataBits);
        EXPECT_EQ(s.stopBits, c.stopBits);
    }
}

TEST(SerialSettings, PortKeepsItsSettingsOnABadText)
{
    CommPort port;
    ASSERT_TRUE(port.setSettings(QStringLiteral("38400,N,8,1")));
    // The text lacks its stop bits. settings() must go on returning the last accepted text, not a
    // mixture of the two.
    EXPECT_FALSE(port.setSettings(QStringLiteral("38400,N,8")));
    EXPECT_EQ(port.lastError(), serial::comInvalidProperty);
    EXPECT_EQ(port.settings(), QStringLiteral("38400,N,8,1"));
}

// A failed assertion in SetUp keeps the test body from running without a pseudo-terminal. The
// device path is captured by value because the resolver outlives SetUp, and TearDown clears the
// shared resolver.
class SerialPty : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pty.ok());
        const QString device = pty.slave();
        CommPort::setDeviceResolver([device](int n) { return n == 1 ? device : QString(); });
    }
    void TearDown() override { CommPort::setDeviceResolver({}); }

    PtyPair pty;
};

TEST_F(SerialPty, DevicesThatAreNoTerminalAreRefused)
{
    QTemporaryDir dir;
    const QString plain = dir.filePath(QStringLiteral("plain.bin"));
    QFile f(plain);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // A regular file, a character device that is no terminal and a missing path all end in the
    // same error.
    for (const QString &device :
         {plain, QStringLiteral("/dev/null"), dir.filePath(QStringLiteral("missing"))}) {
        SCOPED_TRACE(device.toStdString());
        // Replaces the fixture's resolver before the port is opened, so any port number leads to
        // the device under test.
        CommPort::setDeviceResolver([device](int) { return device; });
        CommPort port;
        EXPECT_FALSE(port.setPortOpen(true));
        EXPECT_EQ(port.lastError(), serial::comPortInvalid);
        EXPECT_FALSE(port.portOpen());
        EXPECT_FALSE(port.cdHolding());
    }
}

TEST_F(SerialPty, PortIsExclusive)
{
    // Both ports keep their default number and so resolve to the same device.
    CommPort first, second;
    ASSERT_TRUE(first.setPortOpen(true)) << first.lastErrorText().toStdString();
    // Opening a port twice gives the same error as opening one that another CommPort holds.
    EXPECT_FALSE(first.setPortOpen(true));
    EXPECT_EQ(first.lastError(), serial::comPortAlreadyOpen);
    EXPECT_TRUE(first.portOpen()) << "a refused second open leaves the port open";

    EXPECT_FALSE(second.setPortOpen(true));
    EXPECT_EQ(second.lastError(), serial::comPortAlreadyOpen);

    first.setPortOpen(false);
    EXPECT_TRUE(second.setPortOpen(true)) << "closing frees the device";
}

TEST_F(SerialPty, BytesPassBothWaysUnchanged)
{
    CommPort port;
    ASSERT_TRUE(port.setPortOpen(true));
    QByteArray all;
    // All 256 values are sent because a terminal in its usual mode would translate or act on some
    // of them, such as carriage return, Ctrl-C or XON and XOFF.
    for (int b = 0; b < 256; ++b)
        all += char(b);
    ASSERT_TRUE(port.output(all));
    QByteArray far;
    // The bytes may come in pieces, so each pass appends what is there until the count is reached.
    ASSERT_TRUE(pumpUntil([&] {
        far += pty.receiveAll();
        return far.size() >= all.size();
    }));
    EXPECT_EQ(far, all);

    ASSERT_TRUE(pty.send(all));
    QByteArray got;
    ASSERT_TRUE(pumpUntil([&] {
        // input() removes what it returns, so the pieces have to be collected here.
        got += port.input();
        return got.size() >= all.size();
    }));
    EXPECT_EQ(got, all);
    EXPECT_EQ(port.totalBytesOut(), 256u);
    EXPECT_EQ(port.totalBytesIn(), 256u);
}

TEST_F(SerialPty, FarEndHangUpIsCarrierLost)
{
    CommPort port;
    QList<int> events;
    QObject::connect(&port, &CommPort::OnComm, [&] { events.append(port.commEvent()); });
    ASSERT_TRUE(port.setPortOpen(true));
    EXPECT_TRUE(port.cdHolding())
        << "a pseudo-terminal holds the carrier while its far end is there";
    EXPECT_TRUE(port.ctsHolding());
    EXPECT_TRUE(port.dsrHolding());
    EXPECT_FALSE(port.setDtr(false)) << "a pseudo-terminal has no modem lines";

    // Closing the master side is the hang-up. No pollNow() follows, so the port must notice it
    // through the event loop.
    pty.closeMaster();
    ASSERT_TRUE(pumpUntil([&] { return events.contains(serial::comEvCD); }));
    EXPECT_FALSE(port.cdHolding());
    EXPECT_FALSE(port.ctsHolding());
    EXPECT_EQ(events.count(serial::comEvCD), 1);
    EXPECT_FALSE(events.contains(serial::comEvCTS))
        << "a device without lines reports only its carrier";
    // After the hang-up a write fails as comWriteFailed, not comPortNotOpen, because the port
    // itself is still open.
    EXPECT_FALSE(port.output("X"));
    EXPECT_EQ(port.lastError(), serial::comWriteFailed);
    EXPECT_TRUE(port.portOpen()) << "the program closes the port itself";
}

// The wait for input: at once when input is pending; on a virtual clock
// one idle step of virtual time and never real time; on a closed port the
// clock still moves, so a caller's deadline comes.
TEST_F(SerialPty, WaitingForInputTakesPendingBytesAndMovesAVirtualClockByItsStep)
{
    CommPort port;
    ASSERT_TRUE(port.setPortOpen(true));
    EXPECT_FALSE(port.waitForInput(1)) << "nothing pending";
    ASSERT_TRUE(pty.send("A"));
    // The byte may need a moment to cross the pseudo-terminal, so the short wait is repeated until
    // it succeeds.
    ASSERT_TRUE(pumpUntil([&] { return port.waitForInput(5); }));
    EXPECT_EQ(port.input(), QByteArray("A"));

    platform::clock::VirtualClock clock;
    clock.setIdleStepMs(10);
    // The virtual clock stays in force until the end of the test, covering the closed port below
    // too.
    const platform::clock::ScopedClock scoped(clock);
    const qint64 began = clock.steadyMs();
    EXPECT_FALSE(port.waitForInput(60000));
    EXPECT_EQ(clock.steadyMs() - began, 10) << "one step, whatever the caller's deadline";
    ASSERT_TRUE(pty.send("B"));
    ASSERT_TRUE(pumpUntil([&] { return port.inBufferCount() > 0; }));
    // Taken once "B" is already in the buffer, so the differences below cover the calls to
    // waitForInput alone.
    const qint64 pending = clock.steadyMs();
    EXPECT_TRUE(port.waitForInput(60000));
    EXPECT_EQ(clock.steadyMs(), pending) << "pending input takes no time";
    port.setPortOpen(false);
    EXPECT_FALSE(port.waitForInput(60000));
    // The wait with pending input added 0 ms and the one on the closed port one step of 10.
    EXPECT_EQ(clock.steadyMs() - pending, 10);
}

// On the system clock the wait ends when the far end's byte arrives.
TEST_F(SerialPty, WaitingForInputWakesWhenTheFarEndWrites)
{
    CommPort port;
    ASSERT_TRUE(port.setPortOpen(true));
    std::thread farEnd([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        pty.send("\x06");
    });
    bool arrived = false;
    // The byte comes after about 20 ms, so several waits of 5 ms run out first. The limit of 1000
    // passes ends the test at about 5 seconds if it never comes.
    for (int pass = 0; pass < 1000 && !arrived; ++pass)
        arrived = port.waitForInput(5);
    // Joined before any check, since destroying a std::thread that is still joinable ends the
    // program.
    farEnd.join();
    EXPECT_TRUE(arrived);
    EXPECT_EQ(port.input(), QByteArray("\x06"));
}

// A device nobody reads fills up; a write then waits for room and gives up
// once no byte went out for the stall limit, saying how far it got.
TEST_F(SerialPty, WriteToAFullDeviceGivesUpAfterTheStallLimit)
{
    // Being static and constexpr, the limit can be used in the lambda without a capture.
    static constexpr int StallMs = 300;
    CommPort port([] { return std::make_unique<serial::TermiosTransport>(StallMs); });
    ASSERT_TRUE(port.setPortOpen(true));
    // 1 << 20 is 1,048,576 bytes, far more than a pseudo-terminal buffers, so the write must stall
    // part of the way.
    const QByteArray big(1 << 20, 'x');
    EXPECT_FALSE(port.output(big));
    EXPECT_EQ(port.lastError(), serial::comWriteFailed);
    EXPECT_GT(port.totalBytesOut(), 0u);
    EXPECT_LT(port.totalBytesOut(), std::uint64_t(big.size()));
    // Draining the far end afterwards gives an independent count to set against the port's own.
    EXPECT_EQ(std::uint64_t(pty.receiveAll().size()), port.totalBytesOut())
        << "the count is what went out";
}

TEST_F(SerialPty, WriteToAFullDeviceCompletesWhileTheFarEndReads)
{
    // The 2000 ms limit the time without progress, not the whole write, so a slow but steady
    // reader is enough.
    CommPort port([] { return std::make_unique<serial::TermiosTransport>(2000); });
    ASSERT_TRUE(port.setPortOpen(true));
    const QByteArray big(1 << 20, 'y');
    // Both values are shared between the two threads, hence the atomics.
    std::atomic<bool> stop{false};
    std::atomic<qsizetype> read{0};
    std::thread reader([&] {
        // The stop flag lets the reader end when the write fails and the full size never arrives;
        // without it join() would hang.
        while (!stop && read < big.size()) {
            read += pty.receiveAll().size();
            usleep(1000);
        }
    });
    // An expectation, not an assertion: returning from here would skip the join and destroy a
    // running thread.
    EXPECT_TRUE(port.output(big)) << port.lastErrorText().toStdString();
    // The write is done once the device has taken the last bytes, which the reader may not have
    // fetched yet.
    pumpUntil([&] { return read >= big.size(); });
    stop = true;
    reader.join();
    EXPECT_EQ(read, big.size());
    EXPECT_EQ(port.totalBytesOut(), std::uint64_t(big.size()));
}

} // namespace
