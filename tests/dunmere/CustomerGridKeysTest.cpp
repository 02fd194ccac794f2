// "Select/Maintain Customers" typed into with real keys on a real display, as an
// office types customers: each value followed by Tab (or Shift+Tab from the last
// column back), each key's value seen in the grid before the next value. The
// call database holds every value in its own column.
#include "dunmere/ui/PullCustomer.h"

#include "common/calldb/CallDb.h"
#include "platform/db/Database.h"
#include "platform/fs/Paths.h"
#include "platform/ui/DataGrid.h"

#include "support/CaseSandbox.h"
#include "support/GridTyping.h"
#include "support/QtTestSupport.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

using platform::fs::Paths;

struct TypedCustomer {
    const char *key; // pressed after each value
    bool backwards;  // typed from the last column to the first
};

TEST(CustomerGridKeys, CustomersTypedWithTabOrShiftTabAreStoredColumnByColumn)
{
    ASSERT_TRUE(testsupport::onWindowManager());
    QDir().mkpath(Paths::programFolder());
    ASSERT_TRUE(Paths::makeWorkFolder());
    ASSERT_TRUE(calldb::Check_DB().ok);
    PullCustomer::PassVar = QStringLiteral("CustomerDB");
    PullCustomer &window = Forms::PullCustomer();
    window.Show();
    ASSERT_TRUE(testsupport::activate(window));
    ui::DataGrid &grid = *window.DBGrid1;

    const QStringList rows[] = {
        {"BETA", "pw2", "Beta Build", "b1@beta.test", "b2@beta.test", "b3@beta.test", "MM"},
        {"GAMMA", "pw3", "Gamma Co", "g1@gamma.test", "g2@gamma.test", "g3@gamma.test", "IN"}};
    const TypedCustomer keys[] = {{"Tab", false}, {"shift+Tab", true}};
    for (int r = 0; r < 2; ++r) {
        SCOPED_TRACE(keys[r].key);
        const QStringList &row = rows[r];
        ASSERT_EQ(grid.ColCount(), row.size());
        const int newLine = grid.RowCount();
        const int first = keys[r].backwards ? grid.ColCount() - 1 : 0;
        ASSERT_TRUE(testsupport::startTypingAt(grid, newLine, first));
        for (int i = 0; i < row.size(); ++i) {
            const int col = keys[r].backwards ? row.size() - 1 - i : i;
            ASSERT_TRUE(testsupport::typeIntoCell(grid, newLine, col, row[col],
                                                  QString::fromLatin1(keys[r].key)));
        }
    }
    ui::Forms::unloadAll();

    platform::db::Database db;
    ASSERT_TRUE(db.open(calldb::databasePath(), false));
    const QString stored = db.scalar("SELECT group_concat(r, ' / ') FROM (SELECT ifnull(CustCode, "
                                     "'') || '|' || ifnull(CustPassword, '') "
                                     "|| '|' || ifnull(CustName, '') || '|' || ifnull(CustEmail, "
                                     "'') || '|' || ifnull(CustEmail2, '') || "
                                     "'|' || ifnull(CustEmail3, '') || '|' || ifnull(CustINMM, '') "
                                     "AS r FROM Customers WHERE rowid > 1 "
                                     "ORDER BY rowid)")
                               .toString();
    EXPECT_EQ(stored.toStdString(), (rows[0].join('|') + " / " + rows[1].join('|')).toStdString());
}

} // namespace
