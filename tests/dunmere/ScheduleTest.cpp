// The schedule as tables of cases. The whole program runs under a zone with clock
// changes (Europe/Berlin: 31 March 2024 skips 02:00-03:00, 27 October 2024 repeats it).
#include "dunmere/Schedule.h"

#include "support/CaseSandbox.h"
#include "support/QtPrinters.h"

#include "platform/fs/Paths.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <ctime>

using namespace dunmere;

namespace {

// Set while the globals are initialised, so the zone is in place before main runs a test. The
// first test asserts the value. In another zone the clock change cases would have no skipped or
// repeated hour on these dates.
const bool zoneSet = [] {
    qputenv("TZ", "Europe/Berlin");
    ::tzset();
    // tzset makes the C library read TZ again; setting the variable alone need not change a zone
    // it has already loaded.
    return true;
}();

// Builds a local time. The calls below stay out of the hours from 02:00 to 03:00 on the two change
// days, which are either missing or ambiguous as local times; the repeated one is reached through
// utc().
QDateTime at(int y, int mo, int d, int h, int mi = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi));
}

// A moment given in UTC, shown in local time (to reach either of the repeated hours).
QDateTime utc(int y, int mo, int d, int h, int mi = 0)
{
    // On 27 October 2024, 00:10 UTC is 02:10 at an offset of two hours, and 01:10 UTC is 02:10
    // again at an offset of one hour.
    return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::UTC).toLocalTime();
}

// Fills just the four fields the schedule calculations are tested on. Date and hour stay text, so
// a case can also pass values such as "bad" or "25".
CallRecord record(const QString &serial, const QString &frq, const QString &date,
                  const QString &hour)
{
    CallRecord r;
    r.GraphSerial = serial;
    r.CallFRQ = frq;
    r.CallDate = date;
    r.CallHour = hour;
    return r;
}

TEST(ScheduleKeys, KeysAreTheLocalHour)
{
    ASSERT_TRUE(zoneSet);
    EXPECT_EQ(hourKey(at(2015, 12, 15, 14, 59)), "2015121514");
    // The key holds no offset, so both passes through the repeated hour give the same text. The
    // autumn test below depends on this: a record called in the first pass must not match again in
    // the second.
    EXPECT_EQ(hourKey(utc(2024, 10, 27, 0, 10)), "2024102702"); // first 02:10 (summer time)
    EXPECT_EQ(hourKey(utc(2024, 10, 27, 1, 10)), "2024102702"); // second 02:10
    EXPECT_TRUE(hourSkipped("2024033102"));
    // The neighbours of the gap, the repeated hour and an ordinary Sunday in April all exist on
    // the clock. Text whose hour is not a number must give false too, not a skipped hour.
    for (const char *k : {"2024033101", "2024033103", "2024102702", "2024040702", "20240331xx"})
        EXPECT_FALSE(hourSkipped(k)) << k;
    EXPECT_EQ(findMTH(1), "JAN");
    EXPECT_EQ(findMTH(12), "DEC");
    // Months outside 1 to 12 give an empty text.
    EXPECT_EQ(findMTH(0), "");
    EXPECT_EQ(findMTH(13), "");
    EXPECT_EQ(callDateText(QDate(2024, 2, 9)), "20240209");
}

// One row for either time test: the stored frequency, date and hour, the clock at that moment, and
// the date and hour expected afterwards. The label is printed when the row fails.
struct TimeCase {
    const char *what;
    QString frq, date, hour;
    QDateTime now;
    QString newDate, newHour;
};

TEST(ScheduleTimes, PastCallTimesMoveIntoTheFuture)
{
    // Whole periods are added to the stored date until the time is no longer past. Weekly from 15
    // February reaches 7 March after 21 days: at 09:00 hour 10 is still ahead and stays, while
    // hour 08 is over and goes to 14 March. Monthly counts from the stored day, so 31 January
    // gives 29 February but 31 March, not 29 March.
    const std::vector<TimeCase> cases = {
        {"daily, three days old, hour 09 at 10:15", "Daily", "20240307", "09",
         at(2024, 3, 10, 10, 15), "20240311", "09"},
        {"daily, three days old, hour 11 at 10:15", "Daily", "20240307", "11",
         at(2024, 3, 10, 10, 15), "20240310", "11"},
        {"weekly, three weeks overdue", "Weekly", "20240215", "08", at(2024, 3, 7, 9), "20240314",
         "08"},
        {"weekly, due later today after whole weeks", "Weekly", "20240215", "10", at(2024, 3, 7, 9),
         "20240307", "10"},
        {"monthly from 31 January, leap year", "Monthly", "20240131", "10", at(2024, 2, 1, 9),
         "20240229", "10"},
        {"monthly from 31 January", "Monthly", "20230131", "10", at(2023, 2, 1, 9), "20230228",
         "10"},
        {"monthly keeps its day after a short month", "Monthly", "20240131", "10",
         at(2024, 3, 5, 9), "20240331", "10"},
        {"monthly across the year end", "Monthly", "20231130", "10", at(2024, 1, 2, 9), "20240130",
         "10"},
        {"hourly at 23:40", "Hourly", "20240301", "05", at(2024, 3, 10, 23, 40), "20240311", "00"},
        {"hourly into the spring gap", "Hourly", "20240330", "05", at(2024, 3, 31, 1, 30),
         "20240331", "03"},
        {"hourly in the first repeated hour", "Hourly", "20241026", "05", utc(2024, 10, 27, 0, 10),
         "20241027", "03"},
        {"hourly in the second repeated hour", "Hourly", "20241026", "05", utc(2024, 10, 27, 1, 10),
         "20241027", "03"},
        {"daily across the spring change keeps its hour", "Daily", "20240330", "02",
         at(2024, 3, 30, 5), "20240331", "02"},
        {"an unknown frequency never moves", "Quarterly", "20240101", "05", at(2024, 3, 10, 10),
         "20240101", "05"},
        {"a date that is no date counts as now's hour", "Daily", "2024xx01", "09",
         at(2024, 3, 10, 10, 15), "20240311", "10"},
        {"an hour that is no hour counts as now's hour", "Daily", "20240301", "25",
         at(2024, 3, 10, 10, 15), "20240311", "10"},
    };
    for (const TimeCase &c : cases) {
        // The move changes the record in place, so each row starts with a new one.
        CallRecord r = record("S", c.frq, c.date, c.hour);
        moveToFuture(r, c.now);
        // Date and hour are compared as one text, so a failure shows both even if just one is
        // wrong.
        EXPECT_EQ(r.CallDate + " " + r.CallHour, c.newDate + " " + c.newHour) << c.what;
    }
}

TEST(ScheduleTimes, AfterACallTheTimeMovesOnFromNow)
{
    // Here the period is added to the current day, whatever date is stored: a record of 1 January
    // 2020 called on 10 March 2024 goes to 11 March. The record's own hour is the current one in
    // these rows, and it must still move on, unlike in the test above it where only past times do.
    const std::vector<TimeCase> cases = {
        {"daily called at 14:30", "Daily", "20240310", "14", at(2024, 3, 10, 14, 30), "20240311",
         "14"},
        {"weekly", "Weekly", "20240310", "14", at(2024, 3, 10, 14, 30), "20240317", "14"},
        {"monthly on 31 January, leap year", "Monthly", "20240131", "14", at(2024, 1, 31, 14),
         "20240229", "14"},
        {"monthly on 31 January", "Monthly", "20230131", "14", at(2023, 1, 31, 14), "20230228",
         "14"},
        {"hourly at 23:40", "Hourly", "20240310", "23", at(2024, 3, 10, 23, 40), "20240311", "00"},
        {"hourly before the spring gap", "Hourly", "20240331", "01", at(2024, 3, 31, 1, 5),
         "20240331", "03"},
        {"hourly in the first repeated hour skips the second", "Hourly", "20241027", "02",
         utc(2024, 10, 27, 0, 5), "20241027", "03"},
        {"daily, from now and not from the stored date", "Daily", "20200101", "09",
         at(2024, 3, 10, 9, 1), "20240311", "09"},
        {"<Disabled> never moves", "<Disabled>", "20240310", "14", at(2024, 3, 10, 14, 30),
         "20240310", "14"},
    };
    for (const TimeCase &c : cases) {
        CallRecord r = record("S", c.frq, c.date, c.hour);
        // Hourly records take the next hour that has a different key: 01:05 before the gap gives
        // 03, and 02:05 in the first repeated hour also gives 03.
        advanceFromNow(r, c.now);
        EXPECT_EQ(r.CallDate + " " + r.CallHour, c.newDate + " " + c.newHour) << c.what;
    }
}

TEST(ScheduleList, SetCallTimesSavesOnlyPastRecords)
{
    Schedule s;
    // At 14:30 the four records cover the choices: DUE lies in the current hour and is not past,
    // OLD is past, LATER is ahead, and ODD has an unreadable date and is treated as the current
    // hour.
    s.calls = {record("DUE", "Daily", "20240310", "14"), record("OLD", "Daily", "20240307", "09"),
               record("LATER", "Daily", "20240311", "09"), record("ODD", "Daily", "bad", "09")};
    QStringList saved;
    // The callback gets the record after its move, as the saved text shows: OLD arrives with 11
    // March, not with the 7 March it started from.
    SetCallTimes(s, at(2024, 3, 10, 14, 30), [&saved](const CallRecord &r) {
        saved << r.GraphSerial + "=" + r.CallDate + r.CallHour;
    });
    EXPECT_EQ(saved, QStringList({"OLD=2024031109", "ODD=2024031114"}));
    EXPECT_EQ(s.calls[0].CallDate, "20240310");
}

TEST(ScheduleList, SortFollowsTheExchangeOrder)
{
    Schedule s;
    // A and C share the key 2024031002. Exchanging each place with any later smaller key
    // reproduces the expected order: D changes places with A, which lands behind C. A stable sort
    // would give D, A, C, B and change the order of calls.
    s.calls = {record("B", "Daily", "20240310", "03"), record("A", "Daily", "20240310", "02"),
               record("C", "Daily", "20240310", "02"), record("D", "Daily", "20240310", "01")};
    SortCallArray(s);
    QStringList order;
    for (const CallRecord &r : s.calls)
        order << r.GraphSerial;
    // Not a stable order: the exchanges put C before A.
    EXPECT_EQ(order, QStringList({"D", "C", "A", "B"}));
}

TEST(ScheduleList, TheDueListStartsGrowsEachHourAndShrinksPerCall)
{
    Schedule s;
    // This flag chooses the message for an empty list: "No outbound calls" while it is set,
    // "Waiting for calls" once it is cleared at the end of the test.
    s.callsConfigured = true;
    s.calls = {record("X", "Hourly", "20240310", "14"), record("Y", "Daily", "20240310", "15"),
               record("Z", "Daily", "20240310", "14")};
    // No record has hour 13, so the list starts empty. Records of the coming hour are not taken
    // early.
    UpdateCallList(s, UpdateMode::Start, at(2024, 3, 10, 13, 30));
    EXPECT_EQ(s.due, QStringList());
    EXPECT_EQ(Show_Next_Call(s), "No outbound calls scheduled for this hour.");
    // Ticks in minutes 0 and 1 of the hour: each record once.
    EXPECT_FALSE(isNewHourMinute(at(2024, 3, 10, 13, 59)));
    // Two ticks fall in the new hour window, so the update must be repeatable: the second must not
    // add X and Z again.
    for (int minute : {0, 1}) {
        ASSERT_TRUE(isNewHourMinute(at(2024, 3, 10, 14, minute)));
        UpdateCallList(s, UpdateMode::NewHour, at(2024, 3, 10, 14, minute));
        EXPECT_EQ(s.due, QStringList({"X", "Z"}));
    }
    EXPECT_EQ(Show_Next_Call(s), "Next in call list: X on 10MAR2024 @ 14:00");
    // The call of X moves it on first, then drops it from the list.
    AddFRQ(s, at(2024, 3, 10, 14, 1), {});
    // Neither call names a serial; both work on the front of the list. With the order reversed, X
    // would be gone from the front and AddFRQ would move Z instead.
    UpdateCallList(s, UpdateMode::Remove, at(2024, 3, 10, 14, 2));
    EXPECT_EQ(s.due, QStringList({"Z"}));
    // Z still waits at 15:00 and stays in front of the new hour's records.
    UpdateCallList(s, UpdateMode::NewHour, at(2024, 3, 10, 15, 0));
    // X was moved from 14 to 15 by its call, so it joins with Y. Z was not called and keeps its
    // place, since a new hour adds to the list and does not rebuild it.
    EXPECT_EQ(s.due, QStringList({"Z", "X", "Y"}));
    // "Start" takes only the records of now's hour, in list order.
    UpdateCallList(s, UpdateMode::Start, at(2024, 3, 10, 15, 30));
    // Start rebuilds the list, so Z with its hour 14 is left out although it was still waiting.
    EXPECT_EQ(s.due, QStringList({"X", "Y"}));
    // A due serial whose record is no longer loaded is dropped; so is a Remove on nothing.
    s.calls.erase(s.calls.begin());
    UpdateCallList(s, UpdateMode::NewHour, at(2024, 3, 10, 15, 1));
    EXPECT_EQ(s.due, QStringList({"Y"}));
    UpdateCallList(s, UpdateMode::Remove, at(2024, 3, 10, 15, 2));
    // The first Remove takes Y, the second meets an empty list and must leave it empty.
    UpdateCallList(s, UpdateMode::Remove, at(2024, 3, 10, 15, 3));
    EXPECT_EQ(s.due, QStringList());
    s.callsConfigured = false;
    EXPECT_EQ(Show_Next_Call(s), "Waiting for calls .....");
}

TEST(ScheduleList, SameKeysAreCalledInListOrder)
{
    // With equal keys nothing needs exchanging, so the sort leaves P before Q and the due list
    // keeps that order.
    Schedule s;
    s.callsConfigured = true;
    s.calls = {record("P", "Daily", "20160105", "09"), record("Q", "Daily", "20160105", "09")};
    SortCallArray(s);
    UpdateCallList(s, UpdateMode::Start, at(2016, 1, 5, 9, 10));
    EXPECT_EQ(s.due, QStringList({"P", "Q"}));
    EXPECT_EQ(Show_Next_Call(s), "Next in call list: P on 05JAN2016 @ 09:00");
}

TEST(ScheduleClockChange, NoCallIsLostInTheSkippedSpringHour)
{
    Schedule s;
    s.calls = {record("GAP", "Daily", "20240331", "02"), record("NEXT", "Daily", "20240331", "03")};
    // At 01:00 neither record is due. The next tick the clock can give is 03:00, so that update
    // must also collect the hour in between.
    UpdateCallList(s, UpdateMode::NewHour, at(2024, 3, 31, 1, 0));
    EXPECT_EQ(s.due, QStringList());
    // A call cycle ending at 03:00 moves past records on; the one in the skipped hour waits.
    QStringList saved;
    // By its key GAP is already past at 03:00. If it were moved here, it would go to 1 April
    // without having been called on 31 March.
    SetCallTimes(s, at(2024, 3, 31, 3, 0),
                 [&saved](const CallRecord &r) { saved << r.GraphSerial; });
    EXPECT_EQ(saved, QStringList());
    UpdateCallList(s, UpdateMode::NewHour, at(2024, 3, 31, 3, 0));
    EXPECT_EQ(s.due, QStringList({"GAP", "NEXT"}));
    AddFRQ(s, at(2024, 3, 31, 3, 1), {});
    // The daily step keeps the stored hour 02, which exists again on 1 April.
    EXPECT_EQ(recordKey(s.calls[0]), "2024040102");
    // Once the update has passed it, the skipped hour is an ordinary past hour again.
    s.calls.push_back(record("LATE", "Daily", "20240331", "02"));
    // At 04:00 NEXT with hour 03 is past as well. GAP was moved by AddFRQ and is not saved again.
    SetCallTimes(s, at(2024, 3, 31, 4, 0),
                 [&saved](const CallRecord &r) { saved << r.GraphSerial; });
    EXPECT_EQ(saved, QStringList({"NEXT", "LATE"}));
}

TEST(ScheduleClockChange, TheRepeatedAutumnHourAddsNothingNew)
{
    Schedule s;
    s.calls = {record("DAY", "Daily", "20241027", "02"),
               record("HOUR", "Hourly", "20241027", "02")};
    UpdateCallList(s, UpdateMode::NewHour, utc(2024, 10, 27, 0, 0)); // first 02:00
    EXPECT_EQ(s.due, QStringList({"DAY", "HOUR"}));
    // Both calls happen in the first pass, at 02:05 and 02:06. Each round moves the front record
    // on and then removes it, so DAY goes first and HOUR second.
    for (int call = 0; call < 2; ++call) {
        AddFRQ(s, utc(2024, 10, 27, 0, 5 + call), {});
        UpdateCallList(s, UpdateMode::Remove, utc(2024, 10, 27, 0, 5 + call));
    }
    EXPECT_EQ(recordKey(s.calls[0]), "2024102802");
    // HOUR goes to 03 and not to the second 02, whose key would equal the one just called.
    EXPECT_EQ(recordKey(s.calls[1]), "2024102703");
    for (int minute : {0, 1}) { // the second 02:00 and 02:01
        // The key is 2024102702 once more, but no record carries it now, so neither tick adds
        // anything.
        UpdateCallList(s, UpdateMode::NewHour, utc(2024, 10, 27, 1, minute));
        EXPECT_EQ(s.due, QStringList());
    }
    UpdateCallList(s, UpdateMode::NewHour, utc(2024, 10, 27, 2, 0)); // 03:00
    EXPECT_EQ(s.due, QStringList({"HOUR"}));
}

TEST(ScheduleReread, OncePerYearAfterTheFirstSundayOfApril)
{
    // 1 April 2024 is a Monday, which puts the first Sunday on the 7th; in 2025 it is a Tuesday,
    // giving the 6th.
    EXPECT_EQ(rereadInstant(2024), at(2024, 4, 7, 2));
    EXPECT_EQ(rereadInstant(2025), at(2025, 4, 6, 2));
    EXPECT_EQ(rereadInstant(2026), at(2026, 4, 5, 2));
    EXPECT_EQ(rereadInstant(2023), at(2023, 4, 2, 2)); // 1 April a Saturday
    // Here "last" is the time of the program start or of the latest re-read, whichever the row
    // describes.
    struct Case {
        const char *what;
        QDateTime last, now;
        bool due;
    };
    // The rows fit one rule: a re-read is due when the instant of the current year lies after
    // "last" and not after "now". A re-read made exactly at 02:00 therefore does not repeat at
    // 03:00, and a start at 02:30 counts as having read already.
    const std::vector<Case> cases = {
        {"started in March, before the instant", at(2024, 3, 1, 8), at(2024, 4, 7, 1, 59), false},
        {"started in March, at the instant", at(2024, 3, 1, 8), at(2024, 4, 7, 2, 0), true},
        {"started in March, first tick days later", at(2024, 3, 1, 8), at(2024, 4, 9, 10), true},
        {"re-read this year already", at(2024, 4, 7, 2, 0), at(2024, 4, 7, 3, 0), false},
        {"started after the instant", at(2024, 4, 8, 8), at(2024, 5, 1, 8), false},
        {"started in the instant's hour", at(2024, 4, 7, 2, 30), at(2024, 4, 7, 2, 31), false},
        {"running into the next year, before", at(2024, 4, 7, 2, 0), at(2025, 4, 6, 1, 0), false},
        {"running into the next year, after", at(2024, 4, 7, 2, 0), at(2025, 4, 6, 2, 5), true},
        {"and the year after", at(2025, 4, 6, 2, 5), at(2026, 4, 5, 2, 0), true},
        {"a year missed entirely", at(2023, 12, 1, 8), at(2024, 12, 1, 8), true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(rereadDue(c.last, c.now), c.due) << c.what;
}

TEST(ScheduleFolders, MakeNewUserFolderCreatesEveryLevelAndSkipsEmptyNames)
{
    const QString root = platform::fs::Paths::root();
    // Made in capitals on purpose: the last part of the test asks for the same folder in small
    // letters.
    ASSERT_TRUE(QDir().mkpath(root + "/QUILLON.TMP"));
    // Drive D stands for the folder D under the root. It is missing at this point, so the call
    // must create nothing. The doubled backslash gives an empty name between A and B.
    MakeNewUserFolder("D:\\A\\\\B\\");
    EXPECT_FALSE(QFileInfo(root + "/D").exists()) << "a drive that does not exist is never made";
    ASSERT_TRUE(QDir().mkpath(root + "/D"));
    MakeNewUserFolder("D:\\A\\\\B\\");
    EXPECT_TRUE(QFileInfo(root + "/D/A/B").isDir());
    // Drive C is the root itself. The existing folder is found despite the different case, and
    // only "Site 1" is new; a second folder in small letters would split the data on a
    // case-sensitive file system.
    MakeNewUserFolder("c:\\quillon.tmp\\Site 1\\");
    EXPECT_TRUE(QFileInfo(root + "/QUILLON.TMP/Site 1").isDir());
    EXPECT_FALSE(QFileInfo(root + "/quillon.tmp").exists());
}

} // namespace
