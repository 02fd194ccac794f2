// The configuration database: creation of a missing file, upgrades of older
// files without losing a row, and the failures that stop start-up.

#include "tests/quillon/startup/StartupFixture.h"

#include <QFileInfo>

using namespace startuptest;

namespace {

// For checks on stored text. NULL comes back as an empty string here, so tests that must tell the
// two apart use scalar() and isNull().
QString text(const char *statement)
{
    return scalar(QString::fromUtf8(statement)).toString();
}

class ConfigDatabaseTest : public StartupTest {};

TEST_F(ConfigDatabaseTest, MissingFileIsCreatedWithTheWholeSchema)
{
    QString error;
    ASSERT_TRUE(startup::Check_DB(&error)) << error.toStdString();
    const QString path = startup::configDatabasePath();
    // Only the read bits of group and others are compared, so the check does not depend on what
    // the owner is allowed.
    EXPECT_EQ(QFileInfo(path).permissions() & (QFile::ReadGroup | QFile::ReadOther),
              QFile::Permissions());

    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Configuration")).toInt(), 1);
    EXPECT_TRUE(
        scalar(QStringLiteral("SELECT DLang FROM Configuration")).isNull()); // asks on first run
    EXPECT_EQ(text("SELECT VXType FROM Configuration"), "VX300");
    EXPECT_EQ(text("SELECT optionEV FROM Configuration"), "1");
    EXPECT_EQ(text("SELECT \"Customer Name\" FROM Configuration"), "Vexal Dizudivizede");
    EXPECT_EQ(text("SELECT FreqPlot FROM Configuration"), "USBM RI 8507");
    // In SQL, joining with NULL gives NULL, so this one comparison also shows that both fields are
    // filled.
    EXPECT_EQ(text("SELECT NKeyPhone || '/' || NSerial FROM Network"), "NONE/NONE");
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Network")).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM \"KRP AddressBook\"")).toInt(), 0);
    for (const char *field : {"Company", "Location", "PhoneNumber", "GraphNet"})
        EXPECT_FALSE(
            scalar(QStringLiteral("SELECT count(\"%1\") FROM \"KRP AddressBook\"").arg(field))
                .isNull())
            << field;
    // No file with the .new suffix may be left beside the finished database.
    EXPECT_FALSE(QFile::exists(path + ".new"));

    // A second start changes nothing.
    const QString before =
        text("SELECT group_concat(quote(comType) || quote(Graphs) || quote(optionEV) || "
             "quote(\"Print Mode\") || quote(DisplayTime)) FROM Configuration");
    // The snapshot goes through quote(), which writes NULL as the word NULL and puts text in
    // quotes. A change from NULL to empty text would therefore show, and one NULL field does not
    // blank the whole string.
    ASSERT_TRUE(startup::Check_DB(&error)) << error.toStdString();
    EXPECT_EQ(text("SELECT group_concat(quote(comType) || quote(Graphs) || quote(optionEV) || "
                   "quote(\"Print Mode\") || quote(DisplayTime)) FROM Configuration"),
              before);
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Network")).toInt(), 1);
}

TEST_F(ConfigDatabaseTest, OldFileGetsEveryMissingTableAndFieldAndKeepsItsRows)
{
    makeOldDatabase();
    QString error;
    ASSERT_TRUE(startup::Check_DB(&error)) << error.toStdString();

    // Values already stored stay as they were.
    EXPECT_EQ(text("SELECT comType || comPort || comSpeed || Units || VXType || Terminal || DLang "
                   "|| TDelay || "
                   "CDelay || DDD FROM Configuration"),
              "Modem319200MMVX300ONFrench202/data");
    // Added columns carry their defaults in the row.
    const std::pair<const char *, const char *> defaults[] = {
        {"Customer Name", "Vexal Dizudivizede"},
        {"Customer Phone", startup::DefaultCustomerPhone},
        {"Print Mode", "Portrait"},
        {"FreqPlot", "USBM RI 8507"},
        {"Color", "Y"},
        {"Print_VS", "Y"},
        {"RedialNum", "3"},
        {"RedialMin", "5"},
        {"FilePath", "YY"},
        {"DisplayTime", "0"},
    };
    // The loop reads each value as text, so numeric columns such as RedialNum compare as "3"
    // whatever type they are stored with.
    for (const auto &[field, value] : defaults)
        EXPECT_EQ(scalar(QStringLiteral("SELECT \"%1\" FROM Configuration").arg(field)).toString(),
                  value)
            << field;
    // The one-time migration of the display flags.
    EXPECT_EQ(text("SELECT Graphs FROM Configuration"), "NSS");
    EXPECT_EQ(text("SELECT optionEV FROM Configuration"), "1");
    // Address book: numbers copied into the new column, every entry no gateway.
    EXPECT_EQ(
        text("SELECT group_concat(Company || ':' || PhoneNumber || ':' || GraphNet, ';') FROM "
             "\"KRP AddressBook\""),
        "Quarry A:5551234:0;Quarry B:5559876:0");
    // The old file gains the Network table together with its seed row, whereas Headers, checked
    // next, is created empty.
    EXPECT_EQ(text("SELECT NKeyPhone || '/' || NSerial FROM Network"), "NONE/NONE");
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Headers")).toInt(), 0);

    // HCode is the primary key: unique and required.
    sql(QStringLiteral("INSERT INTO Headers (HCode) VALUES ('A')"));
    platform::db::Database db;
    // The next two inserts are meant to fail, so they go through a connection whose execute()
    // reports the outcome.
    ASSERT_TRUE(db.open(startup::configDatabasePath(), false));
    EXPECT_FALSE(db.execute(QStringLiteral("INSERT INTO Headers (HCode) VALUES ('A')")));
    // SQLite lets a text primary key be NULL unless the column is also declared NOT NULL, so being
    // required needs a check separate from being unique.
    EXPECT_FALSE(db.execute(QStringLiteral("INSERT INTO Headers (HCompany) VALUES ('no code')")));
    db.close();

    // The next start copies nothing again and does not bring back a deleted seed row.
    sql(QStringLiteral("UPDATE \"KRP AddressBook\" SET Phone = 'changed'"));
    sql(QStringLiteral("DELETE FROM Network"));
    sql(QStringLiteral("UPDATE Configuration SET Graphs = 'SSS'"));
    // Each edit would betray a step that ran twice: a repeated copy would put 'changed' into
    // PhoneNumber, a repeated seeding would bring the Network row back, and a repeated migration
    // would turn SSS into NSS.
    ASSERT_TRUE(startup::Check_DB(&error)) << error.toStdString();
    EXPECT_EQ(text("SELECT group_concat(PhoneNumber, ';') FROM \"KRP AddressBook\""),
              "5551234;5559876");
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Network")).toInt(), 0);
    EXPECT_EQ(text("SELECT Graphs FROM Configuration"), "SSS");
}

TEST_F(ConfigDatabaseTest, ExistingColumnsKeepTheirValues)
{
    // With optionEV already 1 the display flag migration stays out of this test.
    makeOldDatabase(QStringLiteral("NNN"), 1);
    sql(QStringLiteral("ALTER TABLE Configuration ADD COLUMN \"Customer Name\" TEXT"));
    sql(QStringLiteral("UPDATE Configuration SET \"Customer Name\" = 'Acme Blasting'"));
    // The column exists but its row holds NULL. The upgrade fills a default only where it adds the
    // column itself, so RedialNum stays NULL while the absent RedialMin gets 5.
    sql(QStringLiteral("ALTER TABLE Configuration ADD COLUMN RedialNum INTEGER"));
    ASSERT_TRUE(startup::Check_DB());
    EXPECT_EQ(text("SELECT \"Customer Name\" FROM Configuration"), "Acme Blasting");
    EXPECT_TRUE(scalar(QStringLiteral("SELECT RedialNum FROM Configuration")).isNull());
    EXPECT_EQ(text("SELECT RedialMin FROM Configuration"), "5");
}

TEST_F(ConfigDatabaseTest, DisplayFlagMigrationRunsOnlyWhileOptionIsZero)
{
    // Start values of the two fields and what Check_DB must leave in them. QVariant is used
    // because NULL, a number and empty text are different cases here.
    struct Case {
        QVariant optionEV;
        QVariant graphs;
        const char *graphsAfter;
        QVariant optionAfter;
    };
    // With option 0 the first flag becomes N and at most two more are kept: SSS and SSSS both give
    // NSS, while empty and NULL give N. With option 1 or NULL nothing is touched, and NULL is not
    // turned into 1.
    const Case cases[] = {
        {0, "SSS", "NSS", 1},    {0, "", "N", 1},      {0, "SSSS", "NSS", 1},
        {0, QVariant(), "N", 1}, {1, "SSS", "SSS", 1}, {QVariant(), "SSS", "SSS", QVariant()},
    };
    for (const Case &c : cases) {
        // Each case needs an old database of its own, so the file left by the previous one has to
        // go first.
        emptyFolder(platform::fs::Paths::programFolder());
        makeOldDatabase(QString(), c.optionEV);
        // Bound as a parameter so that empty text and NULL reach the row as two different values.
        sql(QStringLiteral("UPDATE Configuration SET Graphs = ?"), {c.graphs});
        ASSERT_TRUE(startup::Check_DB());
        EXPECT_EQ(text("SELECT Graphs FROM Configuration"), c.graphsAfter)
            << c.graphs.toString().toStdString();
        // Comparing as text makes the integer 1 and the text "1" equal, and NULL on both sides
        // reads as empty.
        EXPECT_EQ(scalar(QStringLiteral("SELECT optionEV FROM Configuration")).toString(),
                  c.optionAfter.toString());
    }
}

TEST_F(ConfigDatabaseTest, EmptyAddressBookGetsTheColumnAndNoRows)
{
    makeOldDatabase();
    // Copying the old numbers into the new column then has nothing to work on, and must neither
    // fail nor invent a row.
    sql(QStringLiteral("DELETE FROM \"KRP AddressBook\""));
    ASSERT_TRUE(startup::Check_DB());
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM \"KRP AddressBook\"")).toInt(), 0);
    EXPECT_FALSE(
        scalar(QStringLiteral("SELECT count(PhoneNumber) FROM \"KRP AddressBook\"")).isNull());
}

TEST_F(ConfigDatabaseTest, FailuresThatStopStartUpNameTheFile)
{
    // make builds one broken file, and mentions is the part of the message that tells this failure
    // from the others.
    struct Case {
        const char *name;
        std::function<void()> make;
        const char *mentions;
    };
    const Case cases[] = {
        {"not a database",
         [] {
             QDir().mkpath(platform::fs::Paths::programFolder());
             QFile f(startup::configDatabasePath());
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             // A SQLite file begins with a fixed header text, which these 4096 bytes do not have.
             // The data reaches the disk when f is destroyed at the end of the lambda, before
             // Check_DB looks at it.
             f.write(QByteArray(4096, 'x'));
         },
         "The configuration database cannot be"},
        {"no configuration table",
         [] {
             sql(QStringLiteral("CREATE TABLE \"KRP AddressBook\" (Company TEXT, Location TEXT)"));
         },
         "no table Configuration"},
        {"no address book",
         [] {
             // Starts from a complete old file and takes one table away, so that nothing else can
             // cause the failure.
             makeOldDatabase();
             sql(QStringLiteral("DROP TABLE \"KRP AddressBook\""));
         },
         "no table KRP AddressBook"},
        {"no optionEV",
         [] {
             // Both required tables are there and Configuration holds a row, so the absent
             // optionEV is the only thing to stop on. Unlike the later fields, it is not added
             // with a default.
             sql(QStringLiteral("CREATE TABLE Configuration (comType TEXT, Graphs TEXT)"));
             sql(QStringLiteral("INSERT INTO Configuration VALUES ('Serial', 'NNN')"));
             sql(QStringLiteral("CREATE TABLE \"KRP AddressBook\" (Company TEXT, Location TEXT)"));
         },
         "no field optionEV"},
    };
    for (const Case &c : cases) {
        // The folder is cleared so that each failure comes from the file its own case builds.
        emptyFolder(platform::fs::Paths::programFolder());
        c.make();
        QString error;
        EXPECT_FALSE(startup::Check_DB(&error)) << c.name;
        // The message must carry both the path of the file and the cause, whichever step failed.
        EXPECT_TRUE(error.contains(startup::configDatabasePath()))
            << c.name << ": " << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.mentions)))
            << c.name << ": " << error.toStdString();
    }
}

TEST_F(ConfigDatabaseTest, WriteConfigurationIsAllOrNothing)
{
    ASSERT_TRUE(startup::Check_DB());
    QString error;
    // "Print Mode" contains a space, so this also covers a field name that has to be quoted in
    // SQL.
    EXPECT_TRUE(
        startup::writeConfiguration({{"DLang", "Italian"}, {"Print Mode", "Landscape"}}, &error));
    EXPECT_EQ(text("SELECT DLang || \"Print Mode\" FROM Configuration"), "ItalianLandscape");
    // A valid field goes together with an unknown one. DLang must still be Italian afterwards,
    // which shows that the valid half was not stored on its own.
    EXPECT_FALSE(startup::writeConfiguration({{"DLang", "German"}, {"NoSuchField", "x"}}, &error));
    EXPECT_TRUE(error.contains("NoSuchField"));
    EXPECT_EQ(text("SELECT DLang FROM Configuration"), "Italian");
}

} // namespace
