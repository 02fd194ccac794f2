// The call record editor's rules without its window: the folder corrections, the
// drive-letter form of a chosen folder, the placeholder serial, the notification code
// after every click sequence, the linked rows of "Customers" and "Locations", and the
// status rows.
#include "dunmere/CallEditor.h"

#include "common/calldb/CallDb.h"
#include "platform/db/Database.h"
#include "platform/fs/Paths.h"

#include "support/CaseSandbox.h"
#include "support/QtPrinters.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace dunmere;

namespace {

// Each row gives the typed text and the whole corrected path, so a row often exercises several
// corrections at once. "C:\A:B\\C" keeps its drive, loses the later colon and has its doubled
// separator collapsed, giving "C:\AB\C". A correction that runs earlier or later than it does now
// can change rows that look unrelated to it.
TEST(EditorFolder, CorrectionsFollowTheirOrder)
{
    // Stands in for the check of which drives exist, so the table doesn't depend on the folders on
    // disk. The drive is passed with its colon: "Q:" is refused, so "Q:DATA" loses only the colon
    // and becomes the folder "QDATA" under C:.
    const auto onlyC = [](const QString &drive) { return drive.toUpper() == "C:"; };
    const struct {
        const char *typed, *corrected;
    } cases[] = {
        {"", "C:\\QUILLON.TMP\\TMP"},
        {"DATA/SITE1", "C:\\DATA\\SITE1"},
        {"C:DATA", "C:\\DATA"},
        {"Q:DATA", "C:\\QDATA"}, // no drive Q
        {"C:\\A:B\\\\C", "C:\\AB\\C"},
        {"\\\\SERVER\\SHARE", "C:\\SERVER\\SHARE"},
        {"C:\\SITES\\NORTH", "C:\\SITES\\NORTH"}, // already correct
        {"C:", "C:\\"},
        {"X", "C:\\X"},
        {"C:\\A\\\\\\B//C", "C:\\A\\B\\C"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(correctFolder(c.typed, onlyC), QString(c.corrected)) << c.typed;
}

TEST(EditorFolder, AnotherDriveCountsWhenItsFolderExists)
{
    // A drive letter other than C is a folder of that name under the root, so making "D" here is
    // what brings drive D: into being.
    const QString root = platform::fs::Paths::root();
    ASSERT_TRUE(QDir().mkpath(root + "/D"));
    EXPECT_TRUE(platform::fs::Paths::driveExists("C:"));
    EXPECT_TRUE(platform::fs::Paths::driveExists("D:"));
    EXPECT_FALSE(platform::fs::Paths::driveExists("Q:"));
    // With no second argument the real drives decide: D: is kept and only gains its backslash,
    // while Q: is folded into a folder name under C:.
    EXPECT_EQ(correctFolder("D:SITE"), "D:\\SITE");
    EXPECT_EQ(correctFolder("Q:SITE"), "C:\\QSITE");
}

// The first letter of the code is W when web posting is on, and the second is S for SMS, E for
// email or X for neither. A stored "NONE" or empty value reads as "XX". The path is enabled only
// with SMS and a real customer, so "WS" enables it for "ACME" but not for "NONE".
TEST(EditorNotifications, RecordViewShowsTheCode)
{
    const struct {
        const char *stored, *customer, *code;
        bool web, sms, email, path;
    } cases[] = {
        {"NONE", "ACME", "XX", false, false, false, false},
        {"", "ACME", "XX", false, false, false, false},
        {"WS", "ACME", "WS", true, true, false, true},
        {"WS", "NONE", "WS", true, true, false, false}, // no customer: no path
        {"NE", "ACME", "NE", false, false, true, false},
        {"WX", "ACME", "WX", true, false, false, false},
    };
    for (const auto &c : cases) {
        const NotificationView v = viewNotifications(c.stored, c.customer);
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(v.code, QString(c.code));
        EXPECT_EQ(v.webPosting, c.web);
        EXPECT_EQ(v.sms, c.sms);
        EXPECT_EQ(v.email, c.email);
        EXPECT_EQ(v.pathEnabled, c.path);
    }
}

TEST(EditorNotifications, ClickSequencesKeepAtMostOneOfThePair)
{
    // Each step: which box was clicked, and the boxes' states after the click (before the
    // pair rule); then the code and the boxes after the step.
    struct Step {
        // 0 is the SMS box and 1 the Email box. The index is needed because with both boxes ticked
        // the states alone can't tell which one was clicked last and should win.
        int clicked;
        bool sms, email;
        const char *code;
        bool smsAfter, emailAfter, path;
    };
    // Carried from step to step, so the order of the steps matters: the second click starts from
    // the "XS" the first one left.
    QString code = "XX";
    const Step steps[] = {
        {0, true, false, "XS", true, false, true},
        {1, true, true, "XE", false, true, false}, // Email ticked while SMS was: SMS cleared
        {0, true, true, "XS", true, false, true},
        {0, false, false, "XX", false, false, false}, // SMS unticked
        {1, false, true, "XE", false, true, false},
        {1, false, false, "XX", false, false, false},
    };
    // Kept only for the check after the loop; the boxes' states passed to each step come from the
    // table.
    bool sms = false, email = false;
    for (const Step &s : steps) {
        const PairOutcome o = afterPairClick(code, s.clicked, s.sms, s.email);
        SCOPED_TRACE(s.code);
        EXPECT_EQ(o.code, QString(s.code));
        EXPECT_EQ(o.sms, s.smsAfter);
        EXPECT_EQ(o.email, s.emailAfter);
        EXPECT_EQ(o.pathEnabled, s.path);
        code = o.code;
        sms = o.sms;
        email = o.email;
    }
    EXPECT_FALSE(sms || email);
    // Web posting changes only the first letter, whatever it was.
    EXPECT_EQ(withWebPosting("XS", true), "WS");
    EXPECT_EQ(withWebPosting("WE", false), "NE");
    // Unticking web posting writes N even over an X, so the result is "NX" and not the untouched
    // "XX".
    EXPECT_EQ(withWebPosting("XX", false), "NX");
}

// Gives each test a new call database. The functions under test take no database argument, so they
// and the tests meet only in the file that db has open.
class EditorRecords : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder has to exist before Check_DB prepares the database there, and the open comes
        // last because it needs that file.
        QDir().mkpath(platform::fs::Paths::programFolder());
        ASSERT_TRUE(calldb::Check_DB().ok);
        ASSERT_TRUE(db.open(calldb::databasePath(), false));
    }
    // Columns not listed get no value here, which the status rows test relies on. A failed insert
    // ends only this helper, not the test that called it.
    void addRecord(const QString &serial, const QString &folder, const QString &cust)
    {
        ASSERT_TRUE(db.execute(
            "INSERT INTO \"Remote Tremlogs\" (GraphSerial, GraphFolder, CustCode) VALUES (?, ?, ?)",
            {serial, folder, cust}));
    }
    platform::db::Database db;
};

TEST_F(EditorRecords, PlaceholderSerialIsTheFirstFree)
{
    // The first record of a new file is NONE.
    EXPECT_EQ(firstFreePlaceholderSerial(), "NONE0");
    addRecord("none0", "C:\\A", "NONE"); // found without regard to letter case
    addRecord("NONE1", "C:\\A", "NONE");
    // Leaves a gap at 2, so the answer must be the lowest free number, "NONE2", and not one past
    // the highest, "NONE4".
    addRecord("NONE3", "C:\\A", "NONE");
    EXPECT_EQ(firstFreePlaceholderSerial(), "NONE2");
}

TEST_F(EditorRecords, LocationsAndCustomersMatchUpperCased)
{
    EXPECT_FALSE(findLocation("C:\\SITES\\NORTH"));
    ASSERT_TRUE(addLocation("C:\\SITES\\NORTH", NoLocationTitle, "ACME"));
    // A second row for the same folder is accepted, differing only in letter case; lookups and
    // changes must then settle on the first one.
    ASSERT_TRUE(addLocation("c:\\sites\\north", "Second", "OTHER"));
    const auto loc = findLocation("c:\\Sites\\North");
    ASSERT_TRUE(loc);
    EXPECT_EQ(loc->title, NoLocationTitle); // the first in table order
    EXPECT_EQ(loc->custCode, "ACME");
    // Joining the three columns checks them at once: a single NULL among them would make the whole
    // result NULL.
    EXPECT_EQ(db.scalar("SELECT LocCode || LocPosition1 || LocPosition2 FROM Locations").toString(),
              "NONENONENONE");
    ASSERT_TRUE(setLocationTitle("C:\\SITES\\NORTH", "North pit"));
    ASSERT_TRUE(setLocationCustomer("C:\\SITES\\NORTH", "NEW"));
    EXPECT_EQ(findLocation("C:\\SITES\\NORTH")->title, "North pit");
    // The row titled "Second" matches the folder too, so this shows that setLocationCustomer
    // changed only the first match.
    EXPECT_EQ(db.scalar("SELECT CustCode FROM Locations WHERE LocTitle = 'Second'").toString(),
              "OTHER");

    EXPECT_FALSE(customerUnits("acme"));
    ASSERT_TRUE(addCustomer("acme"));
    // An existing customer without units gives an empty string, unlike the missing customer above,
    // which gives no value at all.
    EXPECT_EQ(customerUnits("ACME"), QString());
    EXPECT_EQ(db.scalar("SELECT CustCode FROM Customers WHERE rowid = 2").toString(), "ACME");
    ASSERT_TRUE(setCustomerUnits("Acme", "IN"));
    EXPECT_EQ(customerUnits("ACME"), "IN");
}

TEST_F(EditorRecords, FolderLinksOfACustomerChange)
{
    // Removes the record a new file starts with, leaving just the three rows added below.
    db.execute("DELETE FROM \"Remote Tremlogs\"");
    addRecord("A1", "C:\\SITE", "OLD");
    addRecord("A2", "C:\\SITE", "OLD");
    addRecord("B1", "C:\\ELSEWHERE", "OLD");
    FolderLinks l = folderLinks("c:\\site", "A1", "NEW", "OLD");
    EXPECT_FALSE(l.alreadyLinked);
    EXPECT_TRUE(l.thisRow);
    EXPECT_TRUE(l.otherInstruments); // A2 stores there for OLD
    l = folderLinks("C:\\ELSEWHERE", "B1", "NEW", "OLD");
    EXPECT_TRUE(l.thisRow);
    EXPECT_FALSE(l.otherInstruments);
    // The row id comes from the latest lookup, so this moves B1 and leaves A1 and A2 with "OLD".
    ASSERT_TRUE(setRecordCustomer(l.rowId, "NEW"));
    EXPECT_TRUE(folderLinks("C:\\ELSEWHERE", "b1", "NEW", "OLD").alreadyLinked);
}

TEST_F(EditorRecords, RemovedRecordFreesItsLocationOnlyWhenNoneRemains)
{
    addLocation("C:\\SITE", "Site", "ACME");
    addRecord("A1", "C:\\SITE", "ACME");
    // True here means the call succeeded, not that the location was freed: the customer is still
    // "ACME" afterwards.
    EXPECT_TRUE(freeLocationIfUnused("C:\\SITE"));
    EXPECT_EQ(findLocation("C:\\SITE")->custCode, "ACME"); // A1 still stores there
    db.execute("DELETE FROM \"Remote Tremlogs\" WHERE GraphSerial = 'A1'");
    EXPECT_TRUE(freeLocationIfUnused("C:\\SITE"));
    // Freeing resets the customer to "NONE" and keeps the location's row, so it can still be
    // found.
    EXPECT_EQ(findLocation("C:\\SITE")->custCode, "NONE");
}

TEST_F(EditorRecords, StatusRowsInTableOrderWithTheFirstTitle)
{
    // There is no WHERE because the new file holds a single record; it becomes S1 and stays ahead
    // of S2 in table order.
    db.execute("UPDATE \"Remote Tremlogs\" SET GraphSerial = 'S1', GraphFolder = 'C:\\SITE', "
               "LastStored = '40', "
               "LastDL = '37', LeftDL = '3', LastSuccess = '1/15/2024 @ 2:00:05 PM'");
    addRecord("S2", "C:\\NOWHERE", "NONE");
    addLocation("c:\\site", "First", "NONE");
    addLocation("C:\\SITE", "Second", "NONE");
    const StatusRows s = readStatusRows();
    ASSERT_TRUE(s.ok) << s.error.toStdString();
    // Stops the test on a wrong count, since the checks below index both rows.
    ASSERT_EQ(s.rows.size(), 2u);
    EXPECT_EQ(s.rows[0].serial, "S1");
    EXPECT_EQ(s.rows[0].title, "First");
    EXPECT_EQ(s.rows[0].lastStored, "40");
    EXPECT_EQ(s.rows[0].lastDL, "37");
    EXPECT_EQ(s.rows[0].leftDL, "3");
    EXPECT_EQ(s.rows[0].lastSuccess, "1/15/2024 @ 2:00:05 PM");
    EXPECT_EQ(s.rows[0].folder, "C:\\SITE");
    // No location has the folder "C:\NOWHERE", so the title falls back to "N/A" and the record is
    // still listed.
    EXPECT_EQ(s.rows[1].title, "N/A");
    EXPECT_EQ(s.rows[1].lastStored, ""); // no value: an empty cell
}

} // namespace
