/*
 * Runs Database, with its Recordset and Transaction, on real files in a temporary folder of each
 * test's own. Tables are made with createTable and addField, filled through execute with bound
 * values or through a Recordset, and read back with scalar, openTable and openSelect. Failures
 * come back as false, a closed Recordset or a null value, not as exceptions. Other cases follow
 * the file itself: its permissions, its backups, and the connection that Qt keeps for it.
 */
#include "CoreTestSupport.h"

#include "platform/db/Database.h"

#include <QFile>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace platform::db;

namespace {

// gtest builds a new fixture object for each test, so dir is a new folder each time and goes, with
// its files, when the test ends.
class CoreDatabase : public ::testing::Test {
protected:
    // Qt loads its SQL drivers as plugins, which needs a QCoreApplication.
    void SetUp() override { coretest::ensureCoreApp(); }
    QString file(const QString &name) const { return dir->filePath(name); }

    // A Configuration table with a space in a field name, as the configuration file has.
    void makeConfiguration(Database &db)
    {
        // Each field is given as name, type, text length (0 where there is none) and default. A
        // failing ASSERT leaves this helper alone, not the test that called it.
        ASSERT_TRUE(db.createTable("Configuration",
                                   {{"ID", FieldType::Long, 0, {}},
                                    {"Company Name", FieldType::Text, 50, QString("Tremlog")},
                                    {"Units", FieldType::Integer, 0, 1}},
                                   "ID"))
            << db.lastError().toStdString();
    }

    std::unique_ptr<QTemporaryDir> dir = coretest::tempDir();
};

TEST_F(CoreDatabase, CreatesTheFileReadableByItsOwnerOnly)
{
    ::umask(022);
    // Under umask 022 a file made with the usual rights comes out as 0644, so the 0600 expected
    // below has to be set on purpose by the database code.
    Database db;
    ASSERT_TRUE(db.open(file("KRPCONFIG.mdb"))) << db.lastError().toStdString();
    makeConfiguration(db);
    EXPECT_EQ(coretest::modeOf(file("KRPCONFIG.mdb")), 0600);
    db.close();
    EXPECT_FALSE(db.isOpen());
    // Reopening an existing file keeps it and its contents.
    ASSERT_TRUE(db.open(file("KRPCONFIG.mdb"), false));
    EXPECT_TRUE(db.tableExists("Configuration"));
    db.close();
    // One found readable or writable by others (an older copy, a restore) becomes the
    // owner's alone as it opens, its contents kept.
    for (mode_t found : {0644, 0666, 0604, 0660}) {
        // The modes cover rights for the group alone (0660), for others alone (0604) and for both.
        ASSERT_EQ(::chmod(QFile::encodeName(file("KRPCONFIG.mdb")).constData(), found), 0);
        ASSERT_TRUE(db.open(file("KRPCONFIG.mdb"), false));
        EXPECT_EQ(coretest::modeOf(file("KRPCONFIG.mdb")), 0600) << std::oct << found;
        EXPECT_TRUE(db.tableExists("Configuration"));
        db.close();
    }
}

TEST_F(CoreDatabase, OpenFailuresAreReportedNotHidden)
{
    Database db;
    // With false as the second argument a missing file is not created, so the failed attempt must
    // leave none behind either.
    EXPECT_FALSE(db.open(file("missing.mdb"), false));
    EXPECT_FALSE(QFile::exists(file("missing.mdb")));
    EXPECT_FALSE(db.lastError().isEmpty());
    QFile junk(file("junk.mdb"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // The file exists and has content, just not that of a database, so open has to look inside to
    // refuse it.
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    EXPECT_FALSE(db.open(file("junk.mdb")));
    EXPECT_FALSE(db.isOpen());
    // After a failed open the object still takes calls: execute answers false and openTable gives
    // a closed Recordset.
    EXPECT_FALSE(db.execute("SELECT 1"));
    EXPECT_FALSE(db.openTable("Configuration").isOpen());
}

TEST_F(CoreDatabase, NamesAreFoundWithoutRegardToCase)
{
    Database db;
    ASSERT_TRUE(db.open(file("c.mdb")));
    makeConfiguration(db);
    EXPECT_TRUE(db.tableExists("CONFIGURATION"));
    // tableName returns the spelling the table was created with, whatever case it is asked in.
    EXPECT_EQ(db.tableName("configuration"), "Configuration");
    // The beginning of a name is no match.
    EXPECT_FALSE(db.tableExists("Config"));
    EXPECT_TRUE(db.fieldExists("configuration", "company name"));
    EXPECT_FALSE(db.fieldExists("Configuration", "Company"));
    EXPECT_FALSE(db.fieldExists("NoSuchTable", "ID"));
    // The names keep the order in which the fields were declared.
    EXPECT_EQ(db.fieldNames("Configuration"), (QStringList{"ID", "Company Name", "Units"}));
}

TEST_F(CoreDatabase, AddedFieldsGiveExistingRowsTheirDefault)
{
    Database db;
    ASSERT_TRUE(db.open(file("c.mdb")));
    makeConfiguration(db);
    // The row exists before the new fields and sets ID alone, so what is read from it below comes
    // from the defaults.
    ASSERT_TRUE(db.execute("INSERT INTO Configuration (ID) VALUES (?)", {1}));
    // The default holds both kinds of quote, which would break the statement or the value if they
    // were not escaped.
    ASSERT_TRUE(db.addField("Configuration",
                            {"Report Title", FieldType::Text, 80, QString("It's a \"test\"")}));
    ASSERT_TRUE(db.addField("Configuration", {"ShowGrid", FieldType::Boolean, 0, true}));
    ASSERT_TRUE(db.addField("Configuration", {"Scale", FieldType::Double, 0, 2.5}));
    ASSERT_TRUE(db.addField("Configuration", {"Notes", FieldType::Memo, 0, {}}));
    ASSERT_TRUE(db.addField("Configuration", {"Installed", FieldType::Date, 0,
                                              QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5))}));
    Recordset rs = db.openTable("configuration");
    ASSERT_TRUE(rs.isOpen()) << rs.lastError().toStdString();
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs.value("company name").toString(), "Tremlog");
    EXPECT_EQ(rs.value("Units").toInt(), 1);
    EXPECT_EQ(rs.value("Report Title").toString(), "It's a \"test\"");
    // The type is compared too: a Boolean field has to come back as a bool, not as the number 1.
    EXPECT_EQ(rs.value("ShowGrid").typeId(), QMetaType::Bool);
    EXPECT_TRUE(rs.value("ShowGrid").toBool());
    EXPECT_DOUBLE_EQ(rs.value("Scale").toDouble(), 2.5);
    // A field added without a default leaves existing rows with null.
    EXPECT_TRUE(rs.value("Notes").isNull());
    EXPECT_EQ(rs.value("Installed").toDateTime(), QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)));
    EXPECT_FALSE(
        db.addField("Configuration", {"Units", FieldType::Integer, 0, 0})); // already there
    EXPECT_FALSE(db.lastError().isEmpty());
}

TEST_F(CoreDatabase, OutsideTextStaysAValue)
{
    Database db;
    ASSERT_TRUE(db.open(file("e.mdb")));
    ASSERT_TRUE(db.createTable(
        "Events", {{"Serial", FieldType::Text, 20, {}}, {"Peak", FieldType::Double, 0, {}}}));
    // Spliced into the INSERT, this text would end the string, close the VALUES list and drop the
    // table. Bound as a value it is stored as it stands, and the same text finds its row again.
    const QString hostile = "x'); DROP TABLE Events; --";
    ASSERT_TRUE(db.execute("INSERT INTO Events (Serial, Peak) VALUES (?, ?)", {hostile, 1.5}));
    EXPECT_TRUE(db.tableExists("Events"));
    EXPECT_EQ(db.scalar("SELECT count(*) FROM Events WHERE Serial = ?", {hostile}).toInt(), 1);
    Recordset rs = db.openSelect("SELECT Serial, Peak FROM Events WHERE Peak > ?", {1.0});
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.text("serial"), hostile);
}

// A quoted name is always a name: a column the table lacks fails the select
// (a double-quoted one would read as the text of its name on every row), and
// a name holding quotes and backticks goes in and comes back as it is.
TEST_F(CoreDatabase, QuotedNamesAreNamesNeverTexts)
{
    Database db;
    ASSERT_TRUE(db.open(file("q.mdb")));
    const QString odd = "My `odd` \"name\"";
    // Each backtick in the name is doubled, since a single one would end the quoted name; double
    // quotes need no change.
    EXPECT_EQ(quoteIdentifier(odd), "`My ``odd`` \"name\"`");
    ASSERT_TRUE(
        db.createTable(odd, {{"Key", FieldType::Text, 20, {}}, {odd, FieldType::Text, 20, {}}}));
    ASSERT_TRUE(db.execute("INSERT INTO " + quoteIdentifier(odd) + " VALUES ('k', 'v')"));
    EXPECT_EQ(
        db.scalar("SELECT " + quoteIdentifier(odd) + " FROM " + quoteIdentifier(odd)).toString(),
        "v");
    EXPECT_TRUE(db.fieldExists(odd, odd));

    Recordset missing =
        db.openSelect("SELECT " + quoteIdentifier("Gone") + " FROM " + quoteIdentifier(odd));
    EXPECT_FALSE(missing.isOpen());
    EXPECT_TRUE(missing.lastError().contains("Gone")) << missing.lastError().toStdString();
    // scalar has no separate error result, so the failed select shows as a null value.
    EXPECT_TRUE(
        db.scalar("SELECT " + quoteIdentifier("Gone") + " FROM " + quoteIdentifier(odd)).isNull());
}

TEST_F(CoreDatabase, SeveralDatabasesOpenAtOnce)
{
    Database a;
    Database b;
    ASSERT_TRUE(a.open(file("a.mdb")));
    ASSERT_TRUE(b.open(file("b.mdb")));
    // Qt keeps its connections by name, and a second one added under the same name replaces the
    // first, so two open databases need different names.
    EXPECT_NE(a.connectionName(), b.connectionName());
    ASSERT_TRUE(a.createTable("OnlyA", {{"X", FieldType::Long, 0, {}}}));
    EXPECT_FALSE(b.tableExists("OnlyA"));
    // The name is fetched before close because it is needed afterwards, to see that the connection
    // has left Qt's list and is not merely closed.
    const QString nameA = a.connectionName();
    a.close();
    EXPECT_FALSE(QSqlDatabase::contains(nameA));
    EXPECT_TRUE(b.isOpen());
    EXPECT_TRUE(b.execute("CREATE TABLE T (X INTEGER)"));
}

TEST_F(CoreDatabase, TransactionsRollBackUnlessCommitted)
{
    Database db;
    ASSERT_TRUE(db.open(file("t.mdb")));
    ASSERT_TRUE(db.createTable("T", {{"X", FieldType::Long, 0, {}}}));
    {
        // Nothing commits before the block ends, so the destructor of t has to undo both rows, the
        // one from execute and the one written through the Recordset.
        Transaction t(db);
        ASSERT_TRUE(t.active());
        db.execute("INSERT INTO T VALUES (?)", {1});
        Recordset rs = db.openTable("T");
        rs.AddNew();
        rs.setValue("X", 2);
        ASSERT_TRUE(rs.Update());
    }
    EXPECT_EQ(db.scalar("SELECT count(*) FROM T").toInt(), 0);
    {
        Transaction t(db);
        db.execute("INSERT INTO T VALUES (?)", {3});
        EXPECT_TRUE(t.commit());
        // The commit ends the transaction, so the destructor that follows has nothing to roll back
        // and the row stays.
        EXPECT_FALSE(t.active());
    }
    // A sum of 3 shows that 1 and 2 are still out as well as that 3 went in.
    EXPECT_EQ(db.scalar("SELECT sum(X) FROM T").toInt(), 3);
}

TEST_F(CoreDatabase, OnlineBackupCopiesAnOpenDatabase)
{
    ::umask(022);
    Database db;
    ASSERT_TRUE(db.open(file("DUNMERE.mdb")));
    ASSERT_TRUE(db.createTable("Sites", {{"Code", FieldType::Text, 10, {}}}));
    ASSERT_TRUE(db.execute("INSERT INTO Sites VALUES (?)", {"S1"}));
    ASSERT_TRUE(db.backupTo(file("DUNMERE.bak"))) << db.lastError().toStdString();
    // The backup gets the owner's mode too, though umask 022 would let 0644 through.
    EXPECT_EQ(coretest::modeOf(file("DUNMERE.bak")), 0600);
    // A backup of the closed file by name, over an older backup.
    ASSERT_TRUE(db.execute("INSERT INTO Sites VALUES (?)", {"S2"}));
    db.close();
    QString error;
    // The older backup holds one row, so the count of 2 below shows both that it was replaced and
    // that S2 had reached the closed file.
    ASSERT_TRUE(Database::backupFile(file("DUNMERE.mdb"), file("DUNMERE.bak"), &error))
        << error.toStdString();
    Database copy;
    ASSERT_TRUE(copy.open(file("DUNMERE.bak"), false));
    EXPECT_EQ(copy.scalar("SELECT count(*) FROM Sites").toInt(), 2);
    EXPECT_FALSE(QFile::exists(file("DUNMERE.bak.part")));
}

TEST_F(CoreDatabase, FailedBackupLeavesThePreviousOneIntact)
{
    Database db;
    ASSERT_TRUE(db.open(file("good.mdb")));
    ASSERT_TRUE(db.createTable("T", {{"X", FieldType::Long, 0, {}}}));
    // Both failing backups below aim at this one, which must still open and hold T afterwards.
    ASSERT_TRUE(db.backupTo(file("good.bak")));
    db.close();
    QFile junk(file("junk.mdb"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    QString error;
    EXPECT_FALSE(Database::backupFile(file("junk.mdb"), file("good.bak"), &error));
    EXPECT_FALSE(error.isEmpty());
    // A source that is missing has to leave the target alone just as one that is damaged does.
    EXPECT_FALSE(Database::backupFile(file("absent.mdb"), file("good.bak"), &error));
    Database check;
    ASSERT_TRUE(check.open(file("good.bak"), false));
    EXPECT_TRUE(check.tableExists("T"));
}

} // namespace
