/*
 * Works out from the two period texts and the last sweep's time how many minutes remain and
 * whether to sweep now. It keeps no state: the caller passes both moments.
 */
#include "marrowby/Countdown.h"

#include "platform/vb/Convert.h"

#include <QTimeZone>

#include <algorithm>

namespace marrowby {
namespace {

// Keeps the time zone, so the later subtraction still compares real moments.
QDateTime wholeMinute(const QDateTime &when)
{
    const QTime t = when.time();
    return QDateTime(when.date(), QTime(t.hour(), t.minute()), when.timeZone());
}

} // namespace

double periodMinutes(const QString &hoursText, const QString &minutesText)
{
    return vb::Val(hoursText) * 60 + vb::Val(minutesText);
}

qint64 elapsedMinutes(const QDateTime &from, const QDateTime &to)
{
    // 10:00:59 to 10:01:01 counts as one minute, though two seconds apart.
    return wholeMinute(from).secsTo(wholeMinute(to)) / 60;
}

CountdownTick countdownTick(const QString &hoursText, const QString &minutesText,
                            const QDateTime &lastSweep, const QDateTime &now)
{
    const double left = std::max(0.0, periodMinutes(hoursText, minutesText) -
                                          double(elapsedMinutes(lastSweep, now)));
    // The clamp gives exactly 0, so the comparison is reliable.
    return {left, left == 0};
}

QString sweepButtonCaption(double minutesLeft)
{
    return QStringLiteral("Run File Sweep (") + vb::CStr(minutesLeft) + QStringLiteral("m)");
}

QString readyStatusText(int locationCount)
{
    return QStringLiteral("Ready - File Locations = ") + QString::number(locationCount);
}

} // namespace marrowby
