// The call list over a real call database: the build with its folders, write-backs and
// log lines, a table without rows, a row gone before its write-back, and the record of
// an instrument being served.
#include "dunmere/CallList.h"

#include "platform/clock/Clock.h"
#include "platform/db/Database.h"
#include "platform/fs/Paths.h"

#include "support/CaseSandbox.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace dunmere;
using platform::db::Database;

namespace {

// Each case gets a new fixture, so the schedule and the log start out fresh. SetUp opens a
// connection of the test's own, which plants and reads rows beside the code being tested. The
// virtual clock stands at 14:30:05 on 10 March 2024, which makes hour 14 the current one in the
// expectations below.
class CallListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir().mkpath(platform::fs::Paths::programFolder());
        ASSERT_TRUE(platform::fs::Paths::makeWorkFolder()); // as the start-up does
        ASSERT_TRUE(calldb::Check_DB().ok);
        ASSERT_TRUE(db.open(calldb::databasePath(), false));
    }

    // A failed ASSERT here returns from this helper alone: the case is marked as failed but its
    // body runs on.
    void addRecord(const QString &serial, const QString &frq, const QString &date,
                   const QString &hour, const QString &folder = "C:\\QUILLON.TMP\\TMP")
    {
        ASSERT_TRUE(db.execute("INSERT INTO \"Remote Tremlogs\" (GraphSerial, GraphFolder, "
                               "CallFRQ, CallDate, CallHour) "
                               "VALUES (?, ?, ?, ?, ?)",
                               {serial, folder, frq, date, hour}));
    }

    // The column name is pasted into the SQL because a placeholder cannot stand for an identifier,
    // so pass a literal column name. The serial is bound as a value.
    QString stored(const QString &serial, const QString &field)
    {
        return db
            .scalar(QStringLiteral("SELECT \"%1\" FROM \"Remote Tremlogs\" WHERE GraphSerial = ?")
                        .arg(field),
                    {serial})
            .toString();
    }

    // A log that ends in CRLF gives an empty last entry, which the expected lists include. The
    // marker for a log that cannot be opened keeps that case apart from an empty file, which gives
    // one empty string.
    static QStringList logLines()
    {
        QFile f(logFilePath());
        if (!f.open(QIODevice::ReadOnly))
            return {"<missing>"};
        return QString::fromLatin1(f.readAll()).split("\r\n");
    }

    Database db;
    platform::clock::VirtualClock clock{QDateTime(QDate(2024, 3, 10), QTime(14, 30, 5))};
    // Declared after the clock it refers to, and so destroyed before it.
    platform::clock::ScopedClock scoped{clock};
    CallerLog log;
    Schedule s;
};

TEST_F(CallListTest, TheBuildLoadsMovesSortsAndLogsTheDueList)
{
    ASSERT_TRUE(db.execute("DELETE FROM \"Remote Tremlogs\""));
    addRecord("OFF", "<Disabled>", "20240310", "14", "c:\\quillon.tmp\\Off Site");
    addRecord("LATE", "Daily", "20240310", "16");
    addRecord("OLD", "Daily", "20240307", "09", "D:\\Far\\Away");
    addRecord("GONE", "<Disabled>", "20240310", "14", "Q:\\Gone");
    ASSERT_TRUE(QDir().mkpath(platform::fs::Paths::root() + "/D")); // drive D is there, Q is not
    addRecord("NOW", "Daily", "20240310", "14");
    // OLD was due on 7 March at 09. Hour 09 has passed on the 10th too, so the daily step lands on
    // the 11th, and that date is written back. NOW falls in the current hour and keeps its date
    // until its call is made.
    const BuildOutcome out = BuildCallArray(s, log, clock.now());
    EXPECT_TRUE(out.loaded);
    EXPECT_TRUE(out.timerCallWanted);
    EXPECT_TRUE(s.callsConfigured);
    // Every row's missing folder is made, the disabled row's too.
    EXPECT_TRUE(QFileInfo(platform::fs::Paths::root() + "/QUILLON.TMP/Off Site").isDir());
    EXPECT_TRUE(QFileInfo(platform::fs::Paths::root() + "/D/Far/Away").isDir());
    EXPECT_FALSE(QFileInfo(platform::fs::Paths::root() + "/Q").exists()) << "a drive is never made";
    QStringList order;
    for (const CallRecord &r : s.calls)
        order << r.GraphSerial;
    // The planting order was LATE, OLD, NOW, so this shows a sort by the moved times: the 10th at
    // 14, the 10th at 16, the 11th at 09. The disabled rows OFF and GONE are left out, although
    // their folders were looked at.
    EXPECT_EQ(order, QStringList({"NOW", "LATE", "OLD"}));
    EXPECT_EQ(s.due, QStringList({"NOW"}));
    EXPECT_EQ(stored("OLD", "CallDate"), "20240311");
    EXPECT_EQ(stored("NOW", "CallDate"), "20240310");
    EXPECT_EQ(Show_Next_Call(s), "Next in call list: NOW on 10MAR2024 @ 14:00");
    EXPECT_EQ(logLines(), QStringList({"", "Current Call List:", "", "NOW", "",
                                       "STARTED Auto-Receive: 3/10/2024 @ 2:30:05 PM",
                                       "STARTED Auto-Call: 3/10/2024 @ 2:30:05 PM", ""}));

    // After the call the time moves on from now and is saved.
    AddFRQ(s, clock.now(), databaseSaver(log));
    EXPECT_EQ(stored("NOW", "CallDate"), "20240311");
    // Taking NOW off the due list leaves the configured calls alone, so the text speaks of this
    // hour and not of waiting for calls, as it does when no call is configured.
    updateAndLogCallList(s, UpdateMode::Remove, clock.now());
    EXPECT_EQ(Show_Next_Call(s), "No outbound calls scheduled for this hour.");
}

TEST_F(CallListTest, ATableWithoutCallsOnlyAnswers)
{
    // Two ways to have no calls: rows that are all disabled, then no rows at all. The log is
    // removed on each pass so that the second does not see the first one's lines, and the stale
    // due entry shows that the build empties the list.
    for (const char *sql : {"UPDATE \"Remote Tremlogs\" SET CallFRQ = '<Disabled>'",
                            "DELETE FROM \"Remote Tremlogs\""}) {
        SCOPED_TRACE(sql);
        ASSERT_TRUE(db.execute(sql));
        QFile::remove(logFilePath());
        s.due = {"STALE"};
        const BuildOutcome out = BuildCallArray(s, log, clock.now());
        EXPECT_TRUE(out.loaded);
        EXPECT_FALSE(out.timerCallWanted);
        EXPECT_FALSE(s.callsConfigured);
        EXPECT_EQ(s.due, QStringList());
        EXPECT_EQ(Show_Next_Call(s), "Waiting for calls .....");
        EXPECT_EQ(logLines(), QStringList({"Inbound Only - No AutoCalls configured. 2:30:05 PM",
                                           "STARTED Auto-Receive: 3/10/2024 @ 2:30:05 PM", ""}));
    }
}

TEST_F(CallListTest, AWriteBackWhoseRowHasGoneIsLoggedAndSkipped)
{
    addRecord("GONE", "Hourly", "20240310", "14");
    BuildCallArray(s, log, clock.now());
    ASSERT_EQ(s.due, QStringList({"GONE"}));
    // The build has already copied the row into the schedule, so the deletion shows up first when
    // AddFRQ saves. The record in memory still moves on, from hour 14 to 15.
    ASSERT_TRUE(db.execute("DELETE FROM \"Remote Tremlogs\" WHERE GraphSerial = 'GONE'"));
    AddFRQ(s, clock.now(), databaseSaver(log));
    EXPECT_TRUE(log.text().startsWith("Call database error: no record GONE @ 2:30:05 PM\r\n"));
    EXPECT_EQ(s.calls.back().CallHour, "15");
}

TEST_F(CallListTest, TheServedRecordIsFoundOrCreatedOnce)
{
    // The first pass creates the record and the second finds it, which is why one log entry is
    // expected after both.
    for (int call = 0; call < 2; ++call) {
        QString serial;
        const ServedLookup found = loadServedRecord(s, log, serial);
        ASSERT_TRUE(found.ok);
        EXPECT_EQ(found.created, call == 0);
        EXPECT_EQ(found.currentSerial, "");
        EXPECT_EQ(s.served.GraphSerial, "EMPTY");
    }
    EXPECT_EQ(log.entryCount(), 1);
    EXPECT_EQ(log.text(), "Created missing DB entry for remote graph found - serial # EMPTY\r\n");

    QString serial = "none"; // the first record, letter case ignored
    EXPECT_FALSE(loadServedRecord(s, log, serial).created);
    EXPECT_EQ(s.served.GraphFolder, "C:\\QUILLON.TMP\\TMP");
    EXPECT_EQ(s.served.UnlockCode, "6194");
}

TEST_F(CallListTest, ADatabaseThatCannotBeReadIsLogged)
{
    // Our own connection is closed before the file is removed, as an open file cannot be deleted
    // on every platform.
    db.close();
    ASSERT_TRUE(QFile::remove(calldb::databasePath()));
    const BuildOutcome out = BuildCallArray(s, log, clock.now());
    EXPECT_FALSE(out.loaded);
    EXPECT_FALSE(s.callsConfigured);
    EXPECT_TRUE(log.text().contains("Call database error: ")) << log.text().toStdString();
    EXPECT_TRUE(log.text().contains(calldb::databasePath()));
}

} // namespace
