// The erase's two waits: the quiet-time collection and the first-byte wait
// over cycles, as pure rules and over a real port against the simulated
// instrument's erase answers, in virtual time.

#include "link/Waits.h"
#include "link/ReplyHeaders.h"
#include "link/VxFrames.h"

#include "common/LinkBuffers.h"
#include "link/Requests.h"
#include "platform/serial/CommPort.h"
#include "sim/HostLine.h"
#include "sim/SimSession.h"
#include "support/CaseSandbox.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using vxlink::FirstByte;

// Checks when waiting for an erase reply goes on, ends or gives up. The first two tests feed times
// by hand to the quiet-time and cycle rules; the others use the EraseWaits fixture, which opens a
// port to a simulated instrument, sets how it will answer, sends the erase and then runs the
// first-byte wait followed by the collection. Durations are read from the simulation's clock, so
// waits of minutes can be checked exactly.
TEST(QuietCollection, EndsOnlyAfterTheQuietTimeOnceStarted)
{
    vxlink::QuietCollection c(3000);
    EXPECT_FALSE(c.finished(100000)) << "nothing in yet: no end by quiet";
    c.feed(QStringLiteral("AB"), 1000);
    EXPECT_FALSE(c.finished(3999));
    // The empty read must not restart the quiet time: it still runs from 1000, so 3000 ms later,
    // at 4000, the collection is finished.
    c.feed(QString(), 3500); // an empty read is no growth
    EXPECT_TRUE(c.finished(4000));
    // Text that comes after the end opens the collection again, and the quiet time now runs from
    // 4000 to 7000.
    c.feed(QStringLiteral("CD"), 4000);
    EXPECT_FALSE(c.finished(6999));
    EXPECT_TRUE(c.finished(7000));
    EXPECT_EQ(c.text(), QStringLiteral("ABCD"));
}

TEST(CycleWait, FramesRepeatWhileTheCycleIsYoung)
{
    const vxlink::CycleWait w;
    EXPECT_TRUE(w.passAgain(2.0));
    EXPECT_TRUE(w.passAgain(4.99));
    // The limit itself is excluded: at exactly 5.0 s no further pass starts.
    EXPECT_FALSE(w.passAgain(5.0));
    EXPECT_FALSE(w.passAgain(6.0));
}

// Gives each test a running simulated instrument with an open, unlocked host line. The session
// must start before the port is opened, and tests reach the instrument's settings through the
// server's with call.
class EraseWaits : public ::testing::Test, protected vxsim::HostLine {
protected:
    void SetUp() override
    {
        settingstest::useCaseRoot(QStringLiteral("root-"));
        sim = std::make_unique<vxsim::SimSession>();
        // The port does not exist yet, so the session gets a function that looks it up when called
        // and not the pointer itself.
        sim->hostPort = [this] { return port.get(); };
        ASSERT_TRUE(sim->start());
        // A failed ASSERT inside a helper only leaves that helper; this wrapper makes SetUp stop
        // as well.
        ASSERT_NO_FATAL_FAILURE(openHostLine(QString()));
        ASSERT_NO_FATAL_FAILURE(unlockAndForget(*sim->server, true));
    }
    // GoogleTest runs this even when SetUp stopped early. The host side closes first, while the
    // instrument is still running.
    void TearDown() override
    {
        closeHostLine();
        sim->stop();
    }

    // The erase as the dialogue sends it, then the wait and the collection.
    QString erase(double seconds, vxsim::EraseAnswer answer, int pieces, int &cycles,
                  FirstByte &how)
    {
        // The answer is set before the request goes out, so the instrument already has it when the
        // erase arrives. with hands back what the function returns; the 0 is not used.
        sim->server->with([&](vxsim::Instrument &in) {
            in.config.eraseSeconds = seconds;
            in.config.eraseAnswer = answer;
            in.config.erasePieces = pieces;
            return 0;
        });
        port->output(QByteArrayLiteral("\r\nEEMx0000000016FF\r\n"));
        cycles = 0;
        // Cycles are numbered from 0, so adding 1 gives how many have begun. The count stays 0 if
        // no cycle is reported.
        how = vxlink::waitForFirstByte(line, {}, [&cycles](int cycle, int) { cycles = cycle + 1; });
        // Without a first byte there is nothing to collect, and the empty text returned says
        // nothing about the cause; callers read that from how.
        return how == FirstByte::Arrived ? vxlink::collectUntilQuiet(line, 3, 60) : QString();
    }

    std::unique_ptr<vxsim::SimSession> sim;
};

TEST_F(EraseWaits, TheConfirmationIsAwaitedAndCollectedWhole)
{
    struct Case {
        const char *what;
        double seconds;
        vxsim::EraseAnswer answer;
        int pieces;
        bool confirmed;
    };
    // The expected cycles follow from the delay: 30 s gives 30 / 6 + 1 = 6, and an answer at once
    // gives 1, each with a margin of about one cycle.
    for (const Case &c : {Case{"after 30 s", 30, vxsim::EraseAnswer::Hex, 1, true},
                          Case{"in pieces", 12, vxsim::EraseAnswer::Hex, 4, true},
                          Case{"as raw bytes", 0, vxsim::EraseAnswer::Raw, 1, true},
                          Case{"another text", 5, vxsim::EraseAnswer::Other, 1, false}}) {
        SCOPED_TRACE(c.what);
        const qint64 before = sim->clock.steadyMs();
        int cycles = 0;
        FirstByte how = FirstByte::NotOpen;
        const QString reply = erase(c.seconds, c.answer, c.pieces, cycles, how);
        ASSERT_EQ(how, FirstByte::Arrived);
        // Either reply form is recognised once hex-encoded where it is not hex text.
        const QString hex = vxlink::hexOfText(reply).contains(QLatin1String(vxlink::EemReply.hex))
                                ? vxlink::hexOfText(reply)
                                : reply;
        EXPECT_EQ(hex.contains(QLatin1String(vxlink::EemReply.hex)), c.confirmed)
            << reply.toStdString();
        // Cycles of about 6 s until the first byte is in.
        EXPECT_NEAR(cycles, c.seconds / 6 + 1, 1.01);
        // The wait may not end before the erase time has passed on the simulated clock.
        EXPECT_GE(sim->clock.steadyMs() - before, qint64(c.seconds * 1000));
    }
}

TEST_F(EraseWaits, NothingWithinFiftyCyclesAndTheAbortFlag)
{
    int cycles = 0;
    FirstByte how = FirstByte::Arrived;
    const qint64 before = sim->clock.steadyMs();
    // 1000 s lies far beyond the 50 cycles of about 6 s, so the wait runs out after roughly 300 s.
    erase(1000, vxsim::EraseAnswer::Nothing, 1, cycles, how);
    EXPECT_EQ(how, FirstByte::Exhausted);
    EXPECT_EQ(cycles, 50);
    EXPECT_NEAR(double(sim->clock.steadyMs() - before) / 1000, 300, 6);

    // The flag is set from within the wait, through the line's pump, so the wait must notice it
    // while running. It ends in the first cycle.
    line.pump = [] { common::Abort_Flag = QStringLiteral("Yes"); };
    erase(1000, vxsim::EraseAnswer::Nothing, 1, cycles, how);
    EXPECT_EQ(how, FirstByte::Aborted);
    EXPECT_EQ(cycles, 1);
}

TEST_F(EraseWaits, AfterTheEraseTheFlashFiguresReadEmpty)
{
    int cycles = 0;
    FirstByte how = FirstByte::NotOpen;
    erase(0, vxsim::EraseAnswer::Hex, 1, cycles, how);
    // Both figures are taken in one with call and returned as a pair, so they describe the same
    // moment.
    const auto flash = sim->server->with([](vxsim::Instrument &in) {
        return std::pair{in.events.size(),
                         in.currentConfiguration().get(instrument::Field::BytesUsed)};
    });
    EXPECT_EQ(flash.first, 0u);
    EXPECT_EQ(flash.second, 0u);
}

TEST_F(EraseWaits, PendingInputIsDroppedWithinItsBound)
{
    // A talking instrument: a reply in pieces keeps coming for 20 s.
    sim->server->with([](vxsim::Instrument &in) {
        vxsim::Fault f;
        f.kind = vxsim::FaultKind::Pieces;
        f.mnemonic = "GFS";
        // 40 pieces at 0.5 s apart make up the 20 s of input.
        f.count = 40;
        f.seconds = 0.5;
        in.addFault(f);
        return 0;
    });
    port->output(QByteArrayLiteral("GFSx0000000042FF\r"));
    const qint64 before = sim->clock.steadyMs();
    // The input outlasts this bound of 5 s, so the call must return with more still to come; the
    // check allows one extra second.
    vxlink::discardPendingInput(line, 5);
    EXPECT_LE(sim->clock.steadyMs() - before, 6000);
    // 30 s is longer than the rest of the reply, so this time the line falls quiet and the buffer
    // ends up empty.
    vxlink::discardPendingInput(line, 30);
    EXPECT_EQ(port->inBufferCount(), 0);
}

} // namespace
