// The screen standards chart as lists and on recording surfaces: grid, value
// and frequency labels of each window, the shipped limit curves against the
// published criteria, crafted databases for the walks, the standards'
// reading and writing, and the VX200 window's own half-cycle scan.

#include "chart/StandardsChart.h"
#include "chart/ShippedStandards.h"
#include "chart/StandardsDb.h"

#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/draw/RecordingSurface.h"
#include "platform/fs/Paths.h"
#include "platform/vb/ShownNumber.h"
#include "texts/Texts.h"

#include "tests/support/DialogCheck.h"

#include <gtest/gtest.h>

#include <QDir>

#include <cmath>
#include <numbers>

using platform::db::Database;
using platform::db::FieldType;

namespace {

// Checks the standards chart as plain lists, as drawings recorded on a surface, and as curves read
// from a database. Recorded coordinates are turned back into frequency and value by frequencyAt
// and valueAt, so the curve tests compare physical numbers instead of positions. The database
// tests share a fixture that empties the program folder first and then fills it with the shipped
// standards or with crafted tables. The scan tests follow samples into half cycles, and half
// cycles into points and circles on the chart. These two constants are the default scale, which
// the conversion helpers assume unless told otherwise.
constexpr double W = chart::ChartScaleWidth;
constexpr double H = chart::BrowserChartHeight;

// A chart picture as the windows have it: a user scale over some size.
struct Chart : draw::RecordingSurface {
    // Only the scale height varies, since the VX200 chart has its own. The lines and circles are
    // then read back in these scale units, not in the 2775 by 2625 size.
    explicit Chart(double height = H) : RecordingSurface(2775, 2625)
    {
        setScaleWidth(W);
        setScaleHeight(height);
    }
};

// The (f, v) a chart point stands for, v before the offset is taken off.
double frequencyAt(double x, double width = W)
{
    // The width spans two decades: x = 0 gives 1 Hz, half the width 10 Hz and the full width 100
    // Hz.
    return std::pow(10, 2 * x / width);
}
double valueAt(double y, double height = H)
{
    // The height spans three decades and y grows downwards: y = 0 gives 10, a third down gives 1
    // and the bottom gives 0.01.
    return std::pow(10, 3 * (height - y) / height - 2);
}

} // namespace

// Grid -----------------------------------------------------------------------------------

TEST(StandardsGrid, FortyFiveLinesEachWithItsTickOnAnySurface)
{
    // The last surface is twice as wide and only 0.5 high, so positions that are not proportional
    // to the scale would show up.
    for (auto [w, h] : {std::pair{W, H}, {W, chart::SettingsChartHeight}, {2 * W, 0.5}}) {
        SCOPED_TRACE(w * h);
        const auto lines = chart::gridLines(w, h);
        ASSERT_EQ(lines.size(), 90u);
        int vertical = 0, horizontal = 0;
        // The list holds pairs, a grey line followed by its black tick, hence the step of two.
        for (std::size_t i = 0; i < lines.size(); i += 2) {
            const chart::ChartLine &grey = lines[i], &tick = lines[i + 1];
            EXPECT_EQ(grey.colour, chart::GridGrey);
            EXPECT_EQ(tick.colour, chart::Black);
            if (grey.x1 == grey.x2) {
                ++vertical;
                EXPECT_GT(grey.x1, 1e-9); // no line at 1 Hz
                EXPECT_EQ(tick.x1, grey.x1);
                // The tick of a vertical line covers the lowest 2 % of the height; that of a
                // horizontal line ends 2 % of the width from the left.
                EXPECT_NEAR(tick.y1, 0.98 * h, 1e-12);
                EXPECT_EQ(tick.y2, h);
            } else {
                ++horizontal;
                EXPECT_GT(grey.y1, 1e-9); // no line at 10
                EXPECT_NEAR(tick.x2, 0.02 * w, 1e-12);
            }
        }
        // Nine lines per decade: two decades of frequency give 18 and three decades of value give
        // 27, together the 45 pairs.
        EXPECT_EQ(vertical, 18);
        EXPECT_EQ(horizontal, 27);
        // 10 Hz in the middle, 100 Hz on the right edge; 1 a third down, 0.1 two thirds, 0.01 the
        // bottom.
        EXPECT_NEAR(lines[16].x1, w / 2, 1e-5);
        // Line k stands at index 2k. The vertical lines run 2 to 10 Hz and then 20 to 100 Hz, so
        // 10 Hz is k = 8 and 100 Hz is k = 17. The horizontal ones start at index 36 with 0.01 at
        // the bottom, and each further decade begins 18 entries later, at 54 and 72.
        EXPECT_NEAR(lines[34].x1, w, 1e-5);
        EXPECT_NEAR(lines[36].y1, h, 1e-5);
        EXPECT_NEAR(lines[54].y1, 2 * h / 3, 1e-5);
        EXPECT_NEAR(lines[72].y1, h / 3, 1e-5);
    }
    Chart c;
    // The colour is set to red first, so the check for black below proves that drawGrid changes
    // it.
    c.setForeColor(chart::Red);
    chart::drawGrid(c);
    EXPECT_EQ(c.lines().size(), 90u);
    EXPECT_EQ(c.ForeColor(), chart::Black);
    EXPECT_EQ(c.lines().front().state.drawStyle, draw::vbSolid);
}

// Labels -----------------------------------------------------------------------------------

TEST(StandardsLabels, ValueTextsOfEachWindowUnitAndLocale)
{
    using V = chart::ChartVariant;
    struct Case {
        V variant;
        const char *units;
        int sampleKind;
        double velFactor;
        const char *fileUnits;
        bool comma;
        // Texts run from the top of the chart down, the largest value first.
        std::array<const char *, 4> texts;
    };
    // Outside the settings page the texts are right-aligned to eight characters with two decimals,
    // so 0.256 reads as 0.26. Sample kind 51200 gives the same texts for both units. In the VX200
    // window a file in MM multiplies by 25.4 on top of the velocity factor: 10 x 1 x 25.4 =
    // 254.00, and 10 x 25.4 x 25.4 = 6451.60. The settings page writes one leading blank and no
    // trailing zeros, and empty units read like MM.
    const Case cases[] = {
        {V::Browser, "IN", 1000, 1, "", false, {"   10.00", "    1.00", "    0.10", "    0.01"}},
        {V::Browser, "MM", 1000, 25.4, "", false, {" 1000.00", "  100.00", "   10.00", "    1.00"}},
        {V::Browser,
         "MM",
         51200,
         25.4,
         "",
         false,
         {"  256.00", "   25.60", "    2.56", "    0.26"}},
        {V::Browser, "IN", 51200, 1, "", true, {"  256,00", "   25,60", "    2,56", "    0,26"}},
        {V::Vx300Window,
         "MM",
         1000,
         25.4,
         "",
         false,
         {" 1000.00", "  100.00", "   10.00", "    1.00"}},
        {V::Vx300Window,
         "IN",
         1000,
         1,
         "",
         false,
         {"   10.00", "    1.00", "    0.10", "    0.01"}},
        {V::Vx200Window, "IN", 0, 1, "MM", false, {"  254.00", "   25.40", "    2.54", "    0.25"}},
        {V::Vx200Window, "IN", 0, 1, "IN", false, {"   10.00", "    1.00", "    0.10", "    0.01"}},
        {V::Vx200Window,
         "MM",
         0,
         25.4,
         "MM",
         false,
         {" 6451.60", "  645.16", "   64.52", "    6.45"}},
        {V::SettingsPage, "IN", 0, 1, "", false, {" 10", " 1", " .1", " .01"}},
        {V::SettingsPage, "MM", 0, 1, "", false, {" 1000", " 100", " 10", " 1"}},
        {V::SettingsPage, "", 0, 1, "", false, {" 1000", " 100", " 10", " 1"}},
        {V::SettingsPage, "IN", 0, 1, "", true, {" 10", " 1", " ,1", " ,01"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.units) + " " + std::to_string(int(c.variant)) + " " +
                     std::to_string(c.sampleKind));
        // The locale is shared state that outlives the loop, so every case sets it, the English
        // ones too.
        vb::setShownNumberLocale(c.comma ? QLocale(QLocale::German) : QLocale(QLocale::English));
        const auto texts =
            chart::valueTexts(c.variant, {c.units, c.sampleKind, c.velFactor, c.fileUnits});
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_EQ(texts[i], QString::fromUtf8(c.texts[i])) << i;
    }
    // Later tests would otherwise inherit the German locale of the last case. The loop uses
    // EXPECT, so a mismatch does not skip this line.
    vb::resetShownNumberLocale();
}

TEST(StandardsLabels, PlacesCaptionsAndUnits)
{
    using V = chart::ChartVariant;
    const chart::LabelInputs in{"IN", 1000, 1, {}};
    const auto browser = chart::valueLabels(V::Browser, in, 2522);
    // Labels are listed from the bottom up, the reverse of the order of valueTexts.
    EXPECT_EQ(browser.front(), (chart::ChartText{1, 2322, "    0.01"})); // bottom, lifted by 200
    EXPECT_EQ(browser.back(), (chart::ChartText{1, 0, "   10.00"}));
    const auto page = chart::valueLabels(V::SettingsPage, in, 2775);
    // Each label is lifted above its grid line by a different amount, 250, 150 and 50 from the
    // bottom up, which puts them at 2525, 1700 and 875.
    EXPECT_EQ(page[0].y, 2775 - 250);
    EXPECT_EQ(page[1].y, 2 * 2775.0 / 3 - 150);
    EXPECT_EQ(page[2].y, 2775.0 / 3 - 50);
    EXPECT_EQ(page[0].x, 5);

    // The right label stands 300 inside the width, 3015 - 300 = 2715, and the middle one at half
    // of that, 1357.5. The VX300 window keeps 250 instead: 2895 - 250 = 2645.
    EXPECT_EQ(chart::frequencyLabels(V::Browser, 3015),
              (std::vector<chart::ChartText>{{0, 5, "1"}, {1357.5, 50, "10"}, {2715, 50, "100"}}));
    EXPECT_EQ(chart::frequencyLabels(V::Vx300Window, 2895)[2], (chart::ChartText{2645, 50, "100"}));
    EXPECT_EQ(chart::frequencyLabels(V::SettingsPage, 4455)[0], (chart::ChartText{0, 50, "1"}));

    EXPECT_EQ(chart::captionUnit(V::Browser, {"IN", 1000, 1, {}}), " (in/s)");
    EXPECT_EQ(chart::captionUnit(V::Vx300Window, {"MM", 1000, 25.4, {}}), " (mm/s)");
    // Sample kind 51200 turns the browser's caption into mg. The VX200 window ignores the kind, as
    // its last case shows, and goes by the units alone, where anything but IN here reads as mm/s.
    EXPECT_EQ(chart::captionUnit(V::Browser, {"MM", 51200, 25.4, {}}), " (mg)");
    EXPECT_EQ(chart::captionUnit(V::Vx200Window, {"IN", 0, 25.4, {}}), " (in/s)");
    EXPECT_EQ(chart::captionUnit(V::Vx200Window, {"", 51200, 1, {}}), " (mm/s)");
}

// Curves -------------------------------------------------------------------------------

namespace {

// Gives each test a program folder without a database. A test then calls either shipped() or
// crafted() before it draws or queries. Both helpers use ASSERT, which leaves only the helper
// itself when it fails.
class ChartDatabase : public ::testing::Test {
protected:
    // Clearing happens before the test and not after it, so whatever an aborted test left behind
    // cannot reach the next one.
    void SetUp() override { QDir(platform::fs::Paths::programFolder()).removeRecursively(); }

    // The shipped database, as a new program folder gets it.
    void shipped() { ASSERT_TRUE(chart::ensureStandardsDb()); }

    // A database of our own: titles and point tables, in this order of creation.
    void
    crafted(std::initializer_list<std::tuple<int, QString, QString>> titles,
            std::initializer_list<std::pair<QString, std::vector<std::tuple<int, double, double>>>>
                tables)
    {
        // SetUp has removed the folder, so it has to exist again before the database file can be
        // created in it.
        ASSERT_TRUE(QDir().mkpath(platform::fs::Paths::programFolder()));
        Database db;
        ASSERT_TRUE(db.open(chart::standardsDbPath()));
        ASSERT_TRUE(db.createTable("BOMTITLES", {{"BOMDEX", FieldType::Long, 0, {}},
                                                 {"BOMSTAND", FieldType::Text, 50, {}},
                                                 {"BOMTITLE", FieldType::Text, 255, {}},
                                                 {"SFRQ", FieldType::Double, 0, {}},
                                                 {"EFRQ", FieldType::Double, 0, {}}}));
        // Every crafted standard gets the frequency range 1 to 100; the tests vary only index, key
        // and title.
        for (const auto &[dex, key, title] : titles)
            ASSERT_TRUE(db.execute("INSERT INTO \"BOMTITLES\" VALUES (?, ?, ?, 1, 100)",
                                   {dex, key, title}));
        // Tables and rows are written in the order given. The tests rely on that for rows of
        // different standards that interleave.
        for (const auto &[name, rows] : tables) {
            ASSERT_TRUE(db.createTable(name, {{"Index", FieldType::Long, 0, {}},
                                              {"FRQ", FieldType::Double, 0, {}},
                                              {"AMP", FieldType::Double, 0, {}}}));
            // The table names contain blanks, and one even starts with one, so they have to be
            // quoted as identifiers.
            for (const auto &[index, frq, amp] : rows)
                ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO %1 VALUES (?, ?, ?)")
                                           .arg(platform::db::quoteIdentifier(name)),
                                       {index, frq, amp}));
        }
    }

    // Lines drawn on a chart with the screen charts' scale, as (f, a) points.
    static std::vector<std::pair<chart::CurvePoint, chart::CurvePoint>> drawn(const Chart &c,
                                                                              double offset = 0.01)
    {
        // Reverses the drawing. The curves are drawn at value plus offset, so the offset comes off
        // after the conversion. This holds only for charts with the default width and height, and
        // the offset must match the one given to curveScale.
        std::vector<std::pair<chart::CurvePoint, chart::CurvePoint>> out;
        for (const auto &l : c.lines())
            out.push_back({{frequencyAt(l.x1), valueAt(l.y1) - offset},
                           {frequencyAt(l.x2), valueAt(l.y2) - offset}});
        return out;
    }
};

double interpolatedLogLog(const chart::CurvePoint &a, const chart::CurvePoint &b, double f)
{
    // A straight line on two logarithmic axes is a power law, and this is its exponent. From (1,
    // 0.1885) to (3.979, 0.75) the slope is 1, so 2 Hz gives 0.377. The two frequencies must
    // differ, or the division is by zero.
    const double slope = std::log(b.amp / a.amp) / std::log(b.frq / a.frq);
    return a.amp * std::pow(f / a.frq, slope);
}

} // namespace

TEST_F(ChartDatabase, ShippedCurvesFollowThePublishedCriteria)
{
    shipped();
    const double pi = std::numbers::pi;
    // USBM RI 8507 Appendix B: 0.030 in, the drywall or plaster plateau, 0.008 in, 2.0 in/s to 100
    // Hz.
    const auto usbm = [&](double plateau) {
        // Corners follow from v = 2 pi f d, solved for f. A plateau of 0.75 in/s starts at 0.75 /
        // (2 pi 0.030) = 3.98 Hz and ends at 0.75 / (2 pi 0.008) = 14.9 Hz; the 2.0 in/s line
        // begins at 39.8 Hz.
        return std::vector<chart::CurvePoint>{{1, 2 * pi * 1 * 0.030},
                                              {plateau / (2 * pi * 0.030), plateau},
                                              {plateau / (2 * pi * 0.008), plateau},
                                              {2.0 / (2 * pi * 0.008), 2.0},
                                              {100, 2.0}};
    };
    // DIN 4150-3 short-term, foundation, in in/s.
    const auto din = [](double to10, double at50, double at100) {
        // The limits are given in mm/s and divided by 25.4, so 20 mm/s becomes 0.787 in/s.
        return std::vector<chart::CurvePoint>{
            {1, to10 / 25.4}, {10, to10 / 25.4}, {50, at50 / 25.4}, {100, at100 / 25.4}};
    };
    struct Case {
        const char *key;
        // One inner list per curve, as its corner points. Their order must be the order in which
        // the curves are drawn, because the segments are compared one after another.
        std::vector<std::vector<chart::CurvePoint>> lines;
    };
    const Case cases[] = {{"USBM RI 8507", {usbm(0.75), usbm(0.50)}},
                          {"DIN 4150-3", {din(20, 40, 50), din(5, 15, 20), din(3, 8, 10)}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        Chart r, t, v;
        ASSERT_TRUE(chart::drawStandardCurves({&r, &t, &v}, c.key, chart::CurveRule::Ordinary,
                                              chart::curveScale("IN", 0.01)));
        const auto segments = drawn(r);
        ASSERT_EQ(v.lines().size(), segments.size());
        // Counts on across all curves of a standard: two of four segments make 8 for USBM, three
        // of three make 9 for DIN.
        std::size_t at = 0;
        for (const auto &line : c.lines) {
            for (std::size_t i = 0; i + 1 < line.size(); ++i, ++at) {
                ASSERT_LT(at, segments.size());
                const auto &[from, to] = segments[at];
                // Dividing by the expected value makes the tolerance relative, so it is equally
                // strict at 0.1 and at 100.
                EXPECT_NEAR(from.frq / line[i].frq, 1, 1e-6);
                EXPECT_NEAR(from.amp / line[i].amp, 1, 1e-6);
                EXPECT_NEAR(to.frq / line[i + 1].frq, 1, 1e-6);
                EXPECT_NEAR(to.amp / line[i + 1].amp, 1, 1e-6);
                // Along the displacement lines the drawn value is 2 pi f d.
                for (double f : {2.0, 20.0, 30.0})
                    if (from.frq <= f && f <= to.frq && from.amp != to.amp && c.key[0] == 'U') {
                        // Only the sloping USBM segments get here. 2 Hz lies below both first
                        // corners, at 3.98 and 2.65 Hz, on the 0.030 in line; 20 and 30 Hz lie on
                        // the 0.008 in line, which ends at 39.8 Hz.
                        const double d = f < 10 ? 0.030 : 0.008;
                        EXPECT_NEAR(interpolatedLogLog(from, to, f) / (2 * pi * f * d), 1, 1e-6)
                            << f;
                    }
            }
        }
        // Fails when more segments were drawn than the criteria have, which the loop alone would
        // not notice.
        EXPECT_EQ(at, segments.size());
    }
}

TEST_F(ChartDatabase, OrdinaryCurvesOfCraftedTables)
{
    crafted(
        {{1, "USBM", "Ours"}, {2, "OTHER", "Theirs"}},
        {{"BOMSET 1", {{1, 1, 0.5}, {1, 10, 0.75}, {1, 40, 2.0}, {1, 150, 2.0}}},
         {" BOMSET 7", {{1, 1, 1}, {2, 5, 5}, {1, 10, 1}, {1, 20, 1}}}, // blank prefix; interleaved
         {"BomSet 2", {{1, 1, 1}, {1, 2, 2}}}}); // mixed case: not a line table
    Chart c;
    // One surface stands in for all three charts, so it collects the lines of each in turn.
    ASSERT_TRUE(chart::drawStandardCurves({&c, &c, &c}, "USBM", chart::CurveRule::Ordinary,
                                          chart::curveScale("IN", 0.01)));
    const auto segments = drawn(c);
    // " BOMSET 7" gives one segment, 10 to 20 Hz, and "BOMSET 1" gives two, 1 to 10 and 10 to 40
    // Hz. "BomSet 2" adds nothing.
    ASSERT_EQ(segments.size(), 9u); // three charts of three segments
    // " BOMSET 7" sorts first; the other standard's row interrupts its line.
    EXPECT_NEAR(segments[0].first.frq, 10, 1e-4);
    // The row of standard 2 stands between the points at 1 and 10 Hz, so these are not joined and
    // the line starts anew at 10 Hz.
    EXPECT_NEAR(segments[0].second.frq, 20, 1e-4);
    EXPECT_NEAR(segments[1].second.amp, 0.75, 1e-6);
    EXPECT_NEAR(segments[2].second.frq, 40, 1e-4); // the segment to 150 Hz is left out
    for (const auto &l : c.lines())
        EXPECT_EQ(l.color, chart::Red);

    // Millimetres: 2.0 in/s stands at 2.0 x 0.254 + 0.01 = 0.518.
    Chart mm;
    chart::drawStandardCurves({&mm, &mm, &mm}, "USBM", chart::CurveRule::Ordinary,
                              chart::curveScale("MM", 0.01));
    EXPECT_NEAR(valueAt(mm.lines()[2].y2), 0.518, 1e-9);
}

TEST_F(ChartDatabase, ClassWalkDrawsStepsInTheStyleOfEachTable)
{
    // The frequencies 8 and 25 each appear twice with different values, which makes the vertical
    // risers between the steps. Six points give five segments.
    const std::vector<std::tuple<int, double, double>> steps = {
        {4, 1, 5}, {4, 8, 5}, {4, 8, 10}, {4, 25, 10}, {4, 25, 15}, {4, 100, 15}};
    crafted({{4, "dgms india", "Classes"}},
            {{"BOMSET 1", steps}, {"BOMSET 2", steps}, {"BOMSET 3", steps}});
    Chart c;
    ASSERT_TRUE(chart::drawStandardCurves({&c, &c, &c}, "dgms india", chart::CurveRule::Classes,
                                          chart::curveScale("IN", 0.01)));
    const auto lines = c.lines();
    // Three charts, three tables and five segments each make 45 lines, all on the one surface.
    ASSERT_EQ(lines.size(), 3u * 3 * 5);
    const std::vector<std::pair<double, double>> expected = {
        {1, 8}, {8, 8}, {8, 25}, {25, 25}, {25, 100}};
    const std::array<std::pair<int, draw::Color>, 3> styles = {
        {{draw::vbSolid, chart::Red}, {draw::vbDash, chart::Blue}, {draw::vbDot, chart::Black}}};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::size_t table = (i / 5) % 3;
        EXPECT_NEAR(frequencyAt(lines[i].x1), expected[i % 5].first, 1e-4) << i;
        EXPECT_NEAR(frequencyAt(lines[i].x2), expected[i % 5].second, 1e-4) << i;
        EXPECT_EQ(lines[i].state.drawStyle, styles[table].first) << i;
        EXPECT_EQ(lines[i].color, styles[table].second) << i;
    }
    // The last table is drawn dotted, so the walk has to restore the style, or later drawing on
    // the same chart would be dotted too.
    EXPECT_EQ(c.DrawStyle(), draw::vbSolid); // solid again afterwards
    EXPECT_TRUE(chart::classCaption("T").endsWith("\r\nc) Historic object, sensitive structures"));
    EXPECT_EQ(chart::classLegendLines()[0],
              (chart::ChartLine{50, 100, 1000, 100, chart::Blue, draw::vbDash}));
}

TEST_F(ChartDatabase, AKeyInOtherLetterCaseIsNotFoundAndSaysSoOnce)
{
    shipped();
    Chart c;
    // The answer has to be in place before the call, because the call itself brings up the
    // message.
    testsupport::answerButton(platform::dialogs::vbOK);
    // The shipped key is "USBM RI 8507"; keys are matched by exact letter case.
    EXPECT_FALSE(
        chart::drawStandardCurves({&c, &c, &c}, "usbm ri 8507", chart::CurveRule::Ordinary, {}));
    // A single message for the whole call, although three charts were passed.
    ASSERT_EQ(testsupport::messages().size(), 1u);
    EXPECT_EQ(testsupport::messages()[0].text, texts::LoadResString(1327));
    EXPECT_TRUE(c.lines().empty());
}

// Reading and writing standards ------------------------------------------------------------

TEST(StandardsIndex, AllocationAndNewLinePoints)
{
    // The result is the first free number after the smallest index in use: {1, 2, 4} has a gap at
    // 3, while {2, 3} gives 4 and not 1. Duplicates and order do not matter, and an empty list
    // starts at 1.
    const std::pair<std::vector<int>, int> cases[] = {{{1, 2, 4}, 3}, {{2, 3}, 4}, {{1, 1, 2}, 3},
                                                      {{5}, 6},       {{}, 1},     {{5, 1, 2}, 3}};
    for (const auto &[indices, expected] : cases)
        EXPECT_EQ(chart::allocateIndex(indices), expected);

    // Points are 1 Hz apart from the start and stop before passing the end: after 4.5 the next
    // would be 5.5, beyond 5.
    EXPECT_EQ(chart::newLineFrequencies(2.5, 5), (std::vector<double>{2.5, 3.5, 4.5}));
    EXPECT_TRUE(chart::newLineFrequencies(5, 4).empty());
    const auto hundred = chart::newLineFrequencies(1, 100);
    ASSERT_EQ(hundred.size(), 100u);
    EXPECT_EQ(hundred.back(), 100);
    // The thousandth point is 0.1 + 999 = 999.1. Adding 1 step by step would gather rounding
    // errors and miss this exact value.
    EXPECT_EQ(chart::newLineFrequencies(0.1, 1000).back(), float(999.1)); // counted, not summed
}

TEST_F(ChartDatabase, AddAndDeleteRunInOneTransaction)
{
    shipped();
    Database db;
    ASSERT_TRUE(chart::openStandardsDb(db));
    // A fourth line table, so that the delete below is tested on more tables than the shipped
    // three. Its row for standard 3 must outlive the delete of standard 2.
    ASSERT_TRUE(db.createTable("BOMSET 4", {{"Index", FieldType::Long, 0, {}},
                                            {"FRQ", FieldType::Double, 0, {}},
                                            {"AMP", FieldType::Double, 0, {}}}));
    ASSERT_TRUE(db.execute("INSERT INTO \"BOMSET 4\" VALUES (2, 1, 1), (3, 1, 1)"));
    const auto count = [&](const QString &sql) { return db.scalar(sql).toInt(); };

    const int index = chart::allocateIndex(db);
    EXPECT_EQ(index, 5);
    // The last argument is the number of line tables to fill: "BOMSET 1" and "BOMSET 2" receive
    // rows and "BOMSET 3" stays without.
    ASSERT_TRUE(chart::addStandard(db, {index, "NEW", "New one", 2.5, 5}, 2));
    EXPECT_EQ(
        count(
            "SELECT COUNT(*) FROM BOMTITLES WHERE BOMDEX = 5 AND BOMSTAND = 'NEW' AND SFRQ = 2.5"),
        1);
    // The range 2.5 to 5 yields the three points 2.5, 3.5 and 4.5, each starting with amplitude 0.
    EXPECT_EQ(count("SELECT COUNT(*) FROM \"BOMSET 1\" WHERE \"Index\" = 5 AND AMP = 0"), 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM \"BOMSET 2\" WHERE \"Index\" = 5"), 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM \"BOMSET 3\" WHERE \"Index\" = 5"), 0);
    ASSERT_TRUE(chart::findStandardByIndex(db, 5));
    EXPECT_EQ(chart::findStandardByIndex(db, 5)->title, "New one");
    EXPECT_FALSE(chart::findStandardByIndex(db, 99));

    // A line table that is missing fails the add: nothing of it stays.
    QString error;
    // Five line tables are asked for, but only four exist. The title and the rows for the first
    // tables must be undone together with the failed step.
    EXPECT_FALSE(chart::addStandard(db, {6, "SIX", "Six", 1, 3}, 5, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM BOMTITLES WHERE BOMDEX = 6"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM \"BOMSET 1\" WHERE \"Index\" = 6"), 0);

    // Delete: every line table, beyond "BOMSET 3" too; the others' rows stay.
    const int before = count("SELECT COUNT(*) FROM \"BOMSET 1\" WHERE \"Index\" <> 2");
    ASSERT_TRUE(chart::deleteStandard(db, 2));
    EXPECT_EQ(count("SELECT COUNT(*) FROM BOMTITLES WHERE BOMDEX = 2"), 0);
    for (const char *t : {"BOMSET 1", "BOMSET 2", "BOMSET 3", "BOMSET 4"})
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE \"Index\" = 2").arg(t)),
                  0)
            << t;
    // The earlier count left out the rows of standard 2, so an equal total now means that exactly
    // those rows are gone.
    EXPECT_EQ(count("SELECT COUNT(*) FROM \"BOMSET 1\""), before);
    EXPECT_EQ(count("SELECT COUNT(*) FROM \"BOMSET 4\" WHERE \"Index\" = 3"), 1);
}

// VX200 scan -----------------------------------------------------------------------------

TEST(Vx200Scan, StatesFromTheFirstZeroSample)
{
    struct Case {
        const char *name;
        // Samples are written as the scan numbers them, the first one being sample 1.
        std::vector<std::int32_t> samples; // from index 1
        int span;
        // A half cycle lists the largest magnitude without its sign, and the number of samples it
        // covers.
        std::vector<std::pair<double, double>> halfCycles; // peak, length
    };
    // In the first case 3, 7, 2 give peak 7 and length 3, then -4, -1 give peak 4 and length 2. In
    // the alternating case each change of sign closes one half cycle and opens the next with
    // length 1 but peak 0, and the last one stays open and unlisted. Samples before the first zero
    // are skipped, so the two 9s do not count.
    const Case cases[] = {
        {"zeros from sample 1, the scan counts from sample 2",
         {0, 3, 7, 2, 0, 0, -4, -1, 0},
         8,
         {{7, 3}, {4, 2}}},
        {"alternating: the crossing sample counts in the length only",
         {0, 5, -5, 5, -5},
         4,
         {{5, 1}, {0, 1}, {0, 1}}},
        {"starts at the first zero", {9, 9, 0, 2, 0}, 10, {{2, 1}}},
        {"an open half cycle is not listed", {0, 1, 2, 3}, 3, {}},
        {"no zero sample: no half cycle", {4, 5, 6}, 3, {}},
        {"the span ends the scan", {0, 1, 0, 6, 0}, 2, {{1, 1}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The scan counts from 1, so a filler takes place 0 and the number of samples passed is
        // the size less one.
        std::vector<std::int32_t> x{0};
        x.insert(x.end(), c.samples.begin(), c.samples.end());
        const common::PointList list = chart::vx200HalfCycles(x.data(), int(x.size()) - 1, c.span);
        // The returned list also counts from 1: entry 0 is a placeholder, which explains the extra
        // element here and the i + 1 below.
        ASSERT_EQ(list.size(), c.halfCycles.size() + 1);
        for (std::size_t i = 0; i < c.halfCycles.size(); ++i) {
            EXPECT_EQ(list[i + 1].peak, c.halfCycles[i].first) << i;
            EXPECT_EQ(list[i + 1].length, c.halfCycles[i].second) << i;
        }
    }
}

TEST(Vx200Scan, PointsAtRateOverTwiceTheLengthAndPeakTimesGain)
{
    // Entry 0 is the unused placeholder. The first real one has peak 128 and length 8, which gives
    // 1024 / (2 x 8) = 64 Hz.
    common::PointList list{{}, {128, 8}, {0, 4}, {64, 0}};
    const auto points = chart::vx200Points(list, 3, 1024, 1);
    ASSERT_EQ(points.size(), 1u); // peak 0 and length 0 are left out
    EXPECT_DOUBLE_EQ(points[0].frequency, 64);
    EXPECT_DOUBLE_EQ(points[0].amplitude, 1.0);
    // Without a sample rate no frequency can be worked out, so the result is empty.
    EXPECT_TRUE(chart::vx200Points(list, 3, 0, 1).empty());
    // The VX200 chart has a height of its own, and the expected y below is a third of that height.
    Chart c(chart::Vx200ChartHeight);
    chart::drawPoints(c, points, {1, 0}, chart::Blue);
    ASSERT_EQ(c.circles().size(), 1u);
    EXPECT_NEAR(c.circles()[0].y, chart::Vx200ChartHeight / 3, 1e-9); // 1.0 a third down
    // Half the width is one decade, and log10(64) = 1.806, so the centre lies at about 0.903 of
    // the width.
    EXPECT_NEAR(c.circles()[0].x, W / 2 * std::log10(64.0), 1e-9);
    EXPECT_EQ(c.circles()[0].radius, chart::PointRadius);
}

namespace {

// A half cycle's mark on the chart is a small ring at its point, a small
// part of a decade, so that neighbouring points stay apart and none runs
// over the chart's edge.
TEST(StandardsChartPoints, EachHalfCycleIsASmallRingAtItsPoint)
{
    constexpr double W = chart::ChartScaleWidth, H = chart::BrowserChartHeight;
    // The second point lies close to the left and bottom edges, where a large ring would run over.
    const std::vector<chart::EventPoint> points{{10, 0.5}, {1.2, 0.02}};
    const auto circles = chart::pointCircles(points, {}, W, H, chart::Red);
    ASSERT_EQ(circles.size(), 2u);
    // 1 Hz lies at the left edge and gives the reference from which the width of a decade is
    // measured.
    const auto single = chart::pointCircles({{1, 0.5}}, {}, W, H, chart::Red);
    const double decade = circles[0].x - single[0].x; // 1 Hz to 10 Hz
    for (const chart::ChartCircle &c : circles) {
        // The diameter, not the radius, must stay under a tenth of a decade, which is a twentieth
        // of the chart's width.
        EXPECT_LT(2 * c.radius, decade / 10);
        EXPECT_GT(c.radius, 0);
    }
}

} // namespace
