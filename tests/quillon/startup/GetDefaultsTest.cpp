// Reading the configuration row and the stored settings into Settings_Cache.

#include "tests/quillon/startup/StartupFixture.h"

#include "quillon/startup/GetDefaults.h"

using common::Settings_Cache;
using namespace startuptest;

namespace {

class GetDefaultsTest : public StartupTest {};

TEST_F(GetDefaultsTest, CopiesTheRowAndAsksForTheLanguageOnTheFirstRun)
{
    int asked = 0;
    QString error;
    // No database is made beforehand: Get_Defaults has to create it, and the values checked below
    // are the defaults of that new row.
    ASSERT_TRUE(startup::Get_Defaults([&] { ++asked; }, &error)) << error.toStdString();
    EXPECT_EQ(asked, 1);
    // The callback only counts and stores no answer, so the language stays null. Choosing one is
    // up to the callback, not to Get_Defaults.
    EXPECT_TRUE(Settings_Cache.DLang.isNull());
    EXPECT_EQ(Settings_Cache.comType, "Serial");
    EXPECT_EQ(Settings_Cache.VXType, "VX300");
    EXPECT_EQ(Settings_Cache.Customer_Name, "Vexal Dizudivizede");
    EXPECT_EQ(Settings_Cache.Print_Mode, "Portrait");
    EXPECT_EQ(Settings_Cache.RedialNum, "3");
    EXPECT_EQ(Settings_Cache.Folder, "C:\\QUILLON.TMP");
    EXPECT_FALSE(Settings_Cache.DisplayTime);
}

TEST_F(GetDefaultsTest, StoredLanguageOfAnyTextIsNotAskedAgain)
{
    // Only NULL counts as never asked. A name the program does not know and even empty text are
    // taken as an answer and kept as they are.
    for (const char *stored : {"German", "Klingon", ""}) {
        ASSERT_TRUE(startup::Check_DB());
        sql(QStringLiteral("UPDATE Configuration SET DLang = ?"), {QString::fromUtf8(stored)});
        int asked = 0;
        ASSERT_TRUE(startup::Get_Defaults([&] { ++asked; }));
        EXPECT_EQ(asked, 0) << stored;
        EXPECT_EQ(Settings_Cache.DLang, QString::fromUtf8(stored));
        // QString treats null and empty as equal, so the comparison above cannot tell them apart
        // and this check is needed as well.
        EXPECT_FALSE(Settings_Cache.DLang.isNull());
    }
}

TEST_F(GetDefaultsTest, RepairsOnlyAFilterTypeThatIsNotANumber)
{
    // Text that does not read as a number is replaced by 0. " 2 " still reads as one, so it stays
    // exactly as stored, spaces included.
    const std::pair<const char *, const char *> cases[] = {
        {"", "0"}, {"abc", "0"}, {"3", "3"}, {" 2 ", " 2 "}};
    for (const auto &[stored, after] : cases) {
        saveSetting("FilterT", QString::fromUtf8(stored));
        // The language of this new database is still NULL, yet an empty callback is passed: with
        // nobody to ask, the read has to succeed all the same.
        ASSERT_TRUE(startup::Get_Defaults({}));
        EXPECT_EQ(setting("FilterT"), QString::fromUtf8(after)) << '"' << stored << '"';
    }
}

TEST_F(GetDefaultsTest, ValuesAreHeldAsTheDatabaseGivesThem)
{
    makeOldDatabase(QStringLiteral("NNN"), 1);
    ASSERT_TRUE(startup::Check_DB());
    sql(QStringLiteral("UPDATE Configuration SET RedialNum = 7, DisplayTime = 1, TDelay = NULL"));
    // Folder is a stored setting and not a column of the row, so this covers the second source
    // that Get_Defaults reads from.
    saveSetting("Folder", QStringLiteral("D:\\Blasts\\North"));
    ASSERT_TRUE(startup::Get_Defaults({}));
    EXPECT_EQ(Settings_Cache.RedialNum, "7"); // a number, held as its decimal text
    EXPECT_TRUE(Settings_Cache.DisplayTime);
    // A NULL in the row stays null in the cache; no default takes its place when it is read.
    EXPECT_TRUE(Settings_Cache.TDelay.isNull());
    EXPECT_EQ(Settings_Cache.Folder, "D:\\Blasts\\North");
    // The last two values come from the old file unchanged, which shows that the upgrade and the
    // read leave other columns alone.
    EXPECT_EQ(Settings_Cache.comSpeed, "19200");
    EXPECT_EQ(Settings_Cache.DLang, "French");
}

TEST_F(GetDefaultsTest, MissingLaterFieldsStayEmptyWhileMissingCoreFieldsStop)
{
    // Without VXType and DLang: those read empty (not null), so no question.
    sql(QStringLiteral(
        "CREATE TABLE Configuration (comType TEXT, comPort TEXT, comSpeed TEXT, optionEV INTEGER, "
        "Units TEXT, Graphs TEXT)"));
    sql(QStringLiteral("INSERT INTO Configuration VALUES ('Serial', '1', '9600', 1, 'IN', 'NNN')"));
    sql(QStringLiteral("CREATE TABLE \"KRP AddressBook\" (Company TEXT, Location TEXT)"));
    int asked = 0;
    ASSERT_TRUE(startup::Get_Defaults([&] { ++asked; }));
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(Settings_Cache.VXType.isEmpty());
    EXPECT_FALSE(Settings_Cache.VXType.isNull());
    EXPECT_FALSE(Settings_Cache.DLang.isNull());
    EXPECT_EQ(Settings_Cache.comSpeed, "9600");

    // The second half uses the same table without Units. That field is required, so its absence
    // stops the read, where the absent VXType and DLang did not.
    emptyFolder(platform::fs::Paths::programFolder());
    sql(QStringLiteral(
        "CREATE TABLE Configuration (comType TEXT, comPort TEXT, comSpeed TEXT, optionEV INTEGER, "
        "Graphs TEXT)"));
    sql(QStringLiteral("INSERT INTO Configuration VALUES ('Serial', '1', '9600', 1, 'NNN')"));
    sql(QStringLiteral("CREATE TABLE \"KRP AddressBook\" (Company TEXT, Location TEXT)"));
    QString error;
    EXPECT_FALSE(startup::Get_Defaults({}, &error));
    EXPECT_TRUE(error.contains("no field Units")) << error.toStdString();
    EXPECT_TRUE(error.contains(startup::configDatabasePath()));
}

TEST_F(GetDefaultsTest, EmptyConfigurationTableStops)
{
    makeOldDatabase();
    // The tables and fields are all in place, so the missing row is the only reason left to stop.
    sql(QStringLiteral("DELETE FROM Configuration"));
    QString error;
    EXPECT_FALSE(startup::Get_Defaults({}, &error));
    EXPECT_TRUE(error.contains("holds no row")) << error.toStdString();
    // The columns were still added.
    EXPECT_FALSE(
        scalar(QStringLiteral("SELECT count(\"Customer Name\") FROM Configuration")).isNull());
}

} // namespace
