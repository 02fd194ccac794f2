// The data grid typed into as a spreadsheet user does, with real keys on a
// real display: each value is typed into its cell, a key commits it and moves
// on, and the file holds every value in its own column, on the new line and
// on an existing row alike. After each key the grid has read its source again
// before the next value comes, as while a user looks at what was typed.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include "platform/db/Database.h"
#include "platform/ui/DataGrid.h"
#include "tests/support/GridTyping.h"
#include "tests/support/QtTestSupport.h"

namespace {

const QStringList Columns{"Code", "Password", "Name", "Email"};

struct TypedRow {
    const char *key;      // pressed after each value
    int firstCol;         // where typing starts
    QStringList values;   // typed in the order the key moves through the row
    QStringList expected; // the row as stored, by column
};

// Where a key moves the current cell once it has stored the cell: columns, rows.
QPoint moveOf(const QString &key)
{
    if (key == "Tab" || key == "Right")
        return {1, 0};
    if (key == "shift+Tab" || key == "Left")
        return {-1, 0};
    return {0, key == "Up" ? -1 : 1}; // Up, and Return and Down
}

struct DataGridKeys : ::testing::Test {
    QTemporaryDir dir;
    QString path;
    platform::db::Database db;
    QWidget window;
    ui::DataGrid *grid = nullptr;

    void SetUp() override
    {
        ASSERT_TRUE(testsupport::onWindowManager());
        path = dir.filePath("customers.db");
        ASSERT_TRUE(db.open(path));
        ASSERT_TRUE(
            db.execute("CREATE TABLE Customers (Code TEXT, Password TEXT, Name TEXT, Email TEXT)"));
        ASSERT_TRUE(db.execute(
            "INSERT INTO Customers VALUES ('ALPHA', 'pw1', 'Alpha Ltd', 'a@alpha.test')"));
        // The window holds more than the grid, so focus has somewhere else to go.
        auto *layout = new QVBoxLayout(&window);
        grid = new ui::DataGrid(&window);
        layout->addWidget(grid);
        layout->addWidget(new QLineEdit(&window));
        grid->setDatabaseName(path);
        grid->setRecordSource("Customers", Columns);
        grid->setAllowAddNew(true);
        grid->setAllowDelete(true);
        ASSERT_TRUE(grid->Refresh());
        window.resize(700, 300);
        window.show();
        ASSERT_TRUE(testsupport::activate(window));
    }

    // The values typed from (gridRow, firstCol) on, each into the cell the
    // key before it moved to.
    void typeRow(const TypedRow &row, int gridRow)
    {
        const QString key = QString::fromLatin1(row.key);
        QPoint cell(row.firstCol, gridRow); // column, row
        ASSERT_TRUE(testsupport::startTypingAt(*grid, cell.y(), cell.x()));
        for (const QString &value : row.values) {
            ASSERT_TRUE(testsupport::typeIntoCell(*grid, cell.y(), cell.x(), value, key));
            cell += moveOf(key);
        }
    }

    QStringList stored(int rowid)
    {
        QStringList values;
        for (const QString &c : Columns)
            values << db.scalar(QStringLiteral("SELECT %1 FROM Customers WHERE rowid = ?").arg(c),
                                {rowid})
                          .toString();
        return values;
    }
    static std::string shown(const QStringList &values) { return values.join(" | ").toStdString(); }
};

const TypedRow NewRows[] = {
    {"Tab",
     0,
     {"BETA", "pw2", "Beta Build", "b1@beta.test"},
     {"BETA", "pw2", "Beta Build", "b1@beta.test"}},
    {"Right",
     0,
     {"BETA", "pw2", "Beta Build", "b1@beta.test"},
     {"BETA", "pw2", "Beta Build", "b1@beta.test"}},
    {"shift+Tab",
     3,
     {"b1@beta.test", "Beta Build", "pw2", "BETA"},
     {"BETA", "pw2", "Beta Build", "b1@beta.test"}},
    {"Left",
     3,
     {"b1@beta.test", "Beta Build", "pw2", "BETA"},
     {"BETA", "pw2", "Beta Build", "b1@beta.test"}},
};

TEST_F(DataGridKeys, ANewRowTypedWithEachKeyIsStoredAsTyped)
{
    for (const TypedRow &row : NewRows) {
        SCOPED_TRACE(row.key);
        ASSERT_TRUE(db.execute("DELETE FROM Customers WHERE rowid > 1"));
        ASSERT_TRUE(grid->Refresh());
        typeRow(row, grid->RowCount());
        EXPECT_EQ(db.scalar("SELECT count(*) FROM Customers").toInt(), 2);
        const int rowid = db.scalar("SELECT max(rowid) FROM Customers").toInt();
        EXPECT_EQ(shown(stored(rowid)), shown(row.expected));
    }
}

// Over an existing row each value replaces the cell's own.
TEST_F(DataGridKeys, AnExistingRowRetypedWithEachKeyKeepsEachValueInItsColumn)
{
    for (const TypedRow &row : NewRows) {
        SCOPED_TRACE(row.key);
        typeRow(row, 0);
        EXPECT_EQ(db.scalar("SELECT count(*) FROM Customers").toInt(), 1);
        EXPECT_EQ(shown(stored(1)), shown(row.expected));
        ASSERT_TRUE(db.execute(
            "UPDATE Customers SET Code = 'ALPHA', Password = 'pw1', Name = '', Email = ''"));
        ASSERT_TRUE(grid->Refresh());
    }
}

// Enter and the up and down arrows commit the cell and move down or up the column.
TEST_F(DataGridKeys, AColumnTypedDownOrUpKeepsEachValueInItsRow)
{
    ASSERT_TRUE(
        db.execute("INSERT INTO Customers VALUES ('BETA', 'pw2', 'Beta Build', 'b@beta.test')"));
    ASSERT_TRUE(grid->Refresh());
    const TypedRow columns[] = {{"Return", 2, {"North", "South"}, {"North", "South"}},
                                {"Down", 2, {"East", "West"}, {"East", "West"}},
                                {"Up", 2, {"Low", "High"}, {"High", "Low"}}};
    for (const TypedRow &column : columns) {
        SCOPED_TRACE(column.key);
        typeRow(column, column.key == QLatin1String("Up") ? 1 : 0);
        EXPECT_EQ(stored(1).value(2).toStdString(), column.expected[0].toStdString());
        EXPECT_EQ(stored(2).value(2).toStdString(), column.expected[1].toStdString());
        EXPECT_EQ(stored(1).value(1).toStdString(), "pw1") << "the next column keeps its value";
    }
    EXPECT_EQ(db.scalar("SELECT count(*) FROM Customers").toInt(), 2) << "no row was added";
}

} // namespace
