// The countdown's rules: the period from the two boxes' texts, the minutes elapsed in
// whole-minute boundaries, the minutes left clamped at 0, and the texts it shows.
#include "marrowby/Countdown.h"

#include <gtest/gtest.h>

using namespace marrowby;

namespace {

// A box's text counts by its leading number, after any spaces, and as 0 when it has none. Hours
// may be fractional and are not capped at 24: " 3" and "10 min" give 3 * 60 + 10 = 190.
TEST(Countdown, PeriodFromTheBoxTexts)
{
    const struct {
        const char *hours, *minutes;
        double period;
    } cases[] = {
        {"0", "15", 15},  {"1", "30", 90},       {"24", "45", 1485}, {"0", "0", 0},
        {"1.5", "0", 90}, {"0", "7.5", 7.5},     {"abc", "5", 5},    {"2h", "x", 120},
        {"", "", 0},      {" 3", "10 min", 190},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(periodMinutes(c.hours, c.minutes), c.period)
            << c.hours << "/" << c.minutes;
}

// Seconds are dropped from both ends before subtracting: 12:00:59 to 12:01:00 is one second yet
// counts 1, while 59 seconds inside one minute count 0. The last case crosses midnight, so the
// date must take part.
TEST(Countdown, ElapsedMinutesCountWholeMinuteBoundaries)
{
    const QDate d(2024, 3, 1);
    const struct {
        QDateTime from, to;
        qint64 minutes;
    } cases[] = {
        {QDateTime(d, QTime(12, 0, 59)), QDateTime(d, QTime(12, 1, 0)), 1},
        {QDateTime(d, QTime(12, 0, 0)), QDateTime(d, QTime(12, 0, 59)), 0},
        {QDateTime(d, QTime(12, 0, 30)), QDateTime(d, QTime(12, 15, 29)), 15},
        {QDateTime(d, QTime(23, 59, 10)), QDateTime(d.addDays(1), QTime(0, 1, 0)), 2},
    };
    for (const auto &c : cases)
        EXPECT_EQ(elapsedMinutes(c.from, c.to), c.minutes) << c.from.toString().toStdString();
}

TEST(Countdown, MinutesLeftClampAtZeroAndThenTheSweepRuns)
{
    // Adding whole minutes keeps the 20 seconds, so exactly c.after minute boundaries are crossed.
    const QDateTime last(QDate(2024, 3, 1), QTime(8, 0, 20));
    const struct {
        const char *hours, *minutes;
        int after; // minutes after the last sweep
        double left;
        bool sweep;
    } cases[] = {
        {"0", "15", 0, 15, false}, {"0", "15", 14, 1, false},   {"0", "15", 15, 0, true},
        {"0", "15", 40, 0, true},  {"1", "30", 0, 90, false},   {"1", "30", 89, 1, false},
        {"0", "0", 0, 0, true},    {"0", "7.5", 7, 0.5, false},
    };
    // The sweep is due only once nothing is left: 7.5 - 7 leaves 0.5 and waits, 15 - 40 is held at
    // 0 and runs, and a period of 0 is due at once.
    for (const auto &c : cases) {
        const CountdownTick t =
            countdownTick(c.hours, c.minutes, last, last.addSecs(60LL * c.after));
        EXPECT_DOUBLE_EQ(t.minutesLeft, c.left) << c.hours << "/" << c.minutes << " +" << c.after;
        EXPECT_EQ(t.sweepNow, c.sweep) << c.hours << "/" << c.minutes << " +" << c.after;
    }
}

// Whole minutes print without decimals, and a fraction is kept, not rounded.
TEST(Countdown, ButtonAndStatusTexts)
{
    EXPECT_EQ(sweepButtonCaption(15), "Run File Sweep (15m)");
    EXPECT_EQ(sweepButtonCaption(0), "Run File Sweep (0m)");
    EXPECT_EQ(sweepButtonCaption(0.5), "Run File Sweep (0.5m)");
    EXPECT_EQ(readyStatusText(0), "Ready - File Locations = 0");
    EXPECT_EQ(readyStatusText(42), "Ready - File Locations = 42");
}

} // namespace
