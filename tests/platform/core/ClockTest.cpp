/*
 * Checks the time functions against a VirtualClock, whose time moves by calls instead of by real
 * waiting. ScopedClock puts such a clock in place as current(), and Now, Timer, the waits,
 * stopwatches and deadlines read it until the scope ends. The cases keep two times apart: the wall
 * clock, which set() may move, and the steady counter, by which lengths are measured.
 */
#include "platform/clock/Clock.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace platform::clock;

namespace {

TEST(CoreClock, VirtualWaitsAdvanceTimeWithoutSleeping)
{
    VirtualClock clock(QDateTime(QDate(2024, 6, 1), QTime(10, 0, 0)));
    ScopedClock scope(clock);
    int pumps = 0;
    const qint64 steadyBefore = clock.steadyMs();
    waitSeconds(30, [&] { ++pumps; });
    EXPECT_GE(clock.steadyMs() - steadyBefore, 30000);
    // A wait goes forward in idle steps and may pass its end by one of them; the + 1 lets the
    // strict comparison accept exactly that.
    EXPECT_LT(clock.steadyMs() - steadyBefore, 30000 + clock.idleStepMs() + 1);
    EXPECT_EQ(Now().time().second(), 30);
    EXPECT_GT(pumps, 100);
    // 10:00:30 is 36030 seconds after midnight.
    EXPECT_DOUBLE_EQ(Timer(), 10 * 3600 + 30.0);
    EXPECT_EQ(Date(), QDate(2024, 6, 1));
}

// A wait lasts its seconds on the steady counter, whatever the wall clock
// does meanwhile: midnight, and both daylight-saving changes of a zone that
// has them (the clock's local time is Berlin's).
TEST(CoreClock, AWaitLastsItsFullLengthAcrossMidnightAndDaylightSavingChanges)
{
    const QTimeZone berlin("Europe/Berlin");
    ASSERT_TRUE(berlin.isValid());
    // In Berlin 01:55 on 31 March 2024 plus 600 seconds is 03:05, and 02:55 on 27 October 2024
    // lies in the hour that occurs twice. A wait measured by local time could come out an hour
    // wrong there.
    const struct {
        const char *name;
        QDateTime start;
        double seconds;
    } cases[] = {
        {"midnight", QDateTime(QDate(2024, 6, 1), QTime(23, 59, 58), berlin), 5},
        {"spring forward", QDateTime(QDate(2024, 3, 31), QTime(1, 55), berlin), 600},
        {"fall back", QDateTime(QDate(2024, 10, 27), QTime(2, 55), berlin), 600},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        VirtualClock clock(c.start);
        ScopedClock scope(clock);
        const Stopwatch watch;
        waitSeconds(c.seconds);
        // The counter is compared with no start value taken off, which relies on a new
        // VirtualClock counting from 0.
        EXPECT_GE(clock.steadyMs(), qint64(c.seconds * 1000));
        EXPECT_LE(clock.steadyMs(), qint64(c.seconds * 1000) + clock.idleStepMs());
        EXPECT_EQ(watch.seconds(), clock.steadyMs() / 1000.0);
        EXPECT_LE(c.start.secsTo(Now()), qint64(c.seconds) + 1);
        // Setting the wall clock is no elapsed time.
        clock.set(c.start.addDays(-1));
        EXPECT_EQ(watch.seconds(), clock.steadyMs() / 1000.0);
    }
}

TEST(CoreClock, WaitUntilStopsEarlyOrTimesOut)
{
    VirtualClock clock;
    ScopedClock scope(clock);
    int polls = 0;
    EXPECT_TRUE(waitUntil(10, [&] { return ++polls == 5; }));
    // A true condition ends the wait at once, so no poll follows the fifth.
    EXPECT_EQ(polls, 5);
    EXPECT_LT(clock.steadyMs(), 1000);
    // The pump may move time itself, as a simulated far end would.
    const qint64 before = clock.steadyMs();
    EXPECT_FALSE(waitUntil(
        2, [] { return false; }, [&] { clock.advance(0.5); }));
    EXPECT_GE(clock.steadyMs() - before, 2000);
    // The end may fall inside a pump's 500 ms or inside an idle step, so the limit allows for one
    // of each.
    EXPECT_LE(clock.steadyMs() - before, 2000 + 500 + clock.idleStepMs());
}

TEST(CoreClock, DeadlinesUseTheCurrentClock)
{
    VirtualClock clock;
    ScopedClock scope(clock);
    const Deadline d = Deadline::afterSeconds(1.5);
    EXPECT_FALSE(d.expired());
    EXPECT_EQ(d.remainingMs(), 1500);
    // After 1499 of 1500 ms the deadline is still open; the next millisecond leaves 0 and already
    // counts as expired.
    clock.advanceMs(1499);
    EXPECT_FALSE(d.expired());
    clock.advanceMs(1);
    EXPECT_TRUE(d.expired());
    EXPECT_EQ(d.remainingMs(), 0);
    // Setting the wall clock (a clock change) does not move deadlines.
    const Deadline e = Deadline::afterMs(100);
    clock.set(clock.now().addDays(1));
    EXPECT_FALSE(e.expired());
}

// Scopes nest like a stack: the end of sb brings back a, the end of sa the clock found at the
// start. Each clock is declared before its scope and so outlives it, which keeps current() from
// pointing to a destroyed clock.
TEST(CoreClock, ScopedClocksRestoreThePreviousOne)
{
    Clock *system = &current();
    {
        VirtualClock a;
        ScopedClock sa(a);
        EXPECT_EQ(&current(), &a);
        {
            VirtualClock b;
            ScopedClock sb(b);
            EXPECT_EQ(&current(), &b);
        }
        EXPECT_EQ(&current(), &a);
    }
    EXPECT_EQ(&current(), system);
    const double t = Timer();
    EXPECT_GE(t, 0.0);
    EXPECT_LT(t, 86400.0);
    const qint64 s0 = current().steadyMs();
    EXPECT_GE(current().steadyMs(), s0);
}

} // namespace
