// The trace: what passes a port, with times from the program's clock, in
// one file created for its owner only; secret frames never reach it.

#include "FakeTransport.h"
#include "PtyPair.h"
#include "platform/clock/Clock.h"
#include "platform/serial/CommPort.h"
#include "platform/serial/TraceTransport.h"
#include "platform/settings/Settings.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using namespace serial;
using serialtest::FakeDevice;
using serialtest::FakeTransport;

// The tests run a TraceTransport over a scripted device, or a real CommPort over a
// pseudo-terminal, and then read the trace file back. Calls pass through the tracer to the device,
// so a test can compare what the device or caller got with what the file shows. A virtual clock
// makes the time stamps exact in the scripted tests. Helpers return the file as lines or as raw
// bytes, and nothing at all if it can't be opened.
QStringList traceLines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QByteArray traceText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The unlock frame: the code in clear text, as the instrument wants it.
const QByteArray UnlockCode = "7291";
// 1 + 4 + 4 + 1 = 10 bytes, the length the masked lines below must show. The code has to be
// defined first, since constants in one file are initialised in order.
const QByteArray UnlockFrame = "\x02UNLK" + UnlockCode + "\x03";

TEST(SerialTraceHex, ShowsHexAndPrintableText)
{
    // The length is passed because the text holds a zero byte, where a plain C string would end.
    // Bytes 00, 7f and ff show as dots, while the space stays a space.
    const QByteArray bytes("A\x00\x7f~ \xff", 6);
    EXPECT_EQ(traceHex(bytes.constData(), bytes.size()), QByteArray("41 00 7f 7e 20 ff  |A..~ .|"));
    EXPECT_EQ(traceHex("", 0), QByteArray("  ||"));
}

class SerialTrace : public ::testing::Test {
protected:
    SerialTrace() : clockScope(clock) {}

    // Each call stacks a new tracer and fake on the same device and path. The device is a fixture
    // member, so it outlives the transports a test holds.
    std::unique_ptr<TraceTransport> traced()
    {
        return std::make_unique<TraceTransport>(std::make_unique<FakeTransport>(dev),
                                                TraceSink::forPath(path), QStringLiteral("COM2"));
    }

    QTemporaryDir dir;
    // Members are initialised in the order declared: the path needs dir, and clockScope needs
    // clock.
    QString path = dir.filePath(QStringLiteral("port.trace"));
    platform::clock::VirtualClock clock;
    platform::clock::ScopedClock clockScope;
    FakeDevice dev;
};

TEST_F(SerialTrace, EveryByteWithItsTimeAndSecretsMasked)
{
    auto t = traced();
    ASSERT_EQ(t->open(QStringLiteral("/dev/ttyUSB0")), IoStatus::Ok);
    ASSERT_EQ(t->configure(LineSettings{38400, 'N', 8, 1}), IoStatus::Ok);
    EXPECT_EQ(t->write("AB\r", Secrecy::Plain).written, 3);
    // Only the virtual clock moves, so the later lines carry 12:00:01.500.
    clock.advanceMs(1500);
    EXPECT_EQ(t->write(UnlockFrame, Secrecy::Secret).written, UnlockFrame.size());
    // One row holds 16 bytes, so 20 bytes make a row of 16 and an indented row of 4 without a
    // time.
    dev.input = QByteArray(20, 'z');
    QByteArray got;
    EXPECT_EQ(t->read(got), IoStatus::Ok);
    EXPECT_EQ(got, QByteArray(20, 'z'));
    // The fake emptied its input on the first read, so this one succeeds with no bytes.
    EXPECT_EQ(t->read(got), IoStatus::Ok) << "an empty read leaves no line";
    dev.readStatus = IoStatus::CarrierLost;
    t->read(got);
    t->close();

    EXPECT_EQ(dev.writes.at(1).bytes, UnlockFrame) << "the device gets the secret unchanged";
    const QStringList expected = {
        QStringLiteral("2024-01-01 12:00:00.000 COM2 - open /dev/ttyUSB0: ok"),
        QStringLiteral("2024-01-01 12:00:00.000 COM2 - settings 38400,N,8,1: ok"),
        QStringLiteral("2024-01-01 12:00:00.000 COM2 > 3 bytes  41 42 0d  |AB.|"),
        QStringLiteral("2024-01-01 12:00:01.500 COM2 > <masked 10 bytes>"),
        QStringLiteral("2024-01-01 12:00:01.500 COM2 < 20 bytes  "
                       "7a 7a 7a 7a 7a 7a 7a 7a 7a 7a 7a 7a 7a 7a 7a 7a  |zzzzzzzzzzzzzzzz|"),
        QStringLiteral("    7a 7a 7a 7a  |zzzz|"),
        QStringLiteral("2024-01-01 12:00:01.500 COM2 - read: carrier lost (scripted failure)"),
        QStringLiteral("2024-01-01 12:00:01.500 COM2 - close"),
    };
    EXPECT_EQ(traceLines(path), expected);
}

TEST_F(SerialTrace, ASecretReplyShowsOnlyItsLength)
{
    auto t = traced();
    ASSERT_EQ(t->open(QStringLiteral("/dev/ttyUSB0")), IoStatus::Ok);
    QByteArray got;
    // read() takes no secrecy argument, so the mode is set beforehand and holds until it is
    // changed.
    t->setReadSecrecy(Secrecy::Secret);
    dev.input = QByteArray("4321");
    EXPECT_EQ(t->read(got), IoStatus::Ok);
    EXPECT_EQ(got, QByteArray("4321")) << "the caller gets the bytes unchanged";
    t->setReadSecrecy(Secrecy::Plain);
    dev.input = QByteArray("ok");
    // got still holds the secret reply and the new bytes are appended to it; the trace line must
    // show just the two that were added.
    t->read(got);
    const QStringList lines = traceLines(path);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[1], QStringLiteral("2024-01-01 12:00:00.000 COM2 < <masked 4 bytes>"));
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral("6f 6b  |ok|")));
}

TEST_F(SerialTrace, FailuresAndLineChangesAreTracedOnce)
{
    auto t = traced();
    t->open(QStringLiteral("/dev/x"));
    ModemLines lines;
    // Three looks at the lines give two trace lines: the first state and the change of DCD. The
    // repeat in between adds nothing.
    t->lines(lines, 0);
    t->lines(lines, 0);
    dev.modemLines.dcd = false;
    t->lines(lines, 0);
    dev.writeStatus = IoStatus::Timeout;
    // The fake accepts one byte of two and reports a timeout, which gives one line for the byte
    // sent and one for the failure with the size asked for. With the open and two line states that
    // makes five.
    dev.writeLimit = 1;
    t->write("PQ", Secrecy::Plain);
    const QStringList got = traceLines(path);
    ASSERT_EQ(got.size(), 5);
    EXPECT_TRUE(got[1].endsWith(QStringLiteral("- lines: DCD 1 CTS 1 DSR 1 RI 0")))
        << got[1].toStdString();
    EXPECT_TRUE(got[2].endsWith(QStringLiteral("- lines: DCD 0 CTS 1 DSR 1 RI 0")))
        << got[2].toStdString();
    EXPECT_TRUE(got[3].endsWith(QStringLiteral("> 1 bytes  50  |P|"))) << "only what went out";
    EXPECT_TRUE(got[4].endsWith(QStringLiteral("- write of 2 bytes: timeout (scripted failure)")));
}

TEST_F(SerialTrace, PortsOfOneProcessShareOneFile)
{
    auto a = traced();
    auto b = traced();
    a->write("1", Secrecy::Plain);
    b->write("2", Secrecy::Plain);
    // Destroying one transport must neither close the file for the other nor lose what is already
    // in it. No port was opened or closed here, so the three lines are the three writes.
    a.reset();
    b->write("3", Secrecy::Plain);
    EXPECT_EQ(traceLines(path).size(), 3);
}

// The setting names the file; the programs trace every port they open.
TEST(SerialTraceSetting, APortTracesToTheNamedFileAndKeepsTheCodeOut)
{
    serialtest::PtyPair pty;
    ASSERT_TRUE(pty.ok());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("link.trace"));
    ASSERT_TRUE(platform::settings::SaveSetting(QStringLiteral("Quillon"), QStringLiteral("Ports"),
                                                QStringLiteral("Trace"), path));
    const QString device = pty.slave();
    // The resolver is shared by all ports and answers any number with the pseudo-terminal; it is
    // cleared again below.
    CommPort::setDeviceResolver([device](int) { return device; });

    CommPort port;
    ASSERT_TRUE(port.setPortOpen(true)) << port.lastErrorText().toStdString();
    ASSERT_TRUE(port.outputSecret(UnlockFrame));
    ASSERT_TRUE(port.output("HELLO"));
    EXPECT_EQ(pty.receiveAll(), UnlockFrame + "HELLO") << "the device gets the code";
    ASSERT_TRUE(pty.send("OK"));
    QByteArray got;
    // The bytes may arrive in more than one piece, so they are collected until both are there.
    ASSERT_TRUE(serialtest::pumpUntil([&] {
        got += port.input();
        return got.size() >= 2;
    }));
    port.setPortOpen(false);
    CommPort::setDeviceResolver({});

    struct stat st {};
    ASSERT_EQ(stat(path.toLocal8Bit().constData(), &st), 0);
    // The mask drops the file type bits and leaves the permissions: read and write for the owner,
    // nothing for others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const QByteArray text = traceText(path);
    EXPECT_TRUE(text.contains("COM1 > <masked 10 bytes>")) << text.toStdString();
    EXPECT_TRUE(text.contains("COM1 > 5 bytes  48 45 4c 4c 4f  |HELLO|"));
    EXPECT_TRUE(text.contains("COM1 < 2 bytes  4f 4b  |OK|"));
    // An empty trace would pass this too; the checks above rule that out by finding the lines that
    // must be there.
    EXPECT_FALSE(text.contains(UnlockCode));
    // Four hex pairs and three spaces are 11 characters. The cut drops the text column, which
    // would keep the search from matching the code inside a longer row.
    EXPECT_FALSE(text.contains(traceHex(UnlockCode.constData(), UnlockCode.size()).left(11)))
        << "nor the code's hex";
}

} // namespace
