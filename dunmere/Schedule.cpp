/*
 * Works out when each call is next made and which are due this hour. Times are compared as
 * yyyyMMddHH text, whose text order is time order at full length. UpdateCallList collects the due
 * serials; AddFRQ advances the record of the first, so it has to run before UpdateMode::Remove
 * takes that serial off. SetCallTimes moves past records on but spares those in an hour the clock
 * jumped over, which lastUpdateKey helps to recognise.
 */
#include "dunmere/Schedule.h"

#include "platform/clock/Clock.h"
#include "platform/fs/Paths.h"

#include <algorithm>

namespace dunmere {
namespace {

const QString Hourly = QStringLiteral("Hourly");
const QString Daily = QStringLiteral("Daily");
const QString Weekly = QStringLiteral("Weekly");
const QString Monthly = QStringLiteral("Monthly");

bool allDigits(const QString &s)
{
    return !s.isEmpty() &&
           std::all_of(s.begin(), s.end(), [](QChar c) { return c >= '0' && c <= '9'; });
}

QString dateText(const QDate &d)
{
    return d.toString(QStringLiteral("yyyyMMdd"));
}

QDate callDate(const CallRecord &r)
{
    if (r.CallDate.size() != 8 || !allDigits(r.CallDate))
        return {};
    return QDate(r.CallDate.left(4).toInt(), r.CallDate.mid(4, 2).toInt(),
                 r.CallDate.mid(6, 2).toInt());
}

// The date k units of the frequency after base.
QDate stepped(const QDate &base, const QString &frq, int k)
{
    if (frq == Daily)
        return base.addDays(k);
    if (frq == Weekly)
        return base.addDays(7 * qint64(k));
    return base.addMonths(k);
}

// Tells whether anything changed, so that callers save only then.
bool setCallTime(CallRecord &r, const QString &date, const QString &hour)
{
    const bool changed = r.CallDate != date || r.CallHour != hour;
    r.CallDate = date;
    r.CallHour = hour;
    return changed;
}

int indexOfSerial(const Schedule &s, const QString &serial)
{
    for (int i = 0; i < int(s.calls.size()); ++i)
        if (s.calls[i].GraphSerial == serial)
            return i;
    return -1;
}

// A key that the clock skipped between the last update and now.
bool skippedSinceUpdate(const Schedule &s, const QString &key, const QString &nowKey)
{
    // With the last update at 01, now 03 and the clock put forward from 2 to 3, key 02 lies
    // strictly between and counts. Before the first update lastUpdateKey is empty and nothing
    // does.
    return !s.lastUpdateKey.isEmpty() && key > s.lastUpdateKey && key < nowKey && hourSkipped(key);
}

} // namespace

QString hourKey(const QDateTime &local)
{
    return dateText(local.date()) + twoDigits(local.time().hour());
}

QString GetTimeNow()
{
    return hourKey(platform::clock::Now());
}

QString recordKey(const CallRecord &record)
{
    return record.CallDate + record.CallHour;
}

bool hasValidKey(const CallRecord &record)
{
    return callDate(record).isValid() && record.CallHour.size() == 2 &&
           allDigits(record.CallHour) && record.CallHour.toInt() < 24;
}

bool hourSkipped(const QString &key)
{
    CallRecord r;
    r.CallDate = key.left(8);
    r.CallHour = key.mid(8);
    if (!hasValidKey(r))
        return false;
    const QDate d = callDate(r);
    const int h = r.CallHour.toInt();
    // Half past the hour is tried as local time. In a skipped hour it is either invalid or reads
    // back as another hour, such as 03:30 for 02:30, and both count as skipped.
    const QDateTime asked(d, QTime(h, 30));
    if (!asked.isValid())
        return true;
    const QDateTime shown = QDateTime::fromMSecsSinceEpoch(asked.toMSecsSinceEpoch());
    return shown.date() != d || shown.time().hour() != h;
}

QString findMTH(int month)
{
    static const char *const names[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                        "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    return month >= 1 && month <= 12 ? QString::fromLatin1(names[month - 1]) : QString();
}

void MakeNewUserFolder(const QString &path)
{
    platform::fs::Paths::resolveFolder(path, true);
}

QDateTime nextHour(const QDateTime &now)
{
    const QString key = hourKey(now);
    QDateTime t = now.addSecs(3600);
    // When the clock goes back, an hour later can show the same hour again: 02:30 is followed by
    // 02:30. Adding on until the key grows gives 03:30.
    while (hourKey(t) <= key)
        t = t.addSecs(3600);
    return t;
}

bool moveToFuture(CallRecord &record, const QDateTime &now)
{
    const QString &frq = record.CallFRQ;
    const bool known = frq == Hourly || frq == Daily || frq == Weekly || frq == Monthly;
    if (!known)
        return false;
    CallRecord before = record;
    // Without this the loop below could step an invalid date, whose empty text might never get
    // past nowKey.
    if (!hasValidKey(record))
        setCallTime(record, dateText(now.date()), twoDigits(now.time().hour()));
    if (frq == Hourly) {
        const QDateTime t = nextHour(now);
        setCallTime(record, dateText(t.date()), twoDigits(t.time().hour()));
    } else {
        const QString nowKey = hourKey(now);
        const QDate base = callDate(record);
        QDate d;
        // Each date is counted from base, not from the one before: monthly from 31 January gives
        // 28 February, then 31 March, where stepping on from February would stay at 28. k starts
        // at 1, so the date moves even if it was not past.
        for (int k = 1;; ++k) {
            d = stepped(base, frq, k);
            if (dateText(d) + record.CallHour > nowKey)
                break;
        }
        record.CallDate = dateText(d);
    }
    return before.CallDate != record.CallDate || before.CallHour != record.CallHour;
}

// Steps from today, not from the record's old date as moveToFuture does: a weekly call set for the
// 1st and advanced on the 3rd goes to the 10th, not the 8th. The hour stays except for hourly
// calls.
bool advanceFromNow(CallRecord &record, const QDateTime &now)
{
    const QString &frq = record.CallFRQ;
    if (frq == Hourly) {
        const QDateTime t = nextHour(now);
        return setCallTime(record, dateText(t.date()), twoDigits(t.time().hour()));
    }
    if (frq == Daily || frq == Weekly || frq == Monthly)
        return setCallTime(record, dateText(stepped(now.date(), frq, 1)), record.CallHour);
    return false;
}

void SetToFuture(Schedule &s, int index, const QDateTime &now, const SaveCallTime &save)
{
    CallRecord &r = s.calls[index];
    // The record is moved in memory even when save is empty.
    if (moveToFuture(r, now) && save)
        save(r);
}

void SetCallTimes(Schedule &s, const QDateTime &now, const SaveCallTime &save)
{
    const QString nowKey = hourKey(now);
    for (int i = 0; i < int(s.calls.size()); ++i) {
        const CallRecord &r = s.calls[i];
        const QString key = recordKey(r);
        const bool past = !hasValidKey(r) || key < nowKey;
        // A skipped record stays as it is so that NewHour can still make it due; once that update
        // sets lastUpdateKey to nowKey, it counts as past again.
        if (past && !skippedSinceUpdate(s, key, nowKey))
            SetToFuture(s, i, now, save);
    }
}

// Swapping records changes their indices, which due survives because it holds serials.
void SortCallArray(Schedule &s)
{
    const int n = int(s.calls.size());
    for (int i = 0; i < n - 1; ++i)
        for (int j = i + 1; j < n; ++j)
            if (recordKey(s.calls[i]) > recordKey(s.calls[j]))
                std::swap(s.calls[i], s.calls[j]);
}

void UpdateCallList(Schedule &s, UpdateMode mode, const QDateTime &now)
{
    const QString nowKey = hourKey(now);
    switch (mode) {
    case UpdateMode::Start:
        s.due.clear();
        for (const CallRecord &r : s.calls)
            if (recordKey(r) == nowKey)
                s.due << r.GraphSerial;
        s.lastUpdateKey = nowKey;
        break;
    // due is not cleared, so calls left from an earlier hour stay ahead of the new ones.
    case UpdateMode::NewHour:
        for (const CallRecord &r : s.calls) {
            const QString key = recordKey(r);
            if ((key == nowKey || skippedSinceUpdate(s, key, nowKey)) &&
                !s.due.contains(r.GraphSerial))
                s.due << r.GraphSerial;
        }
        // Set after the loop, which still needs the key of the previous update.
        s.lastUpdateKey = nowKey;
        break;
    case UpdateMode::Remove:
        if (!s.due.isEmpty())
            s.due.removeFirst();
        break;
    }
    // Runs after each mode and drops serials whose record is no longer in calls.
    s.due.removeIf([&s](const QString &serial) { return indexOfSerial(s, serial) < 0; });
}

void AddFRQ(Schedule &s, const QDateTime &now, const SaveCallTime &save)
{
    const int i = s.due.isEmpty() ? -1 : indexOfSerial(s, s.due.first());
    if (i < 0)
        return;
    CallRecord &r = s.calls[i];
    if (advanceFromNow(r, now) && save)
        save(r);
}

QString Show_Next_Call(const Schedule &s)
{
    if (!s.callsConfigured)
        return QStringLiteral("Waiting for calls .....");
    const int i = s.due.isEmpty() ? -1 : indexOfSerial(s, s.due.first());
    if (i < 0)
        return QStringLiteral("No outbound calls scheduled for this hour.");
    const CallRecord &r = s.calls[i];
    // CallDate "20150607" and CallHour "14" read "07JUN2015 @ 14:00".
    return QStringLiteral("Next in call list: ") + s.due.first() + QStringLiteral(" on ") +
           r.CallDate.right(2) + findMTH(r.CallDate.mid(4, 2).toInt()) + r.CallDate.left(4) +
           QStringLiteral(" @ ") + r.CallHour + QStringLiteral(":00");
}

QDateTime rereadInstant(int year)
{
    // Gives the first Sunday of April, the 1st itself if it is one; in 2015 that is the 5th.
    QDate d(year, 4, 1);
    while (d.dayOfWeek() != Qt::Sunday)
        d = d.addDays(1);
    return QDateTime(d, QTime(2, 0));
}

bool rereadDue(const QDateTime &lastReread, const QDateTime &now)
{
    const QDate d = rereadInstant(now.date().year()).date();
    const QString c = dateText(d) + QStringLiteral("02");
    // For 2015 the mark is 2015040502: a last reread at 01 and now at 03 that day give true, and a
    // reread made at 03 gives false from then on.
    return hourKey(lastReread) < c && c <= hourKey(now);
}

bool isNewHourMinute(const QDateTime &now)
{
    // True through minutes 0 and 1, so repeated checks can see the same hour as new more than
    // once.
    return now.time().minute() <= 1;
}

QString callDateText(const QDate &date)
{
    return dateText(date);
}

} // namespace dunmere
