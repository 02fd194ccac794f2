// The exchange over a real port against the simulated instrument on a
// pseudo-terminal, in virtual time: the tries of every request and every
// status.

#include "link/Exchange.h"
#include "link/Requests.h"
#include "link/Unlock.h"
#include "link/VxFrames.h"

#include "common/LinkBuffers.h"
#include "platform/fs/Paths.h"
#include "platform/serial/CommPort.h"
#include "sim/HostLine.h"
#include "sim/HostSettle.h"
#include "sim/SimSession.h"
#include "support/CaseSandbox.h"

#include <QDir>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace {

namespace fx = vxfile::fixture;
using vxlink::Status;

class Exchange : public ::testing::Test, protected vxsim::HostLine {
protected:
    void SetUp() override
    {
        settingstest::useCaseRoot(QStringLiteral("root-"));
        QDir().mkpath(platform::fs::Paths::workFolder());
        sim = std::make_unique<vxsim::SimSession>();
        server = sim->server.get();
        server->with([](vxsim::Instrument &in) {
            fx::WaveformSpec w;
            w.eventNumber = 1;
            w.recordSeconds = 1;
            in.addEvent(fx::makeWaveform(w));
            return 0;
        });
        sim->hostPort = [this] { return port.get(); };
        ASSERT_TRUE(sim->start());
        ASSERT_NO_FATAL_FAILURE(openHostLine(QStringLiteral(".VXC")));
    }

    void TearDown() override
    {
        closeHostLine();
        if (sim)
            sim->stop();
    }

    void unlock() { unlockAndForget(*server, true); }

    void fault(vxsim::FaultKind kind, const std::string &mnemonic)
    {
        server->with([&](vxsim::Instrument &in) {
            vxsim::Fault f;
            f.kind = kind;
            f.mnemonic = mnemonic;
            f.times = -1;
            in.addFault(f);
            return 0;
        });
    }

    int sent(const std::string &mnemonic)
    {
        return server->with([&](vxsim::Instrument &in) {
            int n = 0;
            for (const auto &r : in.requests())
                n += r.mnemonic == mnemonic;
            return n;
        });
    }

    std::unique_ptr<vxsim::SimSession> sim;
    vxsim::PtyServer *server = nullptr;
};

struct Tries {
    const char *name;
    std::function<vxlink::Request()> request;
    std::string mnemonic;
    int tries;
};

// An instrument that never answers gets each request as often as its window tries it.
TEST_F(Exchange, SilenceIsTriedAsOftenAsEachRequestAllows)
{
    const std::vector<Tries> table = {
        {"quick summary", vxlink::quickSummaryRequest, "DQM", 3},
        {"full summary", vxlink::fullSummaryRequest, "DSM", 3},
        {"event", [] { return vxlink::eventRequest(1, QStringLiteral(".VXC")); }, "DEM", 4},
        {"clock", vxlink::clockRequest, "DCM", 3},
        {"halt", vxlink::haltRequest, "HLT", 60},
        {"start", vxlink::startRequest, "GMN", 1},
    };
    unlock();
    for (const Tries &t : table) {
        SCOPED_TRACE(t.name);
        fault(vxsim::FaultKind::Silence, t.mnemonic);
        const qint64 before = sim->clock.steadyMs();
        const vxlink::Outcome o = vxlink::exchange(line, t.request());
        EXPECT_EQ(o.status, Status::Timeout);
        EXPECT_EQ(o.tries, t.tries);
        EXPECT_EQ(sent(t.mnemonic), t.tries);
        EXPECT_TRUE(o.reply.isEmpty());
        // Each try waits out the silence allowance (the start: 30 s for its first reply).
        const qint64 allowMs = t.mnemonic == "GMN" ? 30000 : 2000;
        EXPECT_GE(sim->clock.steadyMs() - before, t.tries * allowMs);
    }
}

TEST_F(Exchange, UnlockTriesFiveTimesInEachForm)
{
    fault(vxsim::FaultKind::Silence, "UNL");
    const qint64 before = sim->clock.steadyMs();
    const vxlink::UnlockOutcome o =
        vxlink::unlockInstrument(line, QStringLiteral("6194"), vxlink::LockState::Unlocked);
    EXPECT_FALSE(o.reached);
    EXPECT_EQ(o.sent, 10);
    EXPECT_EQ(sent("UNL"), 10);
    EXPECT_GE(sim->clock.steadyMs() - before, 10 * 2000); // each waits out the silence allowance
}

TEST_F(Exchange, AcceptedRepliesComeFromTheirHeaderOn)
{
    unlock();
    const vxlink::Outcome quick = vxlink::exchange(line, vxlink::quickSummaryRequest());
    ASSERT_EQ(quick.status, Status::Ok);
    EXPECT_EQ(quick.tries, 1);
    EXPECT_TRUE(quick.reply.startsWith(QLatin1String(vxlink::DqsReply.hex)));
    EXPECT_TRUE(vxlink::parseSummary(quick.reply, QString(), QString()).has_value());
    EXPECT_EQ(common::Command_Buffer.left(3), QStringLiteral("DQS"));

    const vxlink::Outcome log = vxlink::exchange(line, vxlink::logRequest());
    ASSERT_EQ(log.status, Status::Ok);
    EXPECT_EQ(log.matched, 0); // the extended log
    EXPECT_TRUE(log.reply.startsWith(QLatin1String(vxlink::Vm5Reply.hex)));

    const vxlink::Outcome event =
        vxlink::exchange(line, vxlink::eventRequest(1, QStringLiteral(".VXC")));
    ASSERT_EQ(event.status, Status::Ok);
    EXPECT_TRUE(event.reply.startsWith(QLatin1String(vxlink::DemReply.binary)));
    EXPECT_EQ(sent("DEM"), 1);
}

TEST_F(Exchange, UnlockAnswersWhichModelItIs)
{
    server->with([](vxsim::Instrument &in) {
        in.config.model = vxsim::Model::VX400;
        return 0;
    });
    using vxlink::LockState;
    const vxlink::UnlockOutcome o =
        vxlink::unlockInstrument(line, QStringLiteral("6194"), LockState::Unlocked);
    ASSERT_TRUE(o.reached);
    EXPECT_TRUE(o.vx400); // UNLx810
    EXPECT_TRUE(o.binaryForm);
    EXPECT_EQ(o.sent, 1);
    EXPECT_TRUE(vxlink::unlockInstrument(line, QStringLiteral("6194"), LockState::Locked).reached);
    // A wrong code does not unlock.
    EXPECT_FALSE(
        vxlink::unlockInstrument(line, QStringLiteral("0000"), LockState::Unlocked).reached);
}

// The lock toggles as the unlock does: a lock reply later than the silence
// allowance leaves the instrument locked all the same, with the replies of
// both forms' commands counted in order.
TEST_F(Exchange, ALateLockReplyStillLocks)
{
    using vxlink::LockState;
    for (const double late : {2.5, 4.5}) {
        SCOPED_TRACE(late);
        ASSERT_TRUE(
            vxlink::unlockInstrument(line, QStringLiteral("6194"), LockState::Unlocked).reached);
        server->with([&](vxsim::Instrument &in) {
            in.addFault({vxsim::FaultKind::Delay, "UNL", 1, late});
            return 0;
        });
        const vxlink::UnlockOutcome o =
            vxlink::unlockInstrument(line, QStringLiteral("6194"), LockState::Locked);
        EXPECT_TRUE(o.reached);
        EXPECT_GT(o.sent, 1); // the first reply came after the silence allowance
        EXPECT_LE(o.sent, 5);
        EXPECT_FALSE(server->with([](vxsim::Instrument &in) { return in.unlocked; }));
    }
}

// A sender that reads the replies itself (as the unlock does): the reply
// still waiting from an earlier request reaches its hook before the send,
// its own reply after, and the hook's completion ends the collection.
TEST_F(Exchange, AHookHearsTheWaitingReplyBeforeItsOwn)
{
    unlock();
    const vxlink::Request clock = vxlink::clockRequest();
    const QString header = QStringLiteral("DCMx"); // the binary form's reply
    server->with([](vxsim::Instrument &in) {
        in.addFault({vxsim::FaultKind::Delay, "DCM", 1, 4.5});
        return 0;
    });
    bool done = false;
    ASSERT_EQ(vxlink::sendAndCollect(line, clock.text, done, false), vxlink::Ended::Silence);
    platform::clock::waitSeconds(3, line.pump); // the late reply arrives meanwhile

    QString heard;
    vxlink::RequestHook hook;
    hook.read = [&](const QString &input, qint64) { heard += input; };
    hook.sent = [&](qint64) { heard += QStringLiteral("|sent|"); };
    hook.complete = [&] { return heard.count(header) == 2; };
    hook.allowanceMs = [](qint64 silenceMs) { return silenceMs; };
    EXPECT_EQ(vxlink::sendAndCollect(line, clock.text, done, false, &hook),
              vxlink::Ended::Complete);
    const qsizetype sentAt = heard.indexOf(QLatin1String("|sent|"));
    const qsizetype waiting = heard.indexOf(header), own = heard.lastIndexOf(header);
    EXPECT_TRUE(waiting >= 0 && waiting < sentAt);
    EXPECT_GT(own, sentAt);
}

TEST_F(Exchange, StatusOfEachEnding)
{
    unlock();
    // A failed CRC is tried again, as often as the request allows.
    fault(vxsim::FaultKind::WrongCrc, "DQM");
    vxlink::Outcome o = vxlink::exchange(line, vxlink::quickSummaryRequest());
    EXPECT_EQ(o.status, Status::Protocol);
    EXPECT_EQ(o.tries, 3);
    fault(vxsim::FaultKind::WrongCrc, "VML");
    o = vxlink::exchange(line, vxlink::logRequest());
    EXPECT_EQ(o.status, Status::Protocol);
    EXPECT_EQ(o.tries, 3);

    // An abort ends the exchange and is not tried again; a request that
    // does not honour it goes on.
    fault(vxsim::FaultKind::Silence, "DSM");
    pump = [] { common::Abort_Flag = QStringLiteral("Yes"); };
    const qint64 before = sim->clock.steadyMs();
    o = vxlink::exchange(line, vxlink::fullSummaryRequest());
    EXPECT_EQ(o.status, Status::Cancelled);
    EXPECT_EQ(o.tries, 1);
    EXPECT_LT(sim->clock.steadyMs() - before, 2000); // not waited out
    o = vxlink::exchange(line, vxlink::fullSummaryRequest());
    EXPECT_EQ(o.tries, 0);
    EXPECT_TRUE(vxlink::unlockInstrument(line, QStringLiteral("6194"), vxlink::LockState::Unlocked)
                    .reached);
    pump = nullptr;
    common::Abort_Flag = QStringLiteral("No");

    // A dropped line ends it at once.
    fault(vxsim::FaultKind::DropLine, "DCM");
    o = vxlink::exchange(line, vxlink::clockRequest());
    EXPECT_EQ(o.status, Status::CarrierLost);
    EXPECT_EQ(o.tries, 1);
}

TEST_F(Exchange, LogShortRepliesAreAskedForAgainUntilTheReplyTimer)
{
    unlock();
    fault(vxsim::FaultKind::Silence, "VML");
    const qint64 timerEnds = sim->clock.steadyMs() + 5000;
    pump = [&] {
        if (sim->clock.steadyMs() >= timerEnds)
            common::Abort_Flag = QStringLiteral("Yes");
    };
    const vxlink::Outcome o = vxlink::exchange(line, vxlink::logRequest());
    EXPECT_EQ(o.status, Status::Cancelled);
    EXPECT_EQ(o.tries, 1);
    EXPECT_GE(sent("VML"), 2);
}

TEST_F(Exchange, ClosedPortSendsNothingAndKeepsTheLastReply)
{
    port->setPortOpen(false);
    common::Receive_Buffer = QStringLiteral("kept");
    bool done = false;
    EXPECT_EQ(vxlink::sendAndCollect(line, QStringLiteral("DCMx0000000042FF\r\n"), done, true),
              vxlink::Ended::NotOpen);
    EXPECT_EQ(common::Receive_Buffer, QStringLiteral("kept"));
    EXPECT_EQ(vxlink::exchange(line, vxlink::haltRequest()).status, Status::CarrierLost);
}

} // namespace

// A program that binds its own state to the line (as the automatic caller
// does): unlock, summary and event land in its buffers, its abort test and
// its converter decide, and the workbench's program-wide buffers stay as
// they were, even an abort flag that is set.
TEST_F(Exchange, APrivateLineLeavesTheProgramWideBuffersUntouched)
{
    QString reply, command;
    bool stop = false;
    int converted = 0;
    vxlink::Line own = line;
    own.reply = &reply;
    own.command = &command;
    own.aborted = [&stop] { return stop; };
    own.eventComplete = [&](const QString &request, qsizetype demPosition) {
        ++converted;
        EXPECT_EQ(vxlink::demRequestEventNumber(request), 1);
        EXPECT_EQ(reply.mid(demPosition - 1, 3), QStringLiteral("DEM"));
        return vxlink::EventReply::Taken;
    };
    common::Receive_Buffer = QStringLiteral("workbench reply");
    common::Command_Buffer = QStringLiteral("workbench command");
    common::Abort_Flag = QStringLiteral("Yes");

    ASSERT_TRUE(
        vxlink::unlockInstrument(own, QStringLiteral("6194"), vxlink::LockState::Unlocked).reached);
    const vxlink::Outcome quick = vxlink::exchange(own, vxlink::quickSummaryRequest());
    ASSERT_EQ(quick.status, Status::Ok);
    EXPECT_TRUE(reply.contains(QLatin1String(vxlink::DqsReply.hex)));
    EXPECT_EQ(command.left(3), QStringLiteral("DQS"));
    const vxlink::Outcome event =
        vxlink::exchange(own, vxlink::eventRequest(1, QStringLiteral(".VXC")));
    EXPECT_EQ(event.status, Status::Ok);
    EXPECT_EQ(converted, 1);

    EXPECT_EQ(common::Receive_Buffer, QStringLiteral("workbench reply"));
    EXPECT_EQ(common::Command_Buffer, QStringLiteral("workbench command"));
    EXPECT_EQ(common::Abort_Flag, QStringLiteral("Yes"));

    // The line's own abort test stops it; the program-wide flag did not.
    stop = true;
    EXPECT_EQ(vxlink::exchange(own, vxlink::clockRequest()).status, Status::Cancelled);
    common::Abort_Flag = QStringLiteral("No");
}

// The automatic caller's passes: an abort read between tries only lets the
// collection under way run to its silence; a lost line takes the next try.
TEST_F(Exchange, AbortBetweenTriesOnlyAndTriesAfterALostLine)
{
    unlock();
    fault(vxsim::FaultKind::Silence, "DCM");
    bool stop = false;
    vxlink::Line own = line;
    own.aborted = [&stop] { return stop; };
    const qint64 abortAt = sim->clock.steadyMs() + 500;
    pump = [&] { stop = stop || sim->clock.steadyMs() >= abortAt; };
    for (const bool endsCollection : {true, false}) {
        SCOPED_TRACE(endsCollection ? "abort ends the collection" : "abort between tries");
        stop = false;
        vxlink::Request r = vxlink::clockRequest();
        r.abortEndsCollection = endsCollection;
        const qint64 before = sim->clock.steadyMs();
        const vxlink::Outcome o = vxlink::exchange(own, r);
        EXPECT_EQ(o.status, Status::Cancelled);
        EXPECT_EQ(o.tries, 1);
        const qint64 took = sim->clock.steadyMs() - before;
        if (endsCollection)
            EXPECT_LT(took, 2000);
        else
            EXPECT_GE(took, 2000); // the silence allowance
    }
    pump = nullptr;
    stop = false;

    port->setPortOpen(false);
    for (const bool retry : {false, true}) {
        vxlink::Request r = vxlink::clockRequest();
        r.retryLostLine = retry;
        const vxlink::Outcome o = vxlink::exchange(own, r);
        EXPECT_EQ(o.status, Status::CarrierLost);
        EXPECT_EQ(o.tries, retry ? r.tries : 1);
    }
}
