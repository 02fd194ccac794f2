// The limit curves of a standard: the ordinary polyline, the class walk of
// the Indian standard, the lookup by key and the walk of the table
// definitions, on real SQLite files.

#include "chart/LimitCurves.h"

#include "platform/db/Database.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using chart::CurvePoint;
using chart::CurveSegment;
using chart::PointRow;
using platform::db::Database;
using platform::db::FieldDef;
using platform::db::FieldType;

namespace {

// Rows built by hand go straight to classSegments and ordinarySegments, and then through
// limitCurves, which takes one walk or the other according to the standard's key. The database
// tests then write real tables, read them back with readTables and pass the result on to
// limitCurves, or look a title up with findStandardByKey. Index 7 stands for the standard asked
// for and 3 for a foreign one, whose rows must not yield lines. The order of the rows matters
// throughout, as lines join neighbours as stored.
constexpr int Ours = 7;
constexpr int Other = 3;

// The rows keep the order of the list and share one index, so a test that mixes standards has to
// insert the foreign row itself.
std::vector<PointRow> rowsOf(std::initializer_list<std::pair<double, double>> points,
                             int index = Ours)
{
    std::vector<PointRow> rows;
    for (const auto &[f, a] : points)
        rows.push_back({index, {f, a}});
    return rows;
}

// Expected ends repeat the row values without arithmetic, which is why the segments can be
// compared exactly.
CurveSegment seg(double f1, double a1, double f2, double a2)
{
    return {{f1, a1}, {f2, a2}};
}

// Spells segments out for a failure message. std::to_string prints six decimals, so values that
// differ only beyond them look alike here.
std::string describe(const std::vector<CurveSegment> &s)
{
    std::string out;
    for (const CurveSegment &c : s)
        out += "(" + std::to_string(c.from.frq) + "," + std::to_string(c.from.amp) + ")-(" +
               std::to_string(c.to.frq) + "," + std::to_string(c.to.amp) + ") ";
    return out;
}

} // namespace

TEST(ClassWalk, MergesRunsAndDrawsTheVerticalSteps)
{
    struct Case {
        const char *name;
        std::vector<PointRow> rows;
        std::vector<CurveSegment> lines;
    };
    // In the step curve the levels 5, 10 and 15 each give one horizontal line, and the repeated
    // frequencies 8 and 25 give the two vertical ones. In the second case (20, 10) is passed over,
    // so one line runs from (8, 5) to (50, 20); the three rows at 20 then merge into a line that
    // ends at 100, not 120.
    const Case cases[] = {
        {"step curve",
         rowsOf({{1, 5}, {8, 5}, {8, 10}, {25, 10}, {25, 15}, {100, 15}}),
         {seg(1, 5, 8, 5), seg(8, 5, 8, 10), seg(8, 10, 25, 10), seg(25, 10, 25, 15),
          seg(25, 15, 100, 15)}},
        // The row ending a run without a step is no corner; the last line is cut at 100 Hz.
        {"plateau then slope",
         rowsOf({{1, 5}, {8, 5}, {20, 10}, {50, 20}, {100, 20}, {120, 20}}),
         {seg(1, 5, 8, 5), seg(8, 5, 50, 20), seg(50, 20, 100, 20)}},
        {"no row of the standard", rowsOf({{1, 5}, {100, 5}}, Other), {}},
        {"a single row", rowsOf({{1, 5}}), {}},
    };
    for (const Case &c : cases) {
        const auto lines = chart::classSegments(c.rows, Ours);
        EXPECT_EQ(lines, c.lines) << c.name << ": " << describe(lines);
    }
}

TEST(OrdinaryCurve, JoinsConsecutiveRowsOfTheStandardUpTo100Hz)
{
    std::vector<PointRow> rows = rowsOf({{1, 1}, {50, 2}, {100, 3}, {120, 4}, {150, 5}});
    // Five rows have four neighbouring pairs, but the pairs ending at 120 and 150 Hz are left out
    // whole, not cut at 100.
    EXPECT_EQ(chart::ordinarySegments(rows, Ours),
              (std::vector{seg(1, 1, 50, 2), seg(50, 2, 100, 3)}));

    // A row of another standard breaks the polyline; it is not cut short.
    rows.insert(rows.begin() + 1, PointRow{Other, {30, 9}});
    // Both ends of a line must belong to the standard. The foreign row now stands between 1 and 50
    // Hz, so that pair is lost and only 50 to 100 Hz remains.
    EXPECT_EQ(chart::ordinarySegments(rows, Ours), (std::vector{seg(50, 2, 100, 3)}));
}

TEST(LimitCurves, IndianStandardInAnyLetterCaseTakesTheClassWalk)
{
    // The word may stand anywhere in the key and in any letter case, but its letters must be
    // adjacent: "IND IA" fails.
    EXPECT_TRUE(chart::isIndianStandard("INDIA"));
    EXPECT_TRUE(chart::isIndianStandard("iNdIa 2004"));
    EXPECT_TRUE(chart::isIndianStandard("DGMS-India"));
    EXPECT_FALSE(chart::isIndianStandard("IND IA"));
    EXPECT_FALSE(chart::isIndianStandard("USBM"));

    // The same rows go through both walks, so the differing segment counts, 3 and 4, show which
    // walk was taken.
    const std::vector<chart::TableRows> tables = {
        {"BOMSET 1", true, rowsOf({{1, 5}, {8, 5}, {20, 10}, {50, 20}, {100, 20}, {120, 20}})},
        {"BOMTITLES", false, {}},
    };
    const auto indian = chart::limitCurves(tables, {Ours, "india", "Indian"});
    const auto plain = chart::limitCurves(tables, {Ours, "USBM", "USBM"});
    // Each table gets an entry in the result, even one that is no point table; its segment list is
    // just empty.
    ASSERT_EQ(indian.size(), 2u);
    ASSERT_EQ(plain.size(), 2u);
    EXPECT_EQ(indian[0].segments.size(), 3u);
    EXPECT_EQ(plain[0].segments.size(), 4u); // (1..100 Hz), the one ending at 120 Hz left out
    EXPECT_TRUE(indian[1].segments.empty());
}

namespace {

// Googletest builds a new fixture for each test, so each one starts with its own directory and an
// empty database.
class StandardsFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(db.open(dir.filePath("KRPBOMI.mdb")));
    }

    // Rows are inserted one by one in the order given, which the tests on stored order rely on.
    void pointTable(const QString &name, const std::vector<PointRow> &rows)
    {
        ASSERT_TRUE(db.createTable(name, {{"Index", FieldType::Long, 0, {}},
                                          {"FRQ", FieldType::Double, 0, {}},
                                          {"AMP", FieldType::Double, 0, {}}}));
        for (const PointRow &r : rows)
            insert(name, r.index, r.point.frq, r.point.amp);
    }

    // The values are QVariants so that a test can store a null, as QVariant() does. "Index" is
    // quoted because it is an SQL keyword, and the table name because it can hold blanks.
    void insert(const QString &table, QVariant index, QVariant frq, QVariant amp)
    {
        ASSERT_TRUE(db.execute(
            QStringLiteral("INSERT INTO %1 (\"Index\", \"FRQ\", \"AMP\") VALUES (?, ?, ?)")
                .arg(platform::db::quoteIdentifier(table)),
            {index, frq, amp}))
            << db.lastError().toStdString();
    }

    void titles(std::initializer_list<std::tuple<int, QString, QString>> rows)
    {
        ASSERT_TRUE(db.createTable("BOMTITLES", {{"BOMDEX", FieldType::Long, 0, {}},
                                                 {"BOMSTAND", FieldType::Text, 50, {}},
                                                 {"BOMTITLE", FieldType::Text, 255, {}}}));
        for (const auto &[dex, key, title] : rows)
            ASSERT_TRUE(
                db.execute("INSERT INTO \"BOMTITLES\" VALUES (?, ?, ?)", {dex, key, title}));
    }

    // Members are destroyed in reverse order, so db goes before dir, whose destructor deletes the
    // directory with the database file in it.
    QTemporaryDir dir;
    Database db;
};

} // namespace

TEST_F(StandardsFile, WalksTheTableDefinitionsInCollectionOrderAndRowsInStoredOrder)
{
    // The tables are created out of order on purpose. The names must come back sorted by character
    // code: blanks first, then capitals, then small letters.
    titles({{Ours, "USBM", "USBM RI 8507"}});
    pointTable("BOMSET 2", rowsOf({{50, 2}, {4, 1}}));
    pointTable("  BOMSET 9", rowsOf({{1, 1}, {2, 2}})); // leading blanks: still a point table
    pointTable("bomset 3", rowsOf({{1, 1}, {2, 2}}));   // letter case counts: not one
    pointTable("BOMSET 1", rowsOf({{10, 1}, {1, 5}}));
    insert("BOMSET 1", Ours, QVariant(), 3); // an empty FRQ is passed over
    insert("BOMSET 1", Ours, 100, 7);

    const auto tables = chart::readTables(db);
    std::vector<std::pair<QString, bool>> names;
    for (const auto &t : tables)
        names.emplace_back(t.name, t.pointTable);
    EXPECT_EQ(names, (std::vector<std::pair<QString, bool>>{{"  BOMSET 9", true},
                                                            {"BOMSET 1", true},
                                                            {"BOMSET 2", true},
                                                            {"BOMTITLES", false},
                                                            {"bomset 3", false}}));

    // Curves follow the order of the tables, so curves[1] is "BOMSET 1". Its row without a
    // frequency does not break the line: (1, 5) joins (100, 7) directly. Frequencies are not
    // sorted either, as the line from 50 back to 4 Hz shows.
    const auto curves = chart::limitCurves(tables, {Ours, "USBM", ""});
    ASSERT_EQ(curves.size(), 5u);
    EXPECT_EQ(curves[1].segments, (std::vector{seg(10, 1, 1, 5), seg(1, 5, 100, 7)}));
    EXPECT_EQ(curves[2].segments, (std::vector{seg(50, 2, 4, 1)}));
    EXPECT_TRUE(curves[4].segments.empty());
}

TEST_F(StandardsFile, FindsTheFirstRowWithTheExactKey)
{
    titles({{1, "DIN", "DIN 4150"}, {2, "USBM", "First"}, {3, "USBM", "Second"}});
    // Two rows carry this key; the one stored first wins, with index 2.
    const auto found = chart::findStandardByKey(db, "USBM");
    ASSERT_TRUE(found.found());
    EXPECT_EQ(found.standard.bomdex, 2);
    EXPECT_EQ(found.standard.title, "First");

    // Unlike the test for the Indian standard, this comparison is exact: another letter case or a
    // trailing blank finds nothing.
    EXPECT_EQ(chart::findStandardByKey(db, "usbm").status, chart::LookupStatus::Missing);
    EXPECT_EQ(chart::findStandardByKey(db, "USBM ").status, chart::LookupStatus::Missing);
}

TEST_F(StandardsFile, ATitlesTableWithoutItsFieldsIsUnreadable)
{
    // The table exists but lacks the key's column. That must be told apart from a key that is
    // merely absent, so the status differs and an error text comes with it.
    ASSERT_TRUE(db.createTable("BOMTITLES", {{"NAME", FieldType::Text, 50, {}}}));
    const auto lookup = chart::findStandardByKey(db, "USBM");
    EXPECT_EQ(lookup.status, chart::LookupStatus::Unreadable);
    EXPECT_FALSE(lookup.error.isEmpty());
}
