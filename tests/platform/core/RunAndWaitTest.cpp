// Running a program and waiting for its end: its exit code, a program that outlives its
// limit (killed), one that cannot start, and limits measured in virtual time, also
// across midnight. The programs are the system's sh and sleep.
#include "CoreTestSupport.h"

#include "platform/clock/Clock.h"
#include "platform/shell/RunAndWait.h"

#include <QElapsedTimer>
#include <QProcess>

#include <gtest/gtest.h>

using namespace platform;

namespace {

const QString Sh = QStringLiteral("/bin/sh");

// Whether a process whose command line holds marker still runs.
bool stillRunning(const QString &marker)
{
    return QProcess::execute(QStringLiteral("pgrep"), {QStringLiteral("-f"), marker}) == 0;
}

TEST(RunAndWait, HandsBackTheExitCodeAndPausesBetweenPolls)
{
    coretest::ensureCoreApp();
    int pumps = 0;
    QElapsedTimer real;
    real.start();
    const shell::RunOutcome out = shell::runAndWait(
        Sh, {QStringLiteral("-c"), QStringLiteral("sleep 0.5; exit 3")}, 0, [&] { ++pumps; });
    EXPECT_TRUE(out.started);
    EXPECT_TRUE(out.exited);
    EXPECT_FALSE(out.timedOut);
    EXPECT_EQ(out.exitCode, 3);
    EXPECT_GE(real.elapsed(), 450);
    EXPECT_GE(pumps, 2) << "events run while it waits";
    EXPECT_LE(pumps, 0.5 * 1000 / shell::RunPollMs + 5)
        << "polled with a pause, not in a busy loop";
}

TEST(RunAndWait, AProgramThatCannotStartEndsTheWaitAtOnce)
{
    coretest::ensureCoreApp();
    int pumps = 0;
    const shell::RunOutcome out =
        shell::runAndWait("/nonexistent/sendpdf.bat", {}, 0, [&] { ++pumps; });
    EXPECT_FALSE(out.started);
    EXPECT_FALSE(out.exited);
    EXPECT_EQ(pumps, 0);
}

// A program that sleeps far beyond its limit, in virtual time from start. Gives the
// outcome and the virtual time it ended at.
struct LimitedRun {
    shell::RunOutcome out;
    QDateTime startedAt, endedAt;
    qint64 realMs = 0;
};

LimitedRun runPastLimit(const QDateTime &start, int limitSeconds, const QString &marker)
{
    coretest::ensureCoreApp();
    clock::VirtualClock virtualClock(start);
    clock::ScopedClock scoped(virtualClock);
    QElapsedTimer real;
    real.start();
    LimitedRun run;
    run.startedAt = virtualClock.now();
    run.out = shell::runAndWait(Sh, {QStringLiteral("-c"), QStringLiteral("sleep 60; : ") + marker},
                                limitSeconds);
    run.endedAt = virtualClock.now();
    run.realMs = real.elapsed();
    return run;
}

TEST(RunAndWait, AProgramThatOutlivesItsLimitIsKilled)
{
    const QString marker = QStringLiteral("outlives-%1").arg(QCoreApplication::applicationPid());
    const LimitedRun run = runPastLimit(QDateTime(QDate(2024, 5, 2), QTime(10, 0)), 30, marker);
    EXPECT_TRUE(run.out.started);
    EXPECT_TRUE(run.out.timedOut);
    EXPECT_FALSE(run.out.exited);
    const qint64 waited = run.startedAt.secsTo(run.endedAt);
    EXPECT_GE(waited, 30);
    EXPECT_LE(waited, 31);
    EXPECT_LT(run.realMs, 10000) << "the limit runs in virtual time";
    EXPECT_FALSE(stillRunning(marker)) << "killed at its limit";
}

TEST(RunAndWait, ALimitThatEndsAfterMidnightLastsItsFullLength)
{
    const QString marker = QStringLiteral("midnight-%1").arg(QCoreApplication::applicationPid());
    const LimitedRun run =
        runPastLimit(QDateTime(QDate(2024, 5, 2), QTime(23, 59, 50)), 20, marker);
    EXPECT_TRUE(run.out.timedOut);
    EXPECT_EQ(run.endedAt.date(), QDate(2024, 5, 3)) << "not stopped before midnight";
    EXPECT_GE(run.endedAt.time(), QTime(0, 0, 10));
    EXPECT_LT(run.endedAt.time(), QTime(0, 0, 12));
}

TEST(RunAndWait, NoLimitWaitsHoweverLongItRuns)
{
    coretest::ensureCoreApp();
    clock::VirtualClock virtualClock;
    clock::ScopedClock scoped(virtualClock);
    const QDateTime start = virtualClock.now();
    const shell::RunOutcome out =
        shell::runAndWait(Sh, {QStringLiteral("-c"), QStringLiteral("sleep 1")}, 0);
    EXPECT_TRUE(out.exited);
    EXPECT_EQ(out.exitCode, 0);
    EXPECT_GT(start.secsTo(virtualClock.now()), 5) << "virtual time far past any short limit";
}

} // namespace
