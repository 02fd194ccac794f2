// The standards database: creation on first use, the shipped curves, and the
// line-table names the point window accepts.

#include "chart/StandardsDb.h"
#include "chart/ShippedStandards.h"

#include "platform/db/Database.h"
#include "platform/fs/Files.h"
#include "platform/fs/Paths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <cmath>
#include <numbers>

using platform::db::Database;

namespace {

// The database tests begin with an emptied program folder, let ensureStandardsDb create or
// complete the file there, then open it with openStandardsDb and query it with SQL, reading curves
// back through linePoints. The building-class test instead checks the in-memory table from
// shippedStandards, and the table-name test needs neither folder nor database. ensureStandardsDb
// has to run before openStandardsDb in each test that reads the stored data.
class StandardsDbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Only ever empty a program folder inside this test's own sandbox.
        const QString sandbox = qEnvironmentVariable("QUILLON_TEST_SANDBOX");
        const QString folder = platform::fs::Paths::programFolder();
        // A failed ASSERT leaves SetUp at once, so the recursive delete below is reached only when
        // both checks hold. An empty sandbox would otherwise turn the prefix test into
        // startsWith("/"), which accepts every absolute Unix path.
        ASSERT_FALSE(sandbox.isEmpty());
        // The added slash keeps a sibling out: with sandbox /tmp/a, the folder /tmp/ab does not
        // pass.
        ASSERT_TRUE(!folder.isEmpty() && folder.startsWith(sandbox + "/")) << folder.toStdString();
        QDir(folder).removeRecursively();
    }
};

struct Point {
    double frq, amp;
};

// Reads one curve in insertion order. Sorting by FRQ would not do, because a vertical step stores
// two points at the same frequency and their order carries the direction of the step. The table
// name cannot be a bound parameter, so it is quoted as an identifier, while the index is bound.
std::vector<Point> linePoints(Database &db, int line, int index)
{
    std::vector<Point> out;
    auto rs = db.openSelect(QStringLiteral("SELECT \"FRQ\", \"AMP\" FROM %1 WHERE \"Index\" = ? "
                                           "ORDER BY rowid")
                                .arg(platform::db::quoteIdentifier(chart::lineTableName(line))),
                            {index});
    for (; !rs.Eof(); rs.MoveNext())
        out.push_back({rs.value("FRQ").toDouble(), rs.value("AMP").toDouble()});
    return out;
}

double displacementAt(const Point &p)
{
    return p.amp / (2 * std::numbers::pi * p.frq);
}

TEST_F(StandardsDbTest, FirstUseCreatesTheSchemaAndTheShippedStandardsOnce)
{
    ASSERT_FALSE(platform::fs::fileExists(chart::standardsDbPath()));
    QString error;
    ASSERT_TRUE(chart::ensureStandardsDb(&error)) << error.toStdString();
    // The second call must find the work done; if it seeded again, the row counts below would
    // exceed the shipped number.
    ASSERT_TRUE(chart::ensureStandardsDb(&error)) << error.toStdString();

    Database db;
    ASSERT_TRUE(chart::openStandardsDb(db, &error)) << error.toStdString();
    for (const char *table : {"BOMTITLES", "BOMSET 1", "BOMSET 2", "BOMSET 3"})
        EXPECT_TRUE(db.tableExists(table)) << table;
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM \"BOMTITLES\"").toInt(),
              chart::shippedStandards().size());
    EXPECT_EQ(
        db.scalar("SELECT COUNT(*) FROM \"BOMTITLES\" WHERE \"BOMSTAND\" = ?", {"USBM RI 8507"})
            .toInt(),
        1);
    // BOMDEX values are unique, and every line ends at the chart's right edge.
    EXPECT_EQ(db.scalar("SELECT COUNT(DISTINCT \"BOMDEX\") FROM \"BOMTITLES\"").toInt(),
              chart::shippedStandards().size());
    for (const auto &s : chart::shippedStandards())
        for (int n = 1; n <= s.lines.size(); ++n) {
            // Tables are numbered from 1 and s.lines from 0, so table n is compared with lines[n -
            // 1].
            auto pts = linePoints(db, n, s.bomdex);
            ASSERT_EQ(pts.size(), size_t(s.lines[n - 1].size())) << s.key.toStdString();
            EXPECT_DOUBLE_EQ(pts.back().frq, 100.0);
            // Equal neighbours are allowed, since a vertical step repeats its frequency.
            for (size_t i = 1; i < pts.size(); ++i)
                EXPECT_LE(pts[i - 1].frq, pts[i].frq) << s.key.toStdString();
        }
}

TEST_F(StandardsDbTest, UsbmCurvesHaveThePublishedPlateauAndDisplacementSegments)
{
    ASSERT_TRUE(chart::ensureStandardsDb());
    Database db;
    ASSERT_TRUE(chart::openStandardsDb(db));
    const int index =
        db.scalar("SELECT \"BOMDEX\" FROM \"BOMTITLES\" WHERE \"BOMSTAND\" = ?", {"USBM RI 8507"})
            .toInt();
    struct Case {
        int line;
        double plateau;      // in/s
        double plateauStart; // Hz, where 0.030 in meets the plateau
        double plateauEnd;   // Hz, where 0.008 in leaves it
    };
    // The corner frequencies follow from v / (2πd): 0.75 / (2π · 0.030) = 3.979 Hz and 0.75 / (2π
    // · 0.008) = 14.92 Hz.
    for (Case c : {Case{1, 0.75, 3.979, 14.92}, Case{2, 0.50, 2.653, 9.947}}) {
        auto p = linePoints(db, c.line, index);
        ASSERT_EQ(p.size(), 5u);
        // 1 Hz to the plateau: 0.030 in peak displacement.
        EXPECT_NEAR(p[0].frq, 1.0, 1e-9);
        // This is the tighter check: near 4 Hz, 1e-6 in corresponds to about 0.0001 Hz, whereas
        // the 0.005 Hz tolerances only absorb the rounding of the expected corners.
        EXPECT_NEAR(displacementAt(p[0]), 0.030, 1e-6);
        EXPECT_NEAR(displacementAt(p[1]), 0.030, 1e-6);
        EXPECT_NEAR(p[1].frq, c.plateauStart, 0.005);
        // The plateau of the wall type.
        EXPECT_NEAR(p[1].amp, c.plateau, 1e-9);
        EXPECT_NEAR(p[2].amp, c.plateau, 1e-9);
        EXPECT_NEAR(p[2].frq, c.plateauEnd, 0.005);
        // Then 0.008 in up to 2.0 in/s near 40 Hz, and 2.0 in/s to 100 Hz.
        EXPECT_NEAR(displacementAt(p[2]), 0.008, 1e-6);
        EXPECT_NEAR(displacementAt(p[3]), 0.008, 1e-6);
        // 2.0 / (2π · 0.008) = 39.79 Hz, the same for both wall types because the plateau plays no
        // part in it.
        EXPECT_NEAR(p[3].frq, 39.79, 0.005);
        EXPECT_NEAR(p[3].amp, 2.0, 1e-9);
        EXPECT_NEAR(p[4].amp, 2.0, 1e-9);
    }
}

TEST_F(StandardsDbTest, BuildingClassStandardSteps)
{
    // The building-class standard (its key holds "INDIA") has three step lines
    // with vertical steps at 8 and 25 Hz; line 1 is the domestic class.
    const auto &all = chart::shippedStandards();
    auto it =
        std::find_if(all.begin(), all.end(), [](const auto &s) { return s.key.contains("INDIA"); });
    ASSERT_NE(it, all.end());
    ASSERT_EQ(it->lines.size(), 3);
    const auto &domestic = it->lines[0];
    ASSERT_EQ(domestic.size(), 6);
    // Three levels need six points, two per level; points 1 and 2 share one step's frequency,
    // points 3 and 4 the other's.
    EXPECT_EQ(domestic[1].frq, domestic[2].frq);
    EXPECT_EQ(domestic[3].frq, domestic[4].frq);
    // Amplitudes are held in in/s, so the factor brings them back to the 5 and 15 mm/s of the
    // lowest and highest step.
    EXPECT_NEAR(domestic[0].amp * chart::MmPerInch, 5.0, 1e-9);
    EXPECT_NEAR(domestic[5].amp * chart::MmPerInch, 15.0, 1e-9);
}

TEST_F(StandardsDbTest, ExistingDatabaseIsCompletedNotReseeded)
{
    // SetUp removed the folder, and the file below needs it to exist.
    QDir().mkpath(platform::fs::Paths::programFolder());
    // A database someone already made, under a lower-case file name.
    const QString path =
        platform::fs::Paths::join(platform::fs::Paths::programFolder(), "krpbomi.mdb");
    {
        // The inner scope ends this Database object before the chart code opens the same file.
        Database db;
        ASSERT_TRUE(db.open(path));
        ASSERT_TRUE(
            db.createTable("BOMTITLES", {{"BOMDEX", platform::db::FieldType::Long, 0, {}},
                                         {"BOMSTAND", platform::db::FieldType::Text, 50, {}}}));
        ASSERT_TRUE(db.execute("INSERT INTO \"BOMTITLES\" VALUES (7, 'Own')"));
    }
    // The existing file is found although its name differs in case from KRPBOMI.mdb.
    EXPECT_EQ(chart::standardsDbPath(), path);
    ASSERT_TRUE(chart::ensureStandardsDb());
    Database db;
    ASSERT_TRUE(chart::openStandardsDb(db));
    // The single row is still the one inserted above: missing tables are added, but a BOMTITLES
    // that already exists gets no shipped rows.
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM \"BOMTITLES\"").toInt(), 1);
    EXPECT_TRUE(db.tableExists("BOMSET 3"));
    EXPECT_FALSE(platform::fs::fileExists(
        platform::fs::Paths::join(platform::fs::Paths::programFolder(), "KRPBOMI.mdb")));
}

TEST(LineTableNames, OnlyBomsetBlankDigitsIsAccepted)
{
    struct Case {
        const char *name;
        bool ok;
    };
    for (Case c :
         {Case{"BOMSET 1", true}, Case{"BOMSET 12", true}, Case{"BOMSET1", false},
          Case{"bomset 1", false}, Case{" BOMSET 1", false}, Case{"BOMSET 1]", false},
          Case{"BOMSET 1; DROP TABLE x", false}, Case{"BOMSET ", false}, Case{"BOMTITLES", false}})
        EXPECT_EQ(chart::isLineTableName(c.name), c.ok) << c.name;
}

} // namespace
