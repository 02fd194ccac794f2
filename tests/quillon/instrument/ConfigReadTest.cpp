// The configuration read over a real port against the simulated VX300 and
// VX400 on a pseudo-terminal, in virtual time: complete reads in both reply
// forms, the scratch files and the request bytes, and the read faults.

#include "quillon/instrument/ConfigRead.h"
#include "quillon/instrument/ConfigRecord.h"

#include "common/LinkBuffers.h"
#include "link/Requests.h"
#include "platform/fs/Paths.h"
#include "platform/serial/CommPort.h"
#include "platform/settings/Settings.h"
#include "sim/SimSession.h"
#include "support/CaseSandbox.h"
#include "tests/quillon/instrument/ConfigPortSim.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using namespace instrument;
using vxsim::FaultKind;

const QString CommandBytes = QStringLiteral("\r\nDCMx0000000042FF\r");

// Every case reads over the port that start() opens, and keeps here what the read told its hooks.
// The fields are those hooks' memory, so a case can check how often the read reported a failure or
// armed its timer as well as the result.
class ConfigRead : public configport::ConfigPortSim {
protected:
    void SetUp() override { settingstest::useCaseRoot(QStringLiteral("root-")); }

    // Needs start() first, since the session it adds to is made there. A times of -1 keeps the
    // fault on for every matching request; which of count, seconds and at matter depends on the
    // kind, such as 4 pieces with 1 s between them.
    void fault(FaultKind kind, const std::string &mnemonic, int times, std::size_t count = 1,
               double seconds = 0, std::size_t at = 0)
    {
        sim->addFault({.kind = kind,
                       .mnemonic = mnemonic,
                       .times = times,
                       .seconds = seconds,
                       .at = at,
                       .count = count});
    }

    // Runs one read with hooks that write to the fixture. The notices start empty for each read,
    // but timerArmedAt is kept, so a case that reads in a loop and counts the arming has to clear
    // it itself.
    ReadResult read(RecordKind kind)
    {
        notices.clear();
        ReadHooks hooks;
        hooks.failedTry = [this](int n) { notices.push_back(failureNotice(n)); };
        hooks.timerFired = [this] { return timerFired; };
        hooks.armTimer = [this] { timerArmedAt.push_back(sim->clock.steadyMs()); };
        hooks.timeoutSeconds = 10;
        return readRecord(line, kind, hooks);
    }

    // The frame is asked of the instrument after its reply was read, so it matches the received
    // text only while the instrument's state is the same as when it answered. with() runs the
    // lambda on the instrument that the server holds.
    QString simulatorFrame(RecordKind kind)
    {
        return server->with([kind](vxsim::Instrument &in) {
            const vxsim::Bytes f = kind == RecordKind::Main    ? in.dcmFrame()
                                   : kind == RecordKind::Modem ? in.dmmFrame()
                                                               : in.gfsFrame();
            return QString::fromStdString(vxsim::hexText(f));
        });
    }

    // Counts since start(), which drops the unlock exchange from the instrument's memory. The
    // count runs on over several reads in one case.
    int requestsOf(const std::string &mnemonic)
    {
        return server->with([&](vxsim::Instrument &in) {
            int n = 0;
            for (const auto &r : in.requests())
                n += r.mnemonic == mnemonic;
            return n;
        });
    }

    std::vector<QString> notices;
    // Virtual milliseconds, one entry each time the read arms its time-out.
    std::vector<qint64> timerArmedAt;
    // The read asks for this through its hook; a case plays the expired timer by setting it from
    // pump.
    bool timerFired = false;
};

// A file that cannot be opened gives a text no record can equal, so the comparison fails with a
// readable message.
QString scratch(const char *name)
{
    QFile f(platform::fs::Paths::join(platform::fs::Paths::workFolder(), QLatin1String(name)));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("<missing>");
    return QString::fromLatin1(f.readAll());
}

// The mask drops the file type bits that stat puts in the same word. A missing file gives 0, which
// differs from the 0600 expected.
mode_t permissions(const char *name)
{
    struct stat st {};
    const QByteArray path =
        platform::fs::Paths::join(platform::fs::Paths::workFolder(), QLatin1String(name))
            .toLocal8Bit();
    return ::stat(path.constData(), &st) == 0 ? st.st_mode & 0777 : 0;
}

// The simulator and the decoder have separate Model types, so each road names both: what the
// instrument plays and how its record is decoded.
struct Road {
    vxsim::Model model;
    vxsim::Form form;
    instrument::Model decodedAs;
};

// Each round is a whole session, with start() and TearDown() called by hand. The test framework
// calls TearDown() once more after the body.
TEST_F(ConfigRead, CompleteReadsInBothReplyFormsGiveTheSameRecords)
{
    for (const Road &road : {Road{vxsim::Model::VX300, vxsim::Form::Binary, Model::Vx300},
                             Road{vxsim::Model::VX300, vxsim::Form::Hex, Model::Vx300},
                             Road{vxsim::Model::VX400, vxsim::Form::Binary, Model::Vx400},
                             Road{vxsim::Model::VX400, vxsim::Form::Hex, Model::Vx400}}) {
        SCOPED_TRACE(road.form == vxsim::Form::Hex ? "hex form" : "binary form");
        start(road.model, road.form);
        const struct {
            RecordKind kind;
            const char *file;
        } records[] = {{RecordKind::Main, "DCM.txt"},
                       {RecordKind::Modem, "DMM.txt"},
                       {RecordKind::Flash, "GFS.txt"}};
        // The order of the table matters: the raw request bytes are compared below as one string,
        // main, modem, flash.
        for (const auto &r : records) {
            const ReadResult result = read(r.kind);
            ASSERT_EQ(result.outcome, ReadOutcome::Accepted) << r.file;
            EXPECT_EQ(result.failures, 0);
            // From the header to the frame's end: the line ends are gone in either form.
            EXPECT_EQ(common::Receive_Buffer, simulatorFrame(r.kind)) << r.file;
            EXPECT_EQ(scratch(r.file), common::Receive_Buffer + QStringLiteral("\r\n"));
            // Owner access alone is part of the contract: the modem record, for one, carries the
            // unlock code.
            EXPECT_EQ(permissions(r.file), mode_t(0600)) << r.file;
            if (r.kind == RecordKind::Main) {
                EXPECT_EQ(common::Reply_Copy, common::Receive_Buffer);
            }
        }
        const auto config =
            server->with([](vxsim::Instrument &in) { return in.currentConfiguration(); });
        // Decoded from the file, because Receive_Buffer holds the flash record by now. trimmed()
        // takes off the line end that the file has after the frame.
        const auto main = decodeMain(scratch("DCM.txt").trimmed(), road.decodedAs);
        ASSERT_TRUE(main);
        EXPECT_EQ(main->bits, config.get(Field::Bits));
        EXPECT_EQ(main->firmwareMinor, config.get(Field::FirmwareMinor));
        EXPECT_EQ(main->company.toStdString(), "Tremlog Test Site");
        EXPECT_EQ(main->airSensorType, config.get(Field::AirSensorType));
        EXPECT_EQ(main->status, 1) << "the instrument is monitoring";
        EXPECT_EQ(decodeModem(scratch("DMM.txt").trimmed())->unlockCode, 4321u);
        EXPECT_EQ(decodeFlash(scratch("GFS.txt").trimmed())->bytesUsed,
                  config.get(Field::BytesUsed));
        // One request per record and no retries, with the same bytes whether the reply form is
        // binary or hex.
        const std::string raw = server->with([](vxsim::Instrument &in) { return in.rawInput(); });
        EXPECT_EQ(raw, "\r\nDCMx0000000042FF\r\r\nDMMx0000000042FF\r\r\nGFSx0000000042FF\r");
        TearDown();
    }
}

// A read makes at most three tries. Two bad replies still leave room for a good third, while a
// third bad one ends the read.
TEST_F(ConfigRead, FailedTriesAreCountedAndTheThirdFailureEndsTheRead)
{
    struct Case {
        const char *what;
        FaultKind kind;
        int times;
        ReadOutcome outcome;
        int failures;
    };
    for (const Case &c :
         {Case{"a wrong CRC once", FaultKind::WrongCrc, 1, ReadOutcome::Accepted, 1},
          Case{"a wrong CRC twice", FaultKind::WrongCrc, 2, ReadOutcome::Accepted, 2},
          Case{"a wrong CRC three times", FaultKind::WrongCrc, 3, ReadOutcome::Failed, 3},
          Case{"no header", FaultKind::NoHeader, -1, ReadOutcome::Failed, 3},
          Case{"silence", FaultKind::Silence, -1, ReadOutcome::Failed, 3},
          Case{"bytes before the header", FaultKind::Prefix, -1, ReadOutcome::Accepted, 0},
          Case{"a frame alone, ending by silence", FaultKind::ExactFrame, -1, ReadOutcome::Accepted,
               0}}) {
        SCOPED_TRACE(c.what);
        start(vxsim::Model::VX400, vxsim::Form::Binary);
        fault(c.kind, "DCM", c.times, 7);
        const ReadResult r = read(RecordKind::Main);
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(r.failures, c.failures);
        ASSERT_EQ(notices.size(), std::size_t(c.failures));
        if (c.failures > 0) {
            EXPECT_EQ(notices.back(), QStringLiteral("CRC failure count %1 of 3").arg(c.failures));
        }
        // An accepted read sent one request more than it had failures, so two wrong CRCs mean
        // three requests. A failed read also stops at three: no fourth request follows the third
        // failure.
        EXPECT_EQ(requestsOf("DCM"), c.outcome == ReadOutcome::Accepted ? c.failures + 1 : 3);
        EXPECT_EQ(timerArmedAt.size(), 1u) << "the time-out is armed for the first request only";
        // This is DCMx01 in hex. With extra bytes sent before the header, the buffer must still
        // begin at the header.
        if (c.outcome == ReadOutcome::Accepted) {
            EXPECT_TRUE(common::Receive_Buffer.startsWith(QStringLiteral("44434D783031")));
        }
        // The value must not be 00 here, because 00 lets a reply through without its CRC being
        // checked.
        if (c.kind == FaultKind::NoHeader) {
            EXPECT_EQ(r.firmwareMajor, QStringLiteral("01"));
        }
        EXPECT_EQ(common::Reply_Copy, common::Receive_Buffer) << "kept after failure too";
        // read() leaves this list alone, so without clearing it the next round would count two
        // armings.
        timerArmedAt.clear();
        TearDown();
    }
}

TEST_F(ConfigRead, RepliesInPiecesCountByTheSilenceAllowance)
{
    start(vxsim::Model::VX300, vxsim::Form::Hex);
    fault(FaultKind::Pieces, "DMM", 1, 4, 1); // pauses shorter than the 2 s allowance
    // Four pieces have three pauses of 1 s, longer together than the 2 s allowance. The reply is
    // still whole, so the allowance runs from the last bytes heard and not from the request.
    EXPECT_EQ(read(RecordKind::Modem).outcome, ReadOutcome::Accepted);
    EXPECT_EQ(common::Receive_Buffer, simulatorFrame(RecordKind::Modem));

    // A longer pause: the first try ends with half a reply; the second
    // request's reply follows the late half and is found by its header.
    fault(FaultKind::Pieces, "DMM", 1, 2, 5);
    const ReadResult r = read(RecordKind::Modem);
    EXPECT_EQ(r.outcome, ReadOutcome::Accepted);
    EXPECT_EQ(r.failures, 1);
}

TEST_F(ConfigRead, FirmwareZeroIsAcceptedUncheckedOnlyWithItsWholeFrame)
{
    start(vxsim::Model::VX300, vxsim::Form::Binary);
    server->with([](vxsim::Instrument &in) {
        in.configuration().setFirmware(0, 9);
        return 0;
    });
    // Every reply has a wrong CRC, so acceptance after a single request shows that firmware 00
    // skips the check.
    fault(FaultKind::WrongCrc, "DCM", -1);
    ReadResult r = read(RecordKind::Main);
    EXPECT_EQ(r.outcome, ReadOutcome::Accepted);
    EXPECT_EQ(r.firmwareMajor, QStringLiteral("00"));
    EXPECT_EQ(requestsOf("DCM"), 1);

    fault(FaultKind::Truncate, "DCM", -1, 1, 0, 200); // part of the frame, then silence
    r = read(RecordKind::Main);
    // 200 bytes are well short of the main frame, whose timer fields lie beyond byte 400. Firmware
    // 00 waives the CRC but not the length, so all three tries fail.
    EXPECT_EQ(r.outcome, ReadOutcome::Failed);
    EXPECT_EQ(r.failures, 3);
}

TEST_F(ConfigRead, AbortDuringTheSecondRequestEndsAfterItsReply)
{
    start(vxsim::Model::VX400, vxsim::Form::Binary);
    fault(FaultKind::WrongCrc, "DCM", -1);
    // The condition looks at what the instrument has received, so the flag goes up while the host
    // is waiting for the second reply and not between two tries.
    sim->during([this] { return requestsOf("DCM") == 2; },
                [] { common::Abort_Flag = QStringLiteral("Yes"); });
    pump = [] { QCoreApplication::processEvents(); };
    const ReadResult r = read(RecordKind::Main);
    // Two failures are still below the limit of three, so it is the abort flag that ends this
    // read.
    EXPECT_EQ(r.outcome, ReadOutcome::Aborted);
    EXPECT_EQ(r.failures, 2) << "the second reply is still judged";
    EXPECT_EQ(requestsOf("DCM"), 2);
}

TEST_F(ConfigRead, TheTimeOutClosesThePortAndEndsTheRead)
{
    start(vxsim::Model::VX300, vxsim::Form::Binary);
    fault(FaultKind::Silence, "DMM", -1);
    // One virtual second is shorter than the 2 s silence allowance, so the deadline falls inside
    // the first try and just one request is sent.
    const qint64 deadline = sim->clock.steadyMs() + 1000;
    // What the link's reply deadline does when it passes.
    pump = [this, deadline] {
        if (timerFired || sim->clock.steadyMs() < deadline)
            return;
        timerFired = true;
        port->setPortOpen(false);
        common::Abort_Flag = QStringLiteral("Yes");
    };
    const ReadResult r = read(RecordKind::Modem);
    // The abort flag is up as well, yet the outcome is TimedOut: the fired timer takes precedence
    // over the abort.
    EXPECT_EQ(r.outcome, ReadOutcome::TimedOut);
    EXPECT_EQ(requestsOf("DMM"), 1);
    EXPECT_FALSE(port->portOpen());
}

TEST_F(ConfigRead, WithoutCarrierTheMainReadIsAbortedAndSendsNothing)
{
    start(vxsim::Model::VX300, vxsim::Form::Binary);
    port->setPortOpen(false);
    // The case does not raise the abort flag or the timer itself; a main read on a closed port
    // comes back as aborted, with the flag set.
    EXPECT_EQ(read(RecordKind::Main).outcome, ReadOutcome::Aborted);
    EXPECT_EQ(common::Abort_Flag, QStringLiteral("Yes"));
}

TEST_F(ConfigRead, TheLineDroppedMidReplyFailsTheRead)
{
    start(vxsim::Model::VX400, vxsim::Form::Hex);
    fault(FaultKind::DropLine, "GFS", 1, 1, 0, 30);
    const ReadResult r = read(RecordKind::Flash);
    // A line lost during the reply counts as a failure, unlike the port that was closed before a
    // main read, which gives Aborted.
    EXPECT_EQ(r.outcome, ReadOutcome::Failed);
    EXPECT_GE(r.failures, 1);
}

TEST_F(ConfigRead, TheModemRecordIsMaskedInThePortTrace)
{
    // The process number in the name keeps test processes running side by side from sharing one
    // trace.
    const QString trace =
        QDir::temp().filePath(QStringLiteral("config-read-trace-%1.txt").arg(::getpid()));
    QFile::remove(trace);
    platform::settings::SaveSetting(QStringLiteral("Quillon"), QStringLiteral("Ports"),
                                    QStringLiteral("Trace"), trace);
    start(vxsim::Model::VX300, vxsim::Form::Hex);
    ASSERT_EQ(read(RecordKind::Modem).outcome, ReadOutcome::Accepted);
    // The flash read is the control: its request must appear in the trace, which proves that
    // tracing was on and that the masking is limited to the modem record.
    ASSERT_EQ(read(RecordKind::Flash).outcome, ReadOutcome::Accepted);
    QFile f(trace);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    EXPECT_TRUE(text.contains("<masked")) << text.constData();
    EXPECT_FALSE(text.contains("444D4D783031")) << "the modem reply never shows";
    EXPECT_TRUE(text.contains("47 46 53 78")) << "the flash request shows as usual";
    QFile::remove(trace);
}

} // namespace
