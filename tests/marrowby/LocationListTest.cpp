// The location list from call databases built here: every row in table order, Null
// fields, repeated folders dropped by exact comparison, a list larger than the old
// 300 places, and a database that cannot be read (the list kept, the failure logged).
#include "marrowby/LocationList.h"
#include "marrowby/Globals.h"
#include "marrowby/ServiceLog.h"

#include "CallDatabase.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace marrowby;
using marrowby::test::folderRows;
using marrowby::test::writeCallDatabase;

namespace {

// Both DNPath and File_Locations are globals that outlive a test. SetUp resets them, each test
// writes a database with writeCallDatabase, and Read_Autocall_Database fills File_Locations from
// the one DNPath leads to; folders() then gives the list in a form that compares in one step.
class LocationListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DNPath = platform::fs::Paths::programFolder();
        // A failed read keeps the old list, so rows left by another test could pass for rows this
        // one had read.
        File_Locations.clear();
    }
};

QStringList folders()
{
    QStringList out;
    for (const File_Location &l : File_Locations)
        out << l.GraphFolder;
    return out;
}

// A log that cannot be opened gives an empty text, which splits into no lines, so a check on the
// number of lines fails cleanly.
QString logText()
{
    QFile f(serviceLogPath());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

TEST_F(LocationListTest, RepeatedFoldersAreDroppedByExactComparison)
{
    // The third case repeats a folder after others have come between, so comparing with the
    // previous row alone would not do. In the fourth, letter case, a closing backslash and a
    // trailing space each make a different folder, and all four rows stay. An empty table is a
    // successful read of nothing.
    const struct {
        QStringList rows;
        QStringList list;
    } cases[] = {
        {{"C:\\A", "C:\\B", "C:\\A"}, {"C:\\A", "C:\\B"}},
        {{"C:\\A", "C:\\A", "C:\\A", "C:\\B"}, {"C:\\A", "C:\\B"}},
        {{"C:\\A", "C:\\B", "C:\\A", "C:\\C", "C:\\A"}, {"C:\\A", "C:\\B", "C:\\C"}},
        {{"C:\\A", "c:\\a", "C:\\A\\", "C:\\A "}, {"C:\\A", "c:\\a", "C:\\A\\", "C:\\A "}},
        {{}, {}},
    };
    for (const auto &c : cases) {
        // Nothing clears the list between cases, so each read has to replace it: the last case
        // expects 0 entries where the one before left 4.
        writeCallDatabase(folderRows(c.rows));
        ASSERT_TRUE(Read_Autocall_Database()) << c.rows.join(',').toStdString();
        EXPECT_EQ(folders(), c.list) << c.rows.join(',').toStdString();
        EXPECT_EQ(Location_Count(), c.list.size());
    }
}

TEST_F(LocationListTest, TheFirstRowOfAFolderKeepsItsFieldsAndNullReadsAsEmpty)
{
    // Row 1003 has the folder of row 1001 but another serial and customer code, so three rows give
    // two locations. Row 1002 holds explicit Nulls and has no GraphPhone at all.
    writeCallDatabase({
        {{"GraphSerial", "1001"},
         {"GraphFolder", "C:\\A"},
         {"GraphPhone", "555-0101"},
         {"CustCode", "AB1"},
         {"Notifications", "WE"},
         {"NotifPPV", "0.5"},
         {"NotifAir", "120"},
         {"Firmware", "Yes"},
         {"EventDelay", "20"},
         {"UnlockCode", "6194"},
         {"CallFRQ", "Daily"}},
        {{"GraphSerial", "1002"},
         {"GraphFolder", "C:\\B"},
         {"CustCode", QVariant()},
         {"Notifications", QVariant()},
         {"NotifPPV", QVariant()},
         {"NotifAir", QVariant()},
         {"Firmware", QVariant()}},
        {{"GraphSerial", "1003"}, {"GraphFolder", "C:\\A"}, {"CustCode", "ZZ9"}},
    });
    ASSERT_TRUE(Read_Autocall_Database());
    ASSERT_EQ(Location_Count(), 2);
    const File_Location &a = File_Locations[0];
    EXPECT_EQ(a.GraphSerial, "1001");
    EXPECT_EQ(a.GraphPhone, "555-0101");
    EXPECT_EQ(a.CustCode, "AB1") << "the first row's fields, not the repeat's";
    EXPECT_EQ(a.Notifications, "WE");
    EXPECT_EQ(a.NotifPPV, "0.5");
    EXPECT_EQ(a.NotifAir, "120");
    EXPECT_EQ(a.Firmware, "Yes");
    EXPECT_EQ(a.EventDelay, "20");
    EXPECT_EQ(a.UnlockCode, "6194");
    EXPECT_EQ(a.CallFRQ, "Daily");
    const File_Location &b = File_Locations[1];
    EXPECT_EQ(b.GraphSerial, "1002");
    for (const QString *field :
         {&b.CustCode, &b.Notifications, &b.NotifPPV, &b.NotifAir, &b.GraphPhone})
        EXPECT_TRUE(field->isEmpty());
    // isEmpty() is true for a null and for an empty QString alike; only isNull() tells them apart,
    // which is why Firmware is not in the loop above.
    EXPECT_TRUE(b.Firmware.isNull()) << "Firmware kept as stored: Null";
}

TEST_F(LocationListTest, FourHundredRowsAreAllRead)
{
    QStringList rows;
    // The number is padded to three digits, L001 to L400, so all folders differ and none is
    // dropped as a repeat.
    for (int i = 1; i <= 400; ++i)
        rows << QStringLiteral("C:\\Sites\\L%1").arg(i, 3, 10, QLatin1Char('0'));
    writeCallDatabase(folderRows(rows));
    ASSERT_TRUE(Read_Autocall_Database());
    EXPECT_EQ(Location_Count(), 400);
    EXPECT_EQ(folders(), rows) << "in table order";
}

TEST_F(LocationListTest, ADatabaseThatCannotBeReadKeepsTheListAndIsLogged)
{
    writeCallDatabase(folderRows({"C:\\A", "C:\\B"}));
    ASSERT_TRUE(Read_Autocall_Database());
    const QString path = calldb::databasePath();

    ASSERT_TRUE(QFile::remove(path));
    EXPECT_FALSE(Read_Autocall_Database()) << "missing";
    EXPECT_EQ(folders(), QStringList({"C:\\A", "C:\\B"}));
    EXPECT_FALSE(QFile::exists(path)) << "never created by the service";

    QFile junk(path);
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // The file exists this time, so the read has to fail on its content.
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    EXPECT_FALSE(Read_Autocall_Database()) << "not a database";
    EXPECT_EQ(Location_Count(), 2);

    const QStringList lines = logText().split('\n', Qt::SkipEmptyParts);
    // One line for each of the two failed reads; the successful read at the start adds none.
    ASSERT_EQ(lines.size(), 2);
    for (const QString &line : lines) {
        EXPECT_TRUE(line.contains("Call database not read, location list kept"))
            << line.toStdString();
        EXPECT_TRUE(line.contains("DUNMERE.mdb")) << "where: " << line.toStdString();
        EXPECT_TRUE(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d  ")
                        .match(line)
                        .hasMatch());
    }
}

TEST_F(LocationListTest, TheDatabaseIsTheOneInTheCallersFolder)
{
    writeCallDatabase(folderRows({"C:\\A"}));
    // No database lies in this folder. With DNPath put back, the same file is found again without
    // being rewritten.
    DNPath = platform::fs::Paths::root() + "/Elsewhere";
    EXPECT_FALSE(Read_Autocall_Database());
    DNPath = platform::fs::Paths::programFolder();
    EXPECT_TRUE(Read_Autocall_Database());
    EXPECT_EQ(Location_Count(), 1);
}

} // namespace
