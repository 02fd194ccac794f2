// Checks of the settings values, the filter rules and the database backup.

#include "quillon/startup/ConfigValidation.h"
#include "quillon/startup/DatabaseBackup.h"
#include "quillon/startup/FilterSettings.h"

#include "../StartupFixture.h"
#include "chart/ShippedStandards.h"
#include "chart/StandardsDb.h"

#include <QFile>

using namespace startup;

namespace {

// Apart from the two auto-select passes, each row bends the accepted first row in one place, so
// the expected problem points at the field that caused it. Redials must be a whole number and may
// be 0, while minutes of 0 are refused; the connect delay takes a fraction such as ".25" but
// neither an empty text nor -1.
TEST(ConfigValidation, PortSpeedAndTimingRules)
{
    struct Case {
        const char *port, *speed;
        // Auto-select excuses "Please Choose" in port and speed, but not a typed "0" in either:
        // those rows still expect PortOrSpeed.
        bool autoSel;
        const char *tdelay, *cdelay, *redials, *minutes;
        ConfigProblem expected;
    };
    const Case cases[] = {
        {"3", "38400", false, "10", "1", "3", "5", ConfigProblem::None},
        {"3", "19200.5", false, "10", ".25", "0", "1",
         ConfigProblem::None}, // a number, kept as typed
        {"Please Choose", "38400", false, "10", "1", "3", "5", ConfigProblem::PortOrSpeed},
        {"3", "fast", false, "10", "1", "3", "5", ConfigProblem::PortOrSpeed},
        {"Please Choose", "Please Choose", true, "10", "1", "3", "5", ConfigProblem::None},
        {"0", "38400", true, "10", "1", "3", "5", ConfigProblem::PortOrSpeed},
        {"3", "0", true, "10", "1", "3", "5", ConfigProblem::PortOrSpeed},
        {"3", "38400", false, "ten", "1", "3", "5", ConfigProblem::TDelay},
        {"3", "38400", false, "0", "1", "3", "5", ConfigProblem::TDelay},
        {"3", "38400", false, "10", "", "3", "5", ConfigProblem::CDelay},
        {"3", "38400", false, "10", "-1", "3", "5", ConfigProblem::CDelay},
        {"3", "38400", false, "10", "1", "2.5", "5", ConfigProblem::RedialNum},
        {"3", "38400", false, "10", "1", "x", "5", ConfigProblem::RedialNum},
        {"3", "38400", false, "10", "1", "3", "0", ConfigProblem::RedialMin},
    };
    for (const Case &c : cases) {
        LinkValues v{c.port, c.speed, c.autoSel, c.tdelay, c.cdelay, c.redials, c.minutes};
        EXPECT_EQ(validateLinkValues(v), c.expected)
            << c.port << " " << c.speed << " " << c.tdelay << " " << c.cdelay << " " << c.redials
            << " " << c.minutes;
    }
}

// A tie goes to the even neighbour, so 12.5 gives 12 but 13.5 gives 14. A leading number is read
// and the rest dropped ("7 Hz" gives 7), and a text without one, or an empty one, counts as 0.
TEST(FilterRules, CutoffTextsRoundHalfToEven)
{
    const std::pair<const char *, const char *> cases[] = {
        {"12.5", "12"}, {"13.5", "14"}, {"45", "45"},  {"abc", "0"},
        {"7 Hz", "7"},  {"", "0"},      {"-3.6", "-4"}};
    for (const auto &[in, out] : cases)
        EXPECT_EQ(roundedCutoffText(in), QString::fromUtf8(out)) << in;
}

// Which box holds the cut-off depends on the type: low-pass reads text1, high-pass reads text3,
// and band-pass reads both and sorts them. A box that is not read cannot cause a refusal, so the
// low-pass row with "0" in text3 passes while the high-pass row with "0" there is refused.
TEST(FilterRules, SubmitEdgesOrderAndRefusals)
{
    struct Case {
        int type;
        const char *text1, *text3;
        bool advanced;
        const char *order;
        bool refused;
        int low, high;
        // -1 means no order was taken: advanced is off, or the type is a weighting, as in the
        // FrenchWeighting row where "3" is ignored. With advanced on, "4" gives 4 and "Infinity"
        // gives 0.
        double orderOut;
    };
    const Case cases[] = {
        {LowPass, "45", "0", false, "1", false, 1, 45, -1},
        {HighPass, "0", "2", true, "4", false, 2, 9999, 4},
        {BandPass, "5", "40", true, "Infinity", false, 5, 40, 0},
        {BandPass, "40", "5", false, "1", false, 5, 40, -1}, // right box 40, left 5: swapped
        {HighPass, "9", "0", false, "1", true, 0, 0, -1},
        {LowPass, "0.4", "10", false, "1", true, 0, 0, -1}, // rounds to 0: refused too
        {BandPass, "5", "0", false, "1", true, 0, 0, -1},
        {FrenchWeighting, "0", "0", true, "3", false, 0, 0, -1},
        {AWeighting, "0", "0", false, "3", false, 0, 0, -1},
    };
    for (const Case &c : cases) {
        const FilterSubmit r = submitFilter({c.type, c.text1, c.text3, c.advanced, c.order});
        EXPECT_EQ(r.refused, c.refused) << c.type << " " << c.text1 << " " << c.text3;
        // The edges and order in a refused row are only fillers, so they are not compared.
        if (c.refused)
            continue;
        EXPECT_EQ(r.low, c.low) << c.type;
        EXPECT_EQ(r.high, c.high) << c.type;
        EXPECT_EQ(r.order, c.orderOut) << c.type;
    }
    // Low-pass moves its cut-off into the left box and marks no lower edge.
    const FilterSubmit low = submitFilter({LowPass, "45", "7", false, "1"});
    // The typed 7 is overwritten: text1 becomes the lower edge 1 and text3 takes the 45.
    EXPECT_EQ(low.text1, "1");
    EXPECT_EQ(low.text3, "45");
}

class BackupTest : public startuptest::StartupTest {
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        // The folder has to exist before the two databases are created in it.
        QDir().mkpath(platform::fs::Paths::programFolder());
        ASSERT_TRUE(createConfigDatabase(configDatabasePath()));
        ASSERT_TRUE(chart::ensureStandardsDb());
    }
    static QString customer()
    {
        return startuptest::scalar("SELECT \"Customer Name\" FROM Configuration").toString();
    }
    static int standards()
    {
        platform::db::Database db;
        chart::openStandardsDb(db);
        return db.scalar("SELECT COUNT(*) FROM BOMTITLES").toInt();
    }
};

TEST_F(BackupTest, BackupThenRestoreGivesBackTheSameRows)
{
    startuptest::sql("UPDATE Configuration SET \"Customer Name\" = 'Before'");
    // Counted at run time, so the test holds however many standards are shipped.
    const int shipped = standards();
    ASSERT_TRUE(backupDatabases().ok);
    EXPECT_TRUE(QFile::exists(programFile("krpconfig.sav")));
    EXPECT_TRUE(QFile::exists(programFile("krpbomi.sav")));

    startuptest::sql("UPDATE Configuration SET \"Customer Name\" = 'After'");
    {
        // The block ends this connection's life before the restore replaces the file.
        platform::db::Database db;
        ASSERT_TRUE(chart::openStandardsDb(db));
        ASSERT_TRUE(db.execute("DELETE FROM BOMTITLES WHERE BOMDEX = 1"));
    }
    // Proves the delete removed exactly one row; otherwise the count after the restore would show
    // nothing.
    ASSERT_EQ(standards(), shipped - 1);

    const BackupOutcome restored = restoreDatabases();
    ASSERT_TRUE(restored.ok) << restored.reason.toStdString();
    EXPECT_EQ(customer(), "Before");
    EXPECT_EQ(standards(), shipped);
    // No staging file is left behind.
    EXPECT_FALSE(QFile::exists(programFile("krpconfig.mdb") + ".new"));
    EXPECT_FALSE(QFile::exists(programFile("krpbomi.mdb") + ".old"));
}

// Three different names tell the outcomes apart: "One" would mean the first copy survived, "Three"
// that the restore changed nothing.
TEST_F(BackupTest, SecondBackupReplacesTheFirst)
{
    startuptest::sql("UPDATE Configuration SET \"Customer Name\" = 'One'");
    ASSERT_TRUE(backupDatabases().ok);
    startuptest::sql("UPDATE Configuration SET \"Customer Name\" = 'Two'");
    ASSERT_TRUE(backupDatabases().ok);
    startuptest::sql("UPDATE Configuration SET \"Customer Name\" = 'Three'");
    ASSERT_TRUE(restoreDatabases().ok);
    EXPECT_EQ(customer(), "Two");
}

// Restore is all or nothing across the two files: one bad copy must leave both live databases as
// they were.
TEST_F(BackupTest, FailedRestoreNamesTheFileAndChangesNothing)
{
    startuptest::sql("UPDATE Configuration SET \"Customer Name\" = 'Saved'");
    ASSERT_TRUE(backupDatabases().ok);
    startuptest::sql("UPDATE Configuration SET \"Customer Name\" = 'Current'");

    // The standards copy is damaged: the configuration must not be restored alone.
    {
        // Leaving the block closes the file, which flushes the text to disk before the restore
        // reads it.
        QFile f(programFile("krpbomi.sav"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("not a database at all, just some bytes to fill a page .........");
    }
    BackupOutcome r = restoreDatabases();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.failedFile.toLower(), "krpbomi.sav");
    EXPECT_EQ(customer(), "Current");

    // A missing copy is named as well.
    QFile::remove(programFile("krpconfig.sav"));
    // The standards copy is still damaged here, so the expected name also shows that the
    // configuration copy is reported first.
    r = restoreDatabases();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.failedFile.toLower(), "krpconfig.sav");
    EXPECT_EQ(customer(), "Current");
    EXPECT_EQ(standards(), int(chart::shippedStandards().size()));
}

} // namespace
