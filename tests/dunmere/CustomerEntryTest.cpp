// The customer box of the call record editor left, over a real call database: the
// code that stands, the refusals, and the record, customer and location rows after it.
#include "dunmere/CustomerEntry.h"

#include "common/calldb/CallDb.h"
#include "dunmere/CallEditor.h"
#include "platform/db/Database.h"
#include "platform/fs/Paths.h"

#include "support/QtPrinters.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace dunmere;

namespace {

// Runs enterCustomer on a table of entries and compares both its answer and the rows left in the
// database. The fixture opens its own connection to the call database. fill() resets the three
// tables to a known state, each case makes one entry, and the record, customer and location rows
// are then read back.
class CustomerEntryRows : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir().mkpath(platform::fs::Paths::programFolder());
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no case runs against a
        // database that did not open.
        ASSERT_TRUE(calldb::Check_DB().ok);
        ASSERT_TRUE(db.open(calldb::databasePath(), false));
    }
    // A1 and A2 store into C:\SITE for OLD, B1 alone into C:\ELSEWHERE for OLD, N1 into
    // C:\NORTH for ACME, whose location and customer (metric) rows exist.
    void fill()
    {
        // Table names cannot be bound as parameters, so they are put into the text; the one with a
        // space carries its own quotes.
        for (const char *table : {"\"Remote Tremlogs\"", "Customers", "Locations"})
            ASSERT_TRUE(db.execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table))));
        const char *records[][3] = {{"A1", "C:\\SITE", "OLD"},
                                    {"A2", "C:\\SITE", "OLD"},
                                    {"B1", "C:\\ELSEWHERE", "OLD"},
                                    {"N1", "C:\\NORTH", "ACME"}};
        for (const auto &r : records)
            ASSERT_TRUE(
                db.execute("INSERT INTO \"Remote Tremlogs\" (GraphSerial, GraphFolder, CustCode) "
                           "VALUES (?, ?, ?)",
                           {r[0], r[1], r[2]}));
        ASSERT_TRUE(addCustomer("ACME"));
        // Starts at MM so that the case expecting IN proves a change of units.
        ASSERT_TRUE(setCustomerUnits("ACME", "MM"));
        ASSERT_TRUE(addLocation("C:\\NORTH", "North pit", "ACME"));
    }
    QString recordCustomer(const QString &serial)
    {
        return db.scalar("SELECT CustCode FROM \"Remote Tremlogs\" WHERE GraphSerial = ?", {serial})
            .toString();
    }
    int rows(const char *table)
    {
        return db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table)))
            .toInt();
    }
    platform::db::Database db;
};

TEST_F(CustomerEntryRows, TheCodeThatStandsAndTheRowsThatFollowIt)
{
    using R = CustomerRefusal;
    const struct Case {
        const char *name;
        CustomerEntry entry;
        R refusal;
        const char *code, *refused;
        bool customerSet;
        const char *record;   // the record's CustCode afterwards
        // An empty string still demands a row, one without units; only nullptr means no row.
        const char *units;    // the code's customer row afterwards; nullptr: none
        const char *location; // the folder's location's CustCode afterwards; nullptr: none
    } cases[] = {
        {"a new customer for the folder's only instrument",
         {"NEWCO", "OLD", "B1", "C:\\ELSEWHERE", true},
         R::None,
         "NEWCO",
         "",
         true,
         "NEWCO",
         "",
         "NEWCO"},
        {"the folder kept by another instrument",
         {"NEWCO", "OLD", "A1", "C:\\SITE", false},
         R::FolderTaken,
         "OLD",
         "NEWCO",
         true,
         "OLD",
         "",
         "OLD"},
        {"a known customer takes the chosen units",
         {"ACME", "ACME", "N1", "C:\\NORTH", true},
         R::None,
         "ACME",
         "",
         true,
         "ACME",
         "IN",
         "ACME"},
        {"an emptied box is no customer",
         {"", "ACME", "N1", "C:\\NORTH", false},
         R::None,
         "NONE",
         "",
         false,
         "NONE",
         "",
         "NONE"},
        {"two words",
         {"TREM LOG", "OLD", "B1", "C:\\ELSEWHERE", false},
         R::NotOneWord,
         "NONE",
         "",
         false,
         "OLD",
         nullptr,
         nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Refilled for each case because entries change the rows: the first case moves B1 to
        // NEWCO, while the last needs B1 back at OLD.
        fill();
        const int customersBefore = rows("Customers");
        const CustomerEntered e = enterCustomer(c.entry);
        EXPECT_EQ(e.refusal, c.refusal);
        EXPECT_EQ(e.code, QString(c.code));
        EXPECT_EQ(e.refusedCode, QString(c.refused));
        EXPECT_EQ(e.customerSet, c.customerSet);
        EXPECT_EQ(recordCustomer(c.entry.serial), QString(c.record));
        // A2 is not the edited serial in any case, so it must keep OLD even when A1, in the same
        // folder, is edited.
        EXPECT_EQ(recordCustomer("A2"), "OLD");
        if (c.units) {
            EXPECT_EQ(customerUnits(c.code), std::optional<QString>(c.units));
        } else {
            // With no row expected, the count must stay at the one customer fill() added, ACME.
            EXPECT_EQ(rows("Customers"), customersBefore);
        }
        const std::optional<Location> location = findLocation(c.entry.folder);
        EXPECT_EQ(location.has_value(), c.location != nullptr);
        // EXPECT lets the case go on after a mismatch, so both sides are checked before either is
        // dereferenced.
        if (location && c.location) {
            EXPECT_EQ(location->custCode, QString(c.location));
        }
    }
}

} // namespace
