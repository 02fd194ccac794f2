/*
 * Counts and adds calendar intervals and builds dates and times from loose parts. Years, quarters
 * and months are worked out on the calendar fields; the shorter steps of DateAdd, and the hour,
 * minute and second counts of DateDiff, go through wallSeconds, a plain count of seconds with no
 * time zone in it. Both functions normalise the interval letters first and end in badInterval for
 * an unknown one.
 */
#include "platform/vb/Dates.h"

namespace vb {
namespace {

constexpr qint64 SecondsPerDay = 86400;

// Wall-clock seconds on a continuous count (no time zone, no daylight saving).
qint64 wallSeconds(const QDateTime &d)
{
    return d.date().toJulianDay() * SecondsPerDay + d.time().msecsSinceStartOfDay() / 1000;
}

QDateTime fromWallSeconds(qint64 s, const QDateTime &like)
{
    qint64 day = s / SecondsPerDay;
    qint64 rest = s % SecondsPerDay;
    // The remainder of a negative count is negative; borrowing a day turns -1 into 23:59:59 of the
    // day before.
    if (rest < 0) {
        rest += SecondsPerDay;
        --day;
    }
    // Copying like keeps its time zone setting; only date and time are replaced, in whole seconds.
    QDateTime out = like;
    out.setDate(QDate::fromJulianDay(day));
    out.setTime(QTime(0, 0).addSecs(int(rest)));
    return out;
}

qint64 floorDiv(qint64 a, qint64 b)
{
    // Division truncates toward zero, which would put -1 and 1 in the same minute; the step down
    // keeps units before the origin apart.
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

qint64 sundayWeek(const QDate &d)
{
    // Julian day 0 is a Monday; shifting by one makes weeks start on Sunday.
    return floorDiv(d.toJulianDay() + 1, 7);
}

QString normal(const QString &interval)
{
    return interval.trimmed().toLower();
}

[[noreturn]] void badInterval(const QString &interval)
{
    throw Error(InvalidProcedureCall, "unknown date interval: " + interval.toStdString());
}

} // namespace

qint64 DateDiff(const QString &interval, const QDateTime &a, const QDateTime &b)
{
    const QString i = normal(interval);
    const QDate da = a.date();
    const QDate db = b.date();
    // Boundaries count, not elapsed time: December 31 to January 1 is one year, and 10:59 to 11:00
    // is one hour.
    if (i == QLatin1String("yyyy"))
        return db.year() - da.year();
    if (i == QLatin1String("q"))
        return (db.year() * 4 + (db.month() - 1) / 3) - (da.year() * 4 + (da.month() - 1) / 3);
    if (i == QLatin1String("m"))
        return (db.year() * 12 + db.month()) - (da.year() * 12 + da.month());
    if (i == QLatin1String("d") || i == QLatin1String("y"))
        return da.daysTo(db);
    // Unlike "ww", this counts full spans of 7 days, truncated toward zero: 13 days give 1.
    if (i == QLatin1String("w"))
        return da.daysTo(db) / 7;
    if (i == QLatin1String("ww"))
        return sundayWeek(db) - sundayWeek(da);
    const qint64 sa = wallSeconds(a);
    const qint64 sb = wallSeconds(b);
    if (i == QLatin1String("h"))
        return floorDiv(sb, 3600) - floorDiv(sa, 3600);
    if (i == QLatin1String("n"))
        return floorDiv(sb, 60) - floorDiv(sa, 60);
    if (i == QLatin1String("s"))
        return sb - sa;
    badInterval(interval);
}

QDateTime DateAdd(const QString &interval, qint64 number, const QDateTime &date)
{
    const QString i = normal(interval);
    QDateTime out = date;
    if (i == QLatin1String("yyyy")) {
        out.setDate(date.date().addYears(int(number)));
        return out;
    }
    if (i == QLatin1String("q") || i == QLatin1String("m")) {
        out.setDate(date.date().addMonths(int(number * (i == QLatin1String("q") ? 3 : 1))));
        return out;
    }
    qint64 seconds = 0;
    // "w" adds single days here, although DateDiff counts spans of 7 days for it.
    if (i == QLatin1String("d") || i == QLatin1String("y") || i == QLatin1String("w"))
        seconds = number * SecondsPerDay;
    else if (i == QLatin1String("ww"))
        seconds = number * 7 * SecondsPerDay;
    else if (i == QLatin1String("h"))
        seconds = number * 3600;
    else if (i == QLatin1String("n"))
        seconds = number * 60;
    else if (i == QLatin1String("s"))
        seconds = number;
    else
        badInterval(interval);
    return fromWallSeconds(wallSeconds(date) + seconds, date);
}

QDate DateSerial(int year, int month, int day)
{
    if (year >= 0 && year < 30)
        year += 2000;
    else if (year >= 30 && year < 100)
        year += 1900;
    const int m0 = month - 1;
    // Rounds the year shift down for months below 1: month 0 has m0 = -1, shifts by -1 and becomes
    // December of the year before.
    const int yearShift = m0 >= 0 ? m0 / 12 : -((11 - m0) / 12);
    const int m = m0 - yearShift * 12 + 1;
    // Starting from the 1st lets any day roll over; day 0 is the last day of the previous month.
    return QDate(year + yearShift, m, 1).addDays(day - 1);
}

QTime TimeSerial(int hour, int minute, int second)
{
    // The sum is 64-bit so that large parts cannot overflow; whole days are then dropped, so hour
    // 25 gives 01:00 and minute -1 gives 23:59.
    qint64 s = qint64(hour) * 3600 + qint64(minute) * 60 + second;
    s %= SecondsPerDay;
    if (s < 0)
        s += SecondsPerDay;
    return QTime(0, 0).addSecs(int(s));
}

} // namespace vb
