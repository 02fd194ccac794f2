#pragma once
// The countdown to the next sweep: the period from the two period boxes, the minutes
// left since the last sweep counted in whole-minute boundaries, and the texts the
// window shows on each tick.

#include <QDateTime>
#include <QString>

namespace marrowby {

// The countdown timer's interval between ticks, and the interval of a tick wanted at once.
inline constexpr int CountdownIntervalMs = 60000;
inline constexpr int ImmediateTickMs = 1;

// The period in minutes: hours × 60 + minutes, each the number its text starts with
// (decimals allowed; 0 for a text that does not start with a number).
double periodMinutes(const QString &hoursText, const QString &minutesText);

// The minute boundaries between two moments: both cut to whole minutes, then subtracted.
qint64 elapsedMinutes(const QDateTime &from, const QDateTime &to);

// What a countdown tick decides.
struct CountdownTick {
    double minutesLeft = 0; // never below 0
    bool sweepNow = false;  // the period has run out
};
CountdownTick countdownTick(const QString &hoursText, const QString &minutesText,
                            const QDateTime &lastSweep, const QDateTime &now);

// The sweep button during the countdown: "Run File Sweep (15m)".
QString sweepButtonCaption(double minutesLeft);
// The status line after each tick: "Ready - File Locations = 3".
QString readyStatusText(int locationCount);

// The stored period settings (Marrowby/Startup) and their defaults.
inline const QString HoursIntervalKey = QStringLiteral("HoursInterval");
inline const QString MinutesIntervalKey = QStringLiteral("MinutesInterval");
inline const QString DefaultHoursInterval = QStringLiteral("0");
inline const QString DefaultMinutesInterval = QStringLiteral("15");

} // namespace marrowby
