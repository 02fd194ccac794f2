#pragma once
// Date arithmetic with the classic interval letters: "yyyy" years, "q" quarters,
// "m" months, "y"/"d" days, "w" weeks of 7 days, "ww" calendar weeks (Sundays),
// "h" hours, "n" minutes, "s" seconds. Unknown intervals throw InvalidProcedureCall.

#include "platform/vb/Error.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

namespace vb {

// Number of interval boundaries crossed from a to b (negative when b is earlier).
qint64 DateDiff(const QString &interval, const QDateTime &a, const QDateTime &b);
// a moved on by number intervals; month steps keep the day, clamped to the month's end.
QDateTime DateAdd(const QString &interval, qint64 number, const QDateTime &date);

// Builds a date or time, rolling over out-of-range parts (month 13 is next January).
QDate DateSerial(int year, int month, int day);
QTime TimeSerial(int hour, int minute, int second);

} // namespace vb
