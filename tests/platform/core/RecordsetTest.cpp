/*
 * Exercises a recordset over a small table in a real database file: moving through rows, adding,
 * editing, deleting, and failing. The fixture builds a fresh temporary database with three rows
 * before each test, so tests share no data and can run in any order. Changes follow one path:
 * AddNew or Edit opens a buffer, setValue fills it, and Update writes it to the table. Several
 * tests then read back through a second recordset or a scalar query, because the recordset under
 * test could show a value that never reached the table.
 */
#include "CoreTestSupport.h"

#include "platform/db/Database.h"

#include <gtest/gtest.h>

using namespace platform::db;

namespace {

class CoreRecordset : public ::testing::Test {
protected:
    // A failed ASSERT here ends the set-up, and GoogleTest then skips the test body, so the tests
    // can count on an open database with its table and rows.
    void SetUp() override
    {
        coretest::ensureCoreApp();
        ASSERT_TRUE(db.open(dir->filePath("KRPBOMI.mdb")));
        ASSERT_TRUE(db.createTable("Instruments",
                                   {{"Serial", FieldType::Text, 20, {}},
                                    {"Unit Name", FieldType::Text, 50, QString("none")},
                                    {"Active", FieldType::Boolean, 0, false},
                                    {"Last Call", FieldType::Date, 0, {}},
                                    {"Calls", FieldType::Long, 0, 0}},
                                   "Serial"));
        // Only Serial is given, so the other columns are left to their defaults. Later tests count
        // on Calls starting at 0.
        for (const char *s : {"V100", "V200", "V300"})
            ASSERT_TRUE(db.execute("INSERT INTO Instruments (Serial) VALUES (?)", {QString(s)}));
    }

    // Opens its own recordset on each call, so it lists what the table holds now and leaves the
    // position of the caller's recordset alone.
    QStringList serials()
    {
        QStringList out;
        Recordset rs = db.openTable("Instruments", {}, {}, "Serial");
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            out << rs.text("Serial");
        return out;
    }

    // Must stay declared before db: members are destroyed in reverse order, so the database object
    // goes before the directory that holds its file.
    std::unique_ptr<QTemporaryDir> dir = coretest::tempDir();
    Database db;
};

TEST_F(CoreRecordset, WalksRowsInOrder)
{
    // The filter keeps V200 and V300, and the descending sort puts V300 first. The table name is
    // in lower case on purpose, since names match in any case.
    Recordset rs = db.openTable("instruments", "Serial >= ?", {"V200"}, "Serial DESC");
    ASSERT_TRUE(rs.isOpen());
    EXPECT_EQ(rs.RecordCount(), 2);
    EXPECT_FALSE(rs.Bof());
    EXPECT_EQ(rs.text("serial"), "V300");
    rs.MoveNext();
    EXPECT_EQ(rs.text("SERIAL"), "V200");
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
    EXPECT_TRUE(rs.value("Serial").isNull());
    rs.MoveNext(); // past the end stays at the end
    EXPECT_TRUE(rs.Eof());
    // One step back from the end lands on the last row, V200, not on the one before it.
    rs.MovePrevious();
    EXPECT_EQ(rs.text("Serial"), "V200");
    rs.MoveLast();
    EXPECT_EQ(rs.text("Serial"), "V200");
    rs.MoveFirst();
    EXPECT_EQ(rs.text("Serial"), "V300");
    rs.MovePrevious();
    EXPECT_TRUE(rs.Bof());
    EXPECT_FALSE(rs.hasField("__rowid"));
    EXPECT_TRUE(rs.hasField("unit name"));
}

TEST_F(CoreRecordset, AnEmptyRecordsetIsAtBothEnds)
{
    Recordset rs = db.openTable("Instruments", "Serial = ?", {"nothing"});
    ASSERT_TRUE(rs.isOpen());
    EXPECT_TRUE(rs.Eof());
    EXPECT_TRUE(rs.Bof());
    EXPECT_EQ(rs.RecordCount(), 0);
    EXPECT_FALSE(rs.Edit());
    EXPECT_FALSE(rs.Delete());
}

TEST_F(CoreRecordset, AddNewTakesDefaultsAndEditWritesBack)
{
    Recordset rs = db.openTable("Instruments");
    ASSERT_TRUE(rs.AddNew());
    EXPECT_EQ(rs.text("Unit Name"), "none"); // a new row shows the table's defaults
    EXPECT_EQ(rs.value("Active"), QVariant(false));
    EXPECT_EQ(rs.value("Calls"), QVariant(0LL));
    EXPECT_TRUE(rs.value("Serial").isNull());
    ASSERT_TRUE(rs.setValue("Serial", "V400"));
    ASSERT_TRUE(rs.setValue("Last Call", QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9))));
    ASSERT_TRUE(rs.Update()) << rs.lastError().toStdString();
    EXPECT_EQ(rs.RecordCount(), 4);
    EXPECT_EQ(rs.text("Serial"), "V100"); // the current row stays current
    rs.MoveLast();
    EXPECT_EQ(rs.text("Serial"), "V400");
    EXPECT_EQ(rs.text("Unit Name"), "none");
    EXPECT_FALSE(rs.value("Active").toBool());
    EXPECT_EQ(rs.value("Last Call").toDateTime(), QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));

    ASSERT_TRUE(rs.Edit());
    rs.setValue("active", true);
    // The right side reads the old value 0 before the buffer takes 1.
    rs.setValue("Calls", rs.value("Calls").toInt() + 1);
    EXPECT_EQ(rs.value("Calls").toInt(), 1); // the edit buffer shows the new value
    ASSERT_TRUE(rs.Update());
    Recordset again = db.openTable("Instruments", "Serial = ?", {"V400"});
    ASSERT_EQ(again.RecordCount(), 1);
    EXPECT_TRUE(again.value("Active").toBool());
    EXPECT_EQ(again.value("Calls").toInt(), 1);
}

TEST_F(CoreRecordset, ChangesNeedAddNewOrEditAndCancelLeavesTheRow)
{
    Recordset rs = db.openTable("Instruments");
    EXPECT_FALSE(rs.setValue("Calls", 5));
    EXPECT_FALSE(rs.Update());
    ASSERT_TRUE(rs.Edit());
    EXPECT_FALSE(rs.setValue("NoSuchField", 1));
    rs.setValue("Calls", 9);
    rs.CancelUpdate();
    EXPECT_EQ(rs.value("Calls").toInt(), 0);
    ASSERT_TRUE(rs.Edit());
    rs.setValue("Calls", 9);
    rs.MoveNext(); // moving on drops the pending edit
    // The maximum over all three rows is 0 only if neither the cancelled 9 nor the dropped 9 was
    // written.
    EXPECT_EQ(db.scalar("SELECT max(Calls) FROM Instruments").toInt(), 0);
}

TEST_F(CoreRecordset, AFailedUpdateKeepsTheBufferForAnotherTry)
{
    Recordset rs = db.openTable("Instruments");
    ASSERT_TRUE(rs.AddNew());
    rs.setValue("Serial", "V100"); // the primary index refuses a second V100
    EXPECT_FALSE(rs.Update());
    EXPECT_FALSE(rs.lastError().isEmpty());
    EXPECT_EQ(rs.text("Serial"), "V100");
    // No second AddNew is needed: the refused row is still pending, and only its Serial changes
    // before the retry.
    rs.setValue("Serial", "V101");
    EXPECT_TRUE(rs.Update());
    EXPECT_EQ(serials(), (QStringList{"V100", "V101", "V200", "V300"}));
}

TEST_F(CoreRecordset, DeleteThenMoveNextVisitsEveryRow)
{
    Recordset rs = db.openTable("Instruments", {}, {}, "Serial");
    QStringList visited;
    while (!rs.Eof()) {
        visited << rs.text("Serial");
        if (rs.text("Serial") != "V200") {
            ASSERT_TRUE(rs.Delete());
        }
        // A deleted row stays current but reads null until the next move. That is why MoveNext
        // after deleting V100 lands on V200 instead of skipping it.
        EXPECT_TRUE(rs.value("Serial").isNull() || rs.text("Serial") == "V200");
        rs.MoveNext();
    }
    EXPECT_EQ(visited, (QStringList{"V100", "V200", "V300"}));
    EXPECT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(serials(), QStringList{"V200"});
    rs.MoveFirst();
    EXPECT_EQ(rs.text("Serial"), "V200");
}

TEST_F(CoreRecordset, SelectsAreReadOnlyAndClosedDatabasesFailCleanly)
{
    // Serial is unique, so each group holds one row and N is 1.
    Recordset sel = db.openSelect("SELECT Serial, count(*) AS N FROM Instruments GROUP BY Serial");
    ASSERT_TRUE(sel.isOpen());
    EXPECT_FALSE(sel.isUpdatable());
    EXPECT_FALSE(sel.AddNew());
    EXPECT_EQ(sel.value("n").toInt(), 1);
    Recordset bad = db.openSelect("SELECT * FROM Nowhere");
    EXPECT_FALSE(bad.isOpen());
    EXPECT_FALSE(bad.lastError().isEmpty());
    EXPECT_TRUE(bad.Eof());

    Recordset rs = db.openTable("Instruments");
    db.close();
    EXPECT_EQ(rs.text("Serial"), "V100"); // rows already read stay readable
    // Edit still succeeds after the close; the failure shows only when Update has to write.
    ASSERT_TRUE(rs.Edit());
    rs.setValue("Calls", 3);
    EXPECT_FALSE(rs.Update());
    EXPECT_FALSE(rs.Delete());
    Recordset moved = std::move(rs);
    EXPECT_FALSE(rs.AddNew()); // a moved-from recordset answers, it does not crash
    EXPECT_TRUE(rs.Eof());
}

} // namespace
