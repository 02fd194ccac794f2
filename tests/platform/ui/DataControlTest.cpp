// The record navigator over a real SQLite table: rows in table order, bound boxes,
// write-back on every move, on Refresh and before AddNew, a refused value reported with
// its field and the row kept; Delete and the moves around it. The data grid's additions:
// the new line, deleting, read-only, the row choice and a masked column.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include "platform/db/Database.h"
#include "platform/ui/DataControl.h"
#include "platform/ui/DataGrid.h"
#include "tests/support/QtTestSupport.h"

using namespace ui;

namespace {

struct DataFixture : ::testing::Test {
    QTemporaryDir dir;
    QString path;
    platform::db::Database db;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("calls.db");
        ASSERT_TRUE(db.open(path));
        ASSERT_TRUE(db.execute("CREATE TABLE \"Call List\" (Serial TEXT CHECK (Serial <> ''), "
                               "Phone TEXT, Hour TEXT)"));
        for (const char *s : {"A1", "B2", "C3"})
            ASSERT_TRUE(db.execute("INSERT INTO \"Call List\" (Serial, Phone) VALUES (?, ?)",
                                   {QString(s), QString("555-") + s}));
    }
    QString stored(int rowid, const char *field)
    {
        return db
            .scalar(QStringLiteral("SELECT %1 FROM \"Call List\" WHERE rowid = ?").arg(field),
                    {rowid})
            .toString();
    }
};

struct NavigatorFixture : DataFixture {
    DataControl nav;
    QLineEdit serial, phone;
    QComboBox hour;

    void SetUp() override
    {
        DataFixture::SetUp();
        hour.setEditable(true);
        nav.setDatabaseName(path);
        nav.setRecordSource("call list"); // names match without regard to letter case
        nav.bind(&serial, "SERIAL");
        nav.bind(&phone, "Phone");
        nav.bind(&hour, "Hour");
        ASSERT_TRUE(nav.Refresh());
    }
};

TEST_F(NavigatorFixture, MovesThroughTheRowsInTableOrder)
{
    QSignalSpy repositions(&nav, &DataControl::Reposition);
    EXPECT_EQ(nav.RecordCount(), 3);
    EXPECT_EQ(serial.text(), "A1");
    EXPECT_EQ(hour.currentText(), ""); // null shows as the empty text
    EXPECT_EQ(nav.fieldNames(), QStringList({"Serial", "Phone", "Hour"}));
    nav.MoveNext();
    EXPECT_EQ(phone.text(), "555-B2");
    nav.MoveLast();
    EXPECT_EQ(nav.AbsolutePosition(), 2);
    nav.MoveNext(); // after the last row: none current, boxes empty
    EXPECT_FALSE(nav.hasCurrentRow());
    EXPECT_EQ(serial.text(), "");
    nav.MoveFirst();
    nav.MovePrevious();
    EXPECT_EQ(nav.AbsolutePosition(), -1);
    EXPECT_TRUE(nav.setAbsolutePosition(1));
    EXPECT_EQ(serial.text(), "B2");
    EXPECT_FALSE(nav.setAbsolutePosition(3));
    EXPECT_EQ(repositions.count(), 6);
    EXPECT_EQ(nav.fieldText(2, "serial"), "C3");
}

TEST_F(NavigatorFixture, ChangedBoxesAreWrittenBackOnLeavingTheRow)
{
    phone.setText("999");
    hour.setEditText("07");
    EXPECT_EQ(stored(1, "Phone"), "555-A1"); // nothing written while typing
    nav.MoveNext();
    EXPECT_EQ(stored(1, "Phone"), "999");
    EXPECT_EQ(stored(1, "Hour"), "07");
    EXPECT_TRUE(db.scalar("SELECT Hour IS NULL FROM \"Call List\" WHERE rowid = 2").toBool())
        << "an unchanged empty box leaves a null alone";
    phone.setText("888");
    ASSERT_TRUE(nav.Refresh());
    EXPECT_EQ(stored(2, "Phone"), "888");
    EXPECT_EQ(serial.text(), "B2") << "Refresh keeps the current row";
    // Another writer's change is seen after a refresh.
    db.execute("UPDATE \"Call List\" SET Phone = 'outside' WHERE rowid = 2");
    nav.Refresh();
    EXPECT_EQ(phone.text(), "outside");
}

TEST_F(NavigatorFixture, RefusedValueIsReportedAndTheRowStays)
{
    serial.setText("");
    testsupport::answerButton(platform::dialogs::vbOK);
    EXPECT_FALSE(nav.MoveNext());
    ASSERT_EQ(testsupport::messages().size(), 1u);
    EXPECT_TRUE(testsupport::messages()[0].text.contains("Serial"))
        << testsupport::messages()[0].text.toStdString();
    EXPECT_EQ(nav.AbsolutePosition(), 0);
    EXPECT_EQ(serial.text(), "") << "the typed value stays";
    serial.setText("A9");
    EXPECT_TRUE(nav.MoveNext());
    EXPECT_EQ(stored(1, "Serial"), "A9");
}

TEST_F(NavigatorFixture, AddNewDeleteAndTheMovesAroundThem)
{
    nav.MoveNext();
    phone.setText("written first");
    ASSERT_TRUE(nav.AddNew({{"Serial", "D4"}, {"Phone", "NONE"}}));
    EXPECT_EQ(stored(2, "Phone"), "written first");
    EXPECT_EQ(serial.text(), "B2") << "the current row stays current";
    nav.MoveLast();
    EXPECT_EQ(serial.text(), "D4");
    EXPECT_EQ(nav.RecordCount(), 4);

    testsupport::answerButton(platform::dialogs::vbOK);
    EXPECT_FALSE(nav.AddNew({{"Serial", ""}})) << "a refused new row is reported";

    nav.setAbsolutePosition(1);
    phone.setText("never written");
    ASSERT_TRUE(nav.Delete());
    EXPECT_FALSE(nav.hasCurrentRow());
    EXPECT_EQ(nav.RecordCount(), 3);
    nav.MovePrevious();
    EXPECT_EQ(serial.text(), "A1");
    nav.MoveNext();
    EXPECT_EQ(serial.text(), "C3");
    EXPECT_EQ(db.scalar("SELECT count(*) FROM \"Call List\" WHERE Phone = 'never written'").toInt(),
              0);
    // After deleting, MoveNext goes on to the row after the deleted one.
    ASSERT_TRUE(nav.Delete());
    nav.MoveNext();
    EXPECT_EQ(serial.text(), "D4");
}

// Rows another writer adds after the navigator read the table are reached and shown with
// their own fields; boxes that show no row never write into a row that came meanwhile.
TEST_F(NavigatorFixture, RowsAddedMeanwhileAreShownAndNoBlankFormIsSavedOverThem)
{
    nav.MoveLast();
    ASSERT_TRUE(db.execute(
        "INSERT INTO \"Call List\" (Serial, Phone, Hour) VALUES ('VX1234', '555-VX', '09')"));
    nav.MoveNext();
    EXPECT_EQ(serial.text(), "VX1234");
    EXPECT_EQ(phone.text(), "555-VX");
    EXPECT_EQ(hour.currentText(), "09");

    nav.MoveNext(); // after the last row: the boxes show none
    ASSERT_TRUE(db.execute("INSERT INTO \"Call List\" (Serial, Phone) VALUES ('E5', '555-E5')"));
    serial.setText("TYPED");
    phone.setText("");
    ASSERT_TRUE(nav.AddNew({{"Serial", "F6"}}));
    EXPECT_FALSE(nav.hasCurrentRow()) << "still no row current";
    nav.MoveLast();
    nav.MoveFirst();
    EXPECT_EQ(
        db.scalar(
              "SELECT group_concat(Serial || '=' || coalesce(Phone, ''), ' ') FROM \"Call List\"")
            .toString(),
        "A1=555-A1 B2=555-B2 C3=555-C3 VX1234=555-VX E5=555-E5 F6=");
    EXPECT_TRUE(testsupport::messages().empty());
}

TEST_F(NavigatorFixture, TheButtonsStopAtTheFirstAndTheLastRow)
{
    auto buttons = nav.findChildren<QPushButton *>();
    ASSERT_EQ(buttons.size(), 4);
    buttons[1]->click(); // "<" on the first row
    EXPECT_EQ(serial.text(), "A1");
    buttons[3]->click();
    buttons[2]->click(); // ">" on the last row
    EXPECT_EQ(serial.text(), "C3");
    EXPECT_TRUE(nav.hasCurrentRow());
    ASSERT_TRUE(nav.Delete()); // in a deleted row's place ">" goes on to the next row
    nav.MoveFirst();
    buttons[2]->click();
    EXPECT_EQ(serial.text(), "B2");
}

// A refusal check answers a value before the database sees it: its own message, nothing
// of the row written, the row kept.
TEST_F(NavigatorFixture, TheRefusalCheckAnswersBeforeTheDatabase)
{
    nav.setRefusalCheck([](const QString &field, const QString &value) {
        return field == "Serial" && value.isEmpty() ? QStringLiteral("The serial is needed.")
                                                    : QString();
    });
    phone.setText("changed");
    serial.setText("");
    testsupport::answerButton(platform::dialogs::vbOK);
    EXPECT_FALSE(nav.MoveNext());
    ASSERT_EQ(testsupport::messages().size(), 1u);
    EXPECT_EQ(testsupport::messages()[0].text, "The serial is needed.");
    EXPECT_EQ(stored(1, "Phone"), "555-A1") << "a refused record is not written in part";
    EXPECT_EQ(nav.AbsolutePosition(), 0);
    serial.setText("A1");
    EXPECT_TRUE(nav.MoveNext());
    EXPECT_EQ(stored(1, "Phone"), "changed");
}

TEST_F(NavigatorFixture, MouseDownOnTheNavigatorAndItsButtons)
{
    QSignalSpy downs(&nav, &DataControl::MouseDown);
    nav.setCaption("Graphs");
    nav.resize(300, 30);
    nav.show();
    QTest::mouseClick(&nav, Qt::LeftButton, {}, QPoint(150, 15));
    auto buttons = nav.findChildren<QPushButton *>();
    ASSERT_EQ(buttons.size(), 4);
    QTest::mouseClick(buttons.last(), Qt::LeftButton);
    EXPECT_EQ(downs.count(), 2);
    EXPECT_EQ(serial.text(), "C3") << "the last button moves last";
    EXPECT_EQ(nav.Caption(), "Graphs");
    nav.setEnabled(false);
    EXPECT_FALSE(buttons.first()->isEnabled());
}

TEST_F(DataFixture, GridAddsDeletesAndChoosesRows)
{
    DataGrid grid;
    grid.setDatabaseName(path);
    grid.setRecordSource("Call List", {"Serial", "Phone"});
    grid.setAllowAddNew(true);
    grid.setAllowDelete(true);
    ASSERT_TRUE(grid.Refresh());
    EXPECT_EQ(grid.RowCount(), 3);
    EXPECT_EQ(grid.model()->rowCount(), 4) << "the new line";
    // Typing into the new line inserts a row.
    EXPECT_TRUE(grid.model()->setData(grid.model()->index(3, 1), "E5", Qt::EditRole));
    QCoreApplication::processEvents();
    EXPECT_EQ(grid.RowCount(), 4);
    EXPECT_EQ(grid.cellText(3, 0), "E5");
    EXPECT_TRUE(grid.deleteRow(0));
    EXPECT_EQ(grid.cellText(0, 0), "B2");
    EXPECT_EQ(db.scalar("SELECT count(*) FROM \"Call List\"").toInt(), 3);

    QSignalSpy chosen(&grid, &DataGrid::rowChosen);
    grid.show();
    grid.setCurrentIndex(grid.model()->index(1, 1));
    QTest::keyClick(&grid, Qt::Key_Return);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen[0][0].toInt(), 1);
    QTest::keyClick(&grid, Qt::Key_Delete);
    EXPECT_EQ(grid.RowCount(), 2);
}

// The current cell, its signals, the delete question, the column size and
// the refusal check: the file is read back after each step.
TEST_F(DataFixture, GridTellsItsCurrentCellAsksBeforeDeletingAndRefusesRows)
{
    DataGrid grid;
    grid.setDatabaseName(path);
    grid.setRecordSource("Call List", {"Serial", "Phone"});
    grid.setAllowAddNew(true);
    grid.setAllowDelete(true);
    grid.setColumnSize(1, 4);
    grid.setDeleteQuestion("Delete the row?", "Confirm");
    grid.setRefusalCheck([](int row, const QVariantMap &values) {
        return row < 0 && values.value("Serial").toString().isEmpty()
                   ? QStringLiteral("A serial first")
                   : QString();
    });
    QSignalSpy moved(&grid, &DataGrid::RowColChange);
    QSignalSpy typed(&grid, &DataGrid::cellTextChanged);
    ASSERT_TRUE(grid.Refresh());
    ASSERT_EQ(moved.count(), 1) << "the first row becomes current as the table opens";
    EXPECT_EQ(moved[0][0].toInt(), 0);
    EXPECT_EQ(grid.Row(), 0);
    EXPECT_EQ(grid.Col(), 0);
    grid.setRow(2);
    grid.setCol(1);
    EXPECT_EQ(moved.count(), 2);
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.Col(), 1);

    // A phone cut to its four characters; the current cell stays after the re-read.
    EXPECT_TRUE(grid.model()->setData(grid.model()->index(2, 2), "555-9999", Qt::EditRole));
    QCoreApplication::processEvents();
    EXPECT_EQ(stored(3, "Phone"), "555-");
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.Col(), 1);

    // The new line refuses a row without a serial, with the check's message.
    testsupport::answerButton(platform::dialogs::vbOK);
    EXPECT_FALSE(grid.model()->setData(grid.model()->index(3, 2), "555-0", Qt::EditRole));
    EXPECT_EQ(testsupport::messages().back().text, "A serial first");
    EXPECT_EQ(db.scalar("SELECT count(*) FROM \"Call List\"").toInt(), 3);

    // Each key typed into a cell is told.
    grid.show();
    grid.setCurrentIndex(grid.model()->index(1, 1));
    grid.edit(grid.currentIndex());
    auto *editor = grid.findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    editor->clear();
    QTest::keyClicks(editor, "Z9");
    ASSERT_EQ(typed.count(), 2);
    EXPECT_EQ(typed.back()[0].toInt(), 1);
    EXPECT_EQ(typed.back()[1].toInt(), 0);
    EXPECT_EQ(typed.back()[2].toString(), "Z9");
    QTest::keyClick(editor, Qt::Key_Escape);

    // Delete asks; No keeps the row, Yes removes it.
    testsupport::answerButton(platform::dialogs::vbNo);
    QTest::keyClick(&grid, Qt::Key_Delete);
    EXPECT_EQ(testsupport::messages().back().text, "Delete the row?");
    EXPECT_EQ(db.scalar("SELECT count(*) FROM \"Call List\"").toInt(), 3);
    testsupport::answerButton(platform::dialogs::vbYes);
    QTest::keyClick(&grid, Qt::Key_Delete);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM \"Call List\" WHERE Serial = 'B2'").toInt(), 0);
    EXPECT_EQ(grid.RowCount(), 2);
}

// A required column typed last: the new line keeps and shows the values typed
// before it and stores the row with all of them; leaving the line meanwhile says why.
TEST_F(DataFixture, TheNewLineKeepsItsValuesUntilTheTableTakesTheRow)
{
    ASSERT_TRUE(db.execute("CREATE TABLE Customers (Code TEXT NOT NULL, Name TEXT, Units TEXT)"));
    ASSERT_TRUE(db.execute("INSERT INTO Customers VALUES ('ALPHA', 'Alpha Ltd', 'MM')"));
    DataGrid grid;
    grid.setDatabaseName(path);
    grid.setRecordSource("Customers", {"Code", "Name", "Units"});
    grid.setAllowAddNew(true);
    grid.setNotStoredText("Not stored yet: %1");
    ASSERT_TRUE(grid.Refresh());
    grid.show();
    QAbstractItemModel &m = *grid.model();
    grid.setCurrentIndex(m.index(1, 3));
    EXPECT_TRUE(m.setData(m.index(1, 3), "IN", Qt::EditRole));
    EXPECT_TRUE(m.setData(m.index(1, 2), "Beta Build", Qt::EditRole));
    QCoreApplication::processEvents();
    EXPECT_EQ(db.scalar("SELECT count(*) FROM Customers").toInt(), 1) << "no code yet";
    EXPECT_EQ(m.data(m.index(1, 3)).toString(), "IN") << "the new line shows what was typed";

    testsupport::answerButton(platform::dialogs::vbOK);
    grid.setCurrentIndex(m.index(0, 1));
    QCoreApplication::processEvents();
    EXPECT_TRUE(testsupport::messages().back().text.startsWith("Not stored yet: "));
    EXPECT_EQ(m.data(m.index(1, 2)).toString(), "Beta Build") << "kept to be completed";

    grid.setCurrentIndex(m.index(1, 1));
    EXPECT_TRUE(m.setData(m.index(1, 1), "BETA", Qt::EditRole));
    QCoreApplication::processEvents();
    EXPECT_EQ(db.scalar("SELECT Code || '|' || Name || '|' || Units FROM Customers WHERE rowid = 2")
                  .toString(),
              "BETA|Beta Build|IN");
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(m.data(m.index(2, 2)).toString(), "") << "a fresh new line";
}

TEST_F(DataFixture, ReadOnlyGridWithAMaskedColumn)
{
    DataGrid grid;
    grid.setDatabaseName(path);
    grid.setRecordSource("Call List", {"Serial", "Phone"});
    grid.setReadOnly(true);
    grid.setMaskedColumn(1);
    ASSERT_TRUE(grid.Refresh());
    EXPECT_EQ(grid.model()->rowCount(), 3) << "no new line";
    EXPECT_FALSE(grid.model()->flags(grid.model()->index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_EQ(grid.cellText(0, 1), "****");
    EXPECT_EQ(grid.model()->data(grid.model()->index(0, 2)).toString(), "****");
    EXPECT_EQ(grid.cellValue(0, 1).toString(), "555-A1");
    grid.show();
    grid.setCurrentIndex(grid.model()->index(0, 1));
    QTest::keyClick(&grid, Qt::Key_Delete);
    EXPECT_EQ(grid.RowCount(), 3) << "deleting is not allowed";
}

} // namespace
