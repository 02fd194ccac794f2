// The address book's store on a real KRPCONFIG.mdb: the two lists, the
// writers with the links between dial and network rows, records picked by
// rowid, refused values and a database that cannot be read.

#include "quillon/comms/AddressBookStore.h"

#include "tests/quillon/startup/StartupFixture.h"

#include <QFile>

using namespace comms::addressbook;
using namespace startuptest;

namespace {

// Runs the address book's store against a database file that Check_DB creates for each test.
// Writers take a row by reference, and a successful add fills in its rowid; later edits and
// deletes use that rowid. Dial and network rows are linked by the telephone text alone, compared
// without regard to letter case, so many cases use numbers with letters in them. Results are
// checked both through the store's own readers and by direct SQL, and failures are provoked with
// triggers or by spoiling the file.
QString q(const char *text)
{
    return QString::fromUtf8(text);
}

int count(const char *statement, const QVariantList &params = {})
{
    return scalar(q(statement), params).toInt();
}

// Looks a row up by its serial alone, so the cases that use it give their network rows different
// serials.
QString networkKeyOf(const char *serial)
{
    return scalar(q("SELECT NKeyPhone FROM Network WHERE NSerial = ?"), {q(serial)}).toString();
}

// Reads the mark of one record by rowid, which tells apart two dial rows that share a number.
bool graphNetOf(qint64 rowid)
{
    return scalar(q("SELECT GraphNet FROM \"KRP AddressBook\" WHERE rowid = ?"), {rowid}).toBool();
}

// A row whose fields pass the store's checks, provided the serial is not empty. The refusal cases
// start from it and spoil one field each, so the reason reported can only come from that field.
NetworkRow radioRow(const char *serial)
{
    NetworkRow row;
    row.serial = q(serial);
    row.location = q("Bench 3");
    row.callAddress = q("0417");
    row.unlock = q("1234");
    row.escape = q("+++");
    return row;
}

class AddressBookStoreTest : public StartupTest {
protected:
    void SetUp() override
    {
        // A skip in the base class ends only the base's SetUp, so it has to be asked about here
        // before the database is touched.
        StartupTest::SetUp();
        if (IsSkipped())
            return;
        QString error;
        // A fatal failure here keeps the test body from running on a database that was not built.
        ASSERT_TRUE(startup::Check_DB(&error)) << error.toStdString();
    }

    // Stores the row without the gateway mark; addNetwork is what sets the mark later. The
    // returned row carries its new rowid. The check is an EXPECT because an ASSERT cannot be used
    // in a function that returns a value.
    DialRow addGateway(const char *company, const char *phone)
    {
        DialRow row{0, false, q(company), q("Pit"), q(phone)};
        EXPECT_TRUE(addDial(row).ok());
        return row;
    }
};

TEST_F(AddressBookStoreTest, ListsTheDialRowsAndTheNetworkRowsOfAKeyInAnyCase)
{
    Rows<DialRow> dial = readDialRows();
    EXPECT_TRUE(dial.error.isEmpty());
    EXPECT_TRUE(dial.rows.empty());

    // The seed row belongs to the key "NONE" only.
    ASSERT_EQ(readNetworkRows(q("none")).rows.size(), 1u);
    EXPECT_EQ(readNetworkRows(q("NONE")).rows.front().serial, "NONE");
    EXPECT_TRUE(readNetworkRows(q("LOCAL")).rows.empty());

    // Upper-casing covers every letter, not only ASCII ones.
    sql(q("INSERT INTO Network (NKeyPhone, NSerial, NUnlock) VALUES ('gw-münchen', 'a1', 'x'), "
          "('GW-MÜNCHEN', 'a2', 'y'), "
          "('gw-munchen', 'b1', 'z')"));
    // The key and the first two rows become "GW-MÜNCHEN" in upper case, while "gw-munchen" has a
    // plain U and stays out. SQLite's built-in upper() changes ASCII letters only and would leave
    // the small ü of the key different from the Ü of a2.
    Rows<NetworkRow> net = readNetworkRows(q("GW-MüNCHEN"));
    ASSERT_EQ(net.rows.size(), 2u);
    EXPECT_EQ(net.rows[0].serial, "a1");
    EXPECT_EQ(net.rows[1].serial, "a2");
    EXPECT_EQ(net.rows[1].unlock, "y");
    EXPECT_GT(net.rows[1].rowid, net.rows[0].rowid);
}

TEST_F(AddressBookStoreTest, DialRowsRoundTripWithNotAvailableAndTheirNetworkFollowsANewNumber)
{
    // The mark is stored as given, although no network row exists for this number yet. Company and
    // location are empty and come back as "N/A", written into the caller's row too.
    DialRow row{0, true, QString(), QString(), q("5551234")};
    ASSERT_TRUE(addDial(row).ok());
    EXPECT_GT(row.rowid, 0);
    EXPECT_EQ(row.company, "N/A"); // the grid shows what was stored
    Rows<DialRow> dial = readDialRows();
    ASSERT_EQ(dial.rows.size(), 1u);
    EXPECT_EQ(dial.rows[0].rowid, row.rowid);
    EXPECT_TRUE(dial.rows[0].graphNet);
    EXPECT_EQ(dial.rows[0].location, "N/A");
    EXPECT_EQ(dial.rows[0].phoneNumber, "5551234");

    sql(q("INSERT INTO Network (NKeyPhone, NSerial) VALUES ('5551234', 'n1'), ('5551234', 'n2'), "
          "('5550000', 'other')"));
    row.company = q("Quarry Süd");
    ASSERT_TRUE(editDial(row).ok()); // same number: the network stays
    EXPECT_EQ(networkKeyOf("n1"), "5551234");

    // Both rows under the old number follow to the new one, while 5550000 is left alone.
    row.phoneNumber = q("+49 5551");
    ASSERT_TRUE(editDial(row).ok());
    EXPECT_EQ(readDialRows().rows[0].company, "Quarry Süd");
    EXPECT_EQ(networkKeyOf("n1"), "+49 5551");
    EXPECT_EQ(networkKeyOf("n2"), "+49 5551");
    EXPECT_EQ(networkKeyOf("other"), "5550000");

    // Deleting a gateway does not delete its network rows. A second delete or an edit with the
    // same rowid then finds no record, and says so instead of adding one.
    ASSERT_TRUE(deleteDial(row.rowid).ok());
    EXPECT_TRUE(readDialRows().rows.empty());
    EXPECT_EQ(count("SELECT count(*) FROM Network WHERE NKeyPhone = '+49 5551'"),
              2); // left as they were
    EXPECT_EQ(deleteDial(row.rowid).outcome, Outcome::RecordNotFound);
    EXPECT_EQ(editDial(row).message, "Record not found.");
}

TEST_F(AddressBookStoreTest, AnAddNeverTakesOverNetworkRowsWithoutAKey)
{
    // An add has no old number. If it re-keyed network rows as an edit does, an empty old number
    // would match this row and hand it to the new entry.
    sql(q("INSERT INTO Network (NKeyPhone, NSerial) VALUES ('', 'orphan')"));
    DialRow row{0, false, q("Quarry"), q("Pit"), q("5551234")};
    ASSERT_TRUE(addDial(row).ok());
    EXPECT_EQ(networkKeyOf("orphan"), "");
}

TEST_F(AddressBookStoreTest, NetworkRowsKeepTheirGatewayMarked)
{
    // The two numbers differ only in letter case, so both match the key. The mark goes to the row
    // stored first, and the twin keeps its own unmarked state.
    const DialRow gateway = addGateway("Quarry", "555-gw");
    const DialRow twin = addGateway("Quarry copy", "555-GW");

    NetworkRow first = radioRow("S100");
    WriteResult added = addNetwork(first, q("555-gw"));
    ASSERT_TRUE(added.ok());
    EXPECT_FALSE(added.gatewayMissing);
    EXPECT_EQ(first.keyPhone, "555-gw");
    EXPECT_TRUE(graphNetOf(gateway.rowid));
    EXPECT_FALSE(graphNetOf(twin.rowid)); // the first row of the number only

    // The key is written in the other case here, yet the row joins the same list as the first one.
    NetworkRow second = radioRow("S200");
    ASSERT_TRUE(addNetwork(second, q("555-GW")).ok());
    second.location = q("Crusher");
    ASSERT_TRUE(editNetwork(second, q("555-GW")).ok());
    Rows<NetworkRow> net = readNetworkRows(q("555-gw"));
    ASSERT_EQ(net.rows.size(), 2u);
    EXPECT_EQ(net.rows[1].location, "Crusher");
    EXPECT_EQ(net.rows[1].callAddress, "0417");

    // The mark follows the number of rows left under the key: one left keeps it, none left clears
    // it and sets gatewayCleared.
    WriteResult oneLeft = deleteNetwork(first.rowid, q("555-gw"));
    ASSERT_TRUE(oneLeft.ok());
    EXPECT_FALSE(oneLeft.gatewayCleared);
    EXPECT_TRUE(graphNetOf(gateway.rowid));

    WriteResult noneLeft = deleteNetwork(second.rowid, q("555-gw"));
    ASSERT_TRUE(noneLeft.ok());
    EXPECT_TRUE(noneLeft.gatewayCleared);
    EXPECT_FALSE(graphNetOf(gateway.rowid));
    EXPECT_FALSE(readDialRows().rows[0].graphNet);
}

TEST_F(AddressBookStoreTest, LocalAndOwnerlessNetworkRowsAreStored)
{
    // "LOCAL" has no dial row by design of the key, so its absence is not reported as a missing
    // gateway.
    NetworkRow local = radioRow("L1");
    WriteResult toLocal = addNetwork(local, q("LOCAL"));
    ASSERT_TRUE(toLocal.ok());
    EXPECT_FALSE(toLocal.gatewayMissing);
    EXPECT_EQ(readNetworkRows(q("local")).rows.size(), 1u);

    // An ownerless row is still stored; gatewayMissing is a warning beside a successful result,
    // not a refusal.
    NetworkRow stray = radioRow("X1");
    WriteResult ownerless = addNetwork(stray, q("5559999"));
    ASSERT_TRUE(ownerless.ok());
    EXPECT_TRUE(ownerless.gatewayMissing);
    EXPECT_EQ(networkKeyOf("X1"), "5559999");
    EXPECT_EQ(gatewayMissingMessage(), "Main Addressbook entry not found.");

    // This was the last row under its number, but there is no dial row whose mark could be
    // cleared, so gatewayCleared stays false.
    WriteResult deleted = deleteNetwork(stray.rowid, q("5559999"));
    ASSERT_TRUE(deleted.ok());
    EXPECT_TRUE(deleted.gatewayMissing);
    EXPECT_FALSE(deleted.gatewayCleared);
}

TEST_F(AddressBookStoreTest, RowsWithTheSameKeyAreEditedAndDeletedByRowid)
{
    const DialRow first = addGateway("First", "5551234");
    DialRow second = addGateway("Second", "5551234");
    second.location = q("Changed");
    ASSERT_TRUE(editDial(second).ok());
    ASSERT_TRUE(deleteDial(first.rowid).ok());
    Rows<DialRow> dial = readDialRows();
    ASSERT_EQ(dial.rows.size(), 1u);
    EXPECT_EQ(dial.rows[0].company, "Second");
    EXPECT_EQ(dial.rows[0].location, "Changed");

    // The serials differ only in letter case and the key is the same, so a lookup by key and
    // serial that ignored case would hit both rows. Only the rowid separates them.
    NetworkRow a = radioRow("S1");
    NetworkRow b = radioRow("s1");
    ASSERT_TRUE(addNetwork(a, q("5551234")).ok());
    ASSERT_TRUE(addNetwork(b, q("5551234")).ok());
    b.escape = q("###");
    ASSERT_TRUE(editNetwork(b, q("5551234")).ok());
    ASSERT_TRUE(deleteNetwork(a.rowid, q("5551234")).ok());
    Rows<NetworkRow> net = readNetworkRows(q("5551234"));
    ASSERT_EQ(net.rows.size(), 1u);
    EXPECT_EQ(net.rows[0].serial, "s1");
    EXPECT_EQ(net.rows[0].escape, "###");
}

TEST_F(AddressBookStoreTest, RefusedValuesWriteNothing)
{
    const DialRow gateway = addGateway("Quarry", "5551234");
    struct Case {
        const char *what;
        NetworkRow row;
        const char *reason;
    };
    NetworkRow longUnlock = radioRow("S1");
    // One character over the limit: 26 nines against 25.
    longUnlock.unlock = QString(26, QLatin1Char('9')); // NUnlock holds 25
    NetworkRow noSerial = radioRow("");
    NetworkRow noAddress = radioRow("S2");
    noAddress.callAddress.clear();
    NetworkRow noEscape = radioRow("S4");
    noEscape.escape.clear();
    NetworkRow longLocation = radioRow("S3");
    longLocation.location = QString(101, QChar(0x00e9)); // characters, not bytes
    const Case cases[] = {
        {"unlock code too long", longUnlock, "NUnlock is longer than 25 characters"},
        {"serial missing", noSerial, "serial number is missing"},
        {"call address missing", noAddress, "call address is missing"},
        {"escape missing", noEscape, "escape is missing"},
        {"location too long", longLocation, "NLocation is longer than 100 characters"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // addNetwork takes the row by reference and may write to it, so it gets a copy of the
        // constant case.
        NetworkRow row = c.row;
        const WriteResult result = addNetwork(row, q("5551234"));
        EXPECT_EQ(result.outcome, Outcome::Refused);
        EXPECT_TRUE(result.message.contains(q("KRPCONFIG.mdb")));
        EXPECT_TRUE(result.message.contains(q(c.reason))) << result.message.toStdString();
        EXPECT_FALSE(result.message.contains(c.row.unlock)); // the code stays a secret
    }
    EXPECT_EQ(count("SELECT count(*) FROM Network"), 1); // the seed row only
    // A refused network row must not mark the gateway either, since no row was added under its
    // number.
    EXPECT_FALSE(graphNetOf(gateway.rowid));

    DialRow tooLong{0, false, QString(101, QLatin1Char('x')), q("Pit"), q("5550000")};
    EXPECT_EQ(addDial(tooLong).outcome, Outcome::Refused);
    // An edit is held to the same length limit as an add, and the stored company stays as it was.
    DialRow edited = gateway;
    edited.company = QString(101, QLatin1Char('x'));
    EXPECT_EQ(editDial(edited).outcome, Outcome::Refused);
    EXPECT_EQ(readDialRows().rows[0].company, "Quarry");
}

// A save refused by the file halfway through a writer takes back its first half.
TEST_F(AddressBookStoreTest, AWriterIsOneTransaction)
{
    DialRow gateway = addGateway("Quarry", "5551234");
    sql(q("INSERT INTO Network (NKeyPhone, NSerial) VALUES ('5551234', 'n1')"));
    // Aborts any change of a network row's key, so the re-keying half of editDial fails while the
    // dial row's new number belongs to the same transaction.
    sql(q("CREATE TRIGGER no_rekey BEFORE UPDATE OF NKeyPhone ON Network BEGIN SELECT RAISE(ABORT, "
          "'locked'); END"));
    sql(q("CREATE TRIGGER no_mark BEFORE UPDATE OF GraphNet ON \"KRP AddressBook\" BEGIN SELECT "
          "RAISE(ABORT, 'locked'); END"));

    gateway.phoneNumber = q("5559999");
    const WriteResult rekey = editDial(gateway);
    EXPECT_EQ(rekey.outcome, Outcome::DatabaseError);
    EXPECT_TRUE(rekey.message.contains(q("KRPCONFIG.mdb")));
    EXPECT_TRUE(rekey.message.contains(q("locked"))) << rekey.message.toStdString();
    // The old number is back. Had it stayed changed, n1 would hang on a number that no dial row
    // has.
    EXPECT_EQ(readDialRows().rows[0].phoneNumber, "5551234");

    // The insert itself is allowed; it is the marking of the gateway that aborts. The new row must
    // vanish with it, and the caller's rowid must stay 0 so that it does not pass for a stored
    // record.
    NetworkRow row = radioRow("S1");
    EXPECT_EQ(addNetwork(row, q("5551234")).outcome, Outcome::DatabaseError);
    EXPECT_EQ(row.rowid, 0);
    EXPECT_EQ(count("SELECT count(*) FROM Network WHERE NSerial = 'S1'"), 0);
}

TEST_F(AddressBookStoreTest, ADatabaseThatCannotBeReadIsNamedWithTheReason)
{
    const QString path = startup::configDatabasePath();
    // SQLite can create a missing file when it opens one. The store reports the missing file
    // instead of showing an empty list from a new one.
    QFile::remove(path);
    Rows<DialRow> missing = readDialRows();
    EXPECT_TRUE(missing.error.contains(q("KRPCONFIG.mdb")));
    EXPECT_TRUE(missing.error.contains(q("does not exist")));

    QFile garbage(path);
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    // These bytes lack the SQLite file header. SQLite notices that when it first reads the file,
    // so the reason comes from the database library and not from a check that the file exists.
    garbage.write(QByteArray(4096, 'x'));
    garbage.close();
    EXPECT_TRUE(readNetworkRows(q("NONE")).error.contains(q("KRPCONFIG.mdb")));
    DialRow row{0, false, q("Quarry"), q("Pit"), q("5551234")};
    const WriteResult result = addDial(row);
    EXPECT_EQ(result.outcome, Outcome::DatabaseError);
    EXPECT_TRUE(result.message.contains(q("KRPCONFIG.mdb ("))); // the file, then the reason
    EXPECT_TRUE(result.message.contains(q("not a database"))) << result.message.toStdString();
    EXPECT_EQ(row.rowid, 0);
}

} // namespace
