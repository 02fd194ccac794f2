#pragma once
// The call schedule: hour keys, the call list loaded from the call database, the rules
// that move call times on, the list of calls due in the current hour, the next-call text
// and the yearly re-read. Everything here is a pure function of the list and a given
// local time; changed call times go out through a SaveCallTime so that the call
// database (CallList.h) or a test receives them.
//
// An hour key is ten digits yyyyMMddhh of the local date and hour; a record's key is its
// CallDate & CallHour. Keys compare as text. "One hour later" is an hour of elapsed time,
// a day, week or month is a calendar step of the date (a month keeps its day, clamped to
// the month's end), so a call keeps its hour across the clock changes.

#include "common/calldb/CallDb.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace dunmere {

// n with a leading zero below 10.
inline QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

using calldb::CallRecord;

QString hourKey(const QDateTime &local);
// The current hour key on the platform clock.
QString GetTimeNow();
QString recordKey(const CallRecord &record);
// True when CallDate is eight digits of a real date and CallHour two digits 00-23.
bool hasValidKey(const CallRecord &record);
// True for a valid key whose hour the local clock never shows (the spring change).
bool hourSkipped(const QString &key);

// "JAN" .. "DEC" for 1 .. 12, "" for any other number.
QString findMTH(int month);
// Creates every missing level of a drive-letter folder path ("D:\A\\B\": D:\A, D:\A\B),
// each level found without regard to letter case; empty levels are skipped and the walk
// stops quietly at the first level it cannot create. A drive that does not exist is
// never made, so a folder on it stays missing.
void MakeNewUserFolder(const QString &path);

// The first moment an hour of elapsed time after now whose hour key lies after now's (in
// the repeated autumn hour that is two hours on).
QDateTime nextHour(const QDateTime &now);

// Where a changed call time goes.
using SaveCallTime = std::function<void(const CallRecord &)>;

struct Schedule {
    std::vector<CallRecord> calls; // the loaded records in list order
    CallRecord served;             // the record being served
    QStringList due;               // serials due now, in calling order
    bool callsConfigured = false;  // the last build loaded a record
    QString lastUpdateKey;         // the hour key of the last "Start" or "NewHour" update
};

// A past (or unreadable) call time moved on: "Hourly" to nextHour(now); "Daily",
// "Weekly", "Monthly" by whole units, at least one, until the key lies after now's hour;
// any other frequency unchanged. A key that forms no date and hour counts as now's hour.
// True when the record changed.
bool moveToFuture(CallRecord &record, const QDateTime &now);
// The call time moved on from now by the frequency: "Hourly" nextHour(now) with its
// hour, "Daily" tomorrow, "Weekly" in seven days, "Monthly" in one calendar month (hour
// kept). True when the record changed.
bool advanceFromNow(CallRecord &record, const QDateTime &now);

// Moves every record whose key lies before now's hour into the future and saves it. A
// record in an hour the clock skipped since the last update waits for "NewHour".
void SetCallTimes(Schedule &s, const QDateTime &now, const SaveCallTime &save);
void SetToFuture(Schedule &s, int index, const QDateTime &now, const SaveCallTime &save);
// Ascending by key with the exchange order i < j, exchange when key(i) > key(j).
void SortCallArray(Schedule &s);

enum class UpdateMode { Start, NewHour, Remove };
// "Start": the due list is every record of now's hour in list order. "NewHour": appends
// the records of now's hour not yet due, and those whose hour the clock skipped since the
// last update. "Remove": drops the first entry. A due serial that no loaded record has
// any more is dropped.
void UpdateCallList(Schedule &s, UpdateMode mode, const QDateTime &now);
// Moves the head of the due list on from now by its frequency and saves it; nothing
// when no loaded record has that serial.
void AddFRQ(Schedule &s, const QDateTime &now, const SaveCallTime &save);

// The next-call line of the window (the call cycle writes its own while it runs).
QString Show_Next_Call(const Schedule &s);

// The re-read instant of a year: 02:00 on the first Sunday on or after 1 April.
QDateTime rereadInstant(int year);
// True when the hour key of lastReread lies before that instant's and the instant's key
// is not after now's.
bool rereadDue(const QDateTime &lastReread, const QDateTime &now);
// The clock tick's due-list update runs in minutes 0 and 1 of an hour.
bool isNewHourMinute(const QDateTime &now);
// The calendar's date as the call date box takes it: yyyyMMdd.
QString callDateText(const QDate &date);

} // namespace dunmere
