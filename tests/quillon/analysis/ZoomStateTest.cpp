// The zoom levels as a value: drags, stepping, the sound rule after stepping
// back, refusals, what a release means, and the clock of a bar-graph zoom.

#include "quillon/analysis/ZoomState.h"

#include "common/AnalysisState.h"
#include "tests/quillon/analysis/AnalysisFixture.h"

#include <QTime>

#include <gtest/gtest.h>

namespace {

using analysis::ReleaseAction;
using analysis::ZoomState;

// Rounds to float and widens back, so expected bounds can be compared exactly with the stored
// ones: 1000.9 becomes 1000.90002441406, and a plain double would differ.
double single(double v)
{
    return static_cast<float>(v);
}

// Gives a state at level 0 whose row 0 runs from 1 to last, so its span is last - 1.
ZoomState whole(double last)
{
    ZoomState z;
    z.clear(last);
    return z;
}

TEST(ZoomStateTest, ADragStoresTheStretchInSinglePrecision)
{
    ZoomState z = whole(10000);
    ASSERT_TRUE(z.zoomFromDrag(100, 300, 1000)); // right to left
    EXPECT_EQ(z.level(), 1);
    // The span is 10000 - 1 = 9999, so pixel 100 of 1000 falls at 1 + 999.9 = 1000.9. The smaller
    // pixel gives the first bound whatever the direction of the drag.
    EXPECT_EQ(z.first(1), single(1 + 9999 * 0.1));
    EXPECT_EQ(z.last(1), single(1 + 9999 * 0.3));
    // The view rounds 1000.9 and 3000.7 to whole samples, while the row keeps its fractions for
    // later zooms.
    EXPECT_EQ(z.view().first, 1001);
    EXPECT_EQ(z.view().last, 3001);
    // the report pages read the bounds as plain decimal text
    EXPECT_EQ(analysis::zoomPrintText(z.first(1)), QStringLiteral("1000.90002441406"));
    EXPECT_EQ(analysis::zoomPrintText(z.last(1)), QStringLiteral("3000.69995117188"));
    EXPECT_EQ(analysis::zoomLevelsAbove(z.level()), QStringLiteral("1"));
    EXPECT_EQ(analysis::zoomLevelsBelow(z.level()), QStringLiteral("4"));
}

TEST(ZoomStateTest, FiveLevelsThenSteppingWrapsOverDefinedRowsOnly)
{
    // Each drag keeps 80 % of the stretch, so about 32768 samples remain after five levels and no
    // drag is refused for being too short.
    ZoomState z = whole(100000);
    for (int k = 1; k <= 5; ++k)
        ASSERT_TRUE(z.zoomFromDrag(100, 900, 1000)) << k;
    EXPECT_EQ(z.level(), 5);
    EXPECT_EQ(analysis::zoomLevelsBelow(z.level()), QStringLiteral("0"));
    EXPECT_FALSE(z.zoomFromDrag(100, 900, 1000)); // the deepest level refuses
    EXPECT_FALSE(analysis::pressStartsDrag(z.level()));

    std::vector<int> levels;
    for (int k = 0; k < 6; ++k) {
        EXPECT_TRUE(z.stepLeft());
        levels.push_back(z.level());
    }
    EXPECT_EQ(levels, (std::vector<int>{4, 3, 2, 1, 0, 5}));
    EXPECT_TRUE(z.stepRight());
    EXPECT_EQ(z.level(), 0);

    // Only row 0 is defined here. A step right would need row 1 and a step left would wrap to row
    // 5, so both return false and the level stays at 0.
    ZoomState fresh = whole(2304);
    EXPECT_FALSE(fresh.stepRight()); // no row 1
    EXPECT_FALSE(fresh.stepLeft());  // no row 5
    EXPECT_EQ(fresh.level(), 0);
}

TEST(ZoomStateTest, ADragAfterSteppingBackZoomsIntoTheLevelOnScreen)
{
    // 10001 samples make a span of 10000, so the three rows end at 5001, 2501 and 1251.
    ZoomState z = whole(10001);
    for (int k = 0; k < 3; ++k)
        ASSERT_TRUE(z.zoomFromDrag(0, 500, 1000)); // each the left half
    ASSERT_TRUE(z.stepLeft());
    ASSERT_TRUE(z.stepLeft());
    ASSERT_EQ(z.level(), 1);
    // The expected row 2 comes from row 1 (1 to 5001), the level on screen: 1251 to 3751,
    // replacing the old 1 to 2501.
    const double from = z.first(1), span = z.last(1) - z.first(1);
    ASSERT_TRUE(z.zoomFromDrag(750, 250, 1000));
    EXPECT_EQ(z.level(), 2);
    EXPECT_EQ(z.first(2), single(from + span * 0.25));
    EXPECT_EQ(z.last(2), single(from + span * 0.75));
    // the deeper rows of the old path are gone
    EXPECT_EQ(z.first(3), 0);
    EXPECT_EQ(z.last(3), 0);
    // A row 3 left over from the earlier drags would let this step show a stretch that is not part
    // of the new row 2.
    EXPECT_FALSE(z.stepRight());
}

TEST(ZoomStateTest, RefusedDragsChangeNothing)
{
    struct Case {
        const char *name;
        double last, x, start, width;
    };
    const Case cases[] = {
        {"release at the press", 10000, 300, 300, 1000},
        {"no width", 10000, 100, 300, 0},
        {"one whole sample (D = 0)", 2, 100, 300, 1000}, // 1.1 .. 1.3 both round to 1
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ZoomState z = whole(c.last);
        EXPECT_FALSE(z.zoomFromDrag(c.x, c.start, c.width));
        EXPECT_EQ(z.level(), 0);
        // Row 1 must stay empty too, not just the level: a half-stored row could later be reached
        // by stepping.
        EXPECT_EQ(z.last(1), 0);
    }
}

TEST(ZoomStateTest, ViewBoundsRoundToWholeSamplesAndStartAtOne)
{
    ZoomState z = whole(2304);
    EXPECT_EQ(z.view().first, 1);
    EXPECT_EQ(z.view().last, 2304);
    EXPECT_FALSE(z.zoomFromDrag(0, 0.2, 1000)); // 1 .. 1.46: under two whole samples
    EXPECT_EQ(z.level(), 0);
    ASSERT_TRUE(z.zoomFromDrag(0, 500, 1000)); // 1 .. 1152.5
    EXPECT_EQ(z.view().first, 1);
    // Rounding half to even would give 1152, so this value tells the two rules apart.
    EXPECT_EQ(z.view().last, 1153); // halves away from zero
}

TEST(ZoomStateTest, LoadAndStoreGoThroughTheSharedTable)
{
    ZoomState z = whole(10000);
    ASSERT_TRUE(z.zoomFromDrag(100, 300, 1000));
    common::Zoom_Table[4][3] = 7; // an unused column is cleared too
    z.store();
    EXPECT_EQ(common::Zoom_Level, 1);
    EXPECT_EQ(common::Zoom_Table[0][1], 10000);
    EXPECT_EQ(common::Zoom_Table[1][0], single(1000.9));
    EXPECT_EQ(common::Zoom_Table[4][3], 0);
    // Rebuilt from the shared globals alone. The bounds are already in single precision, so the
    // round trip must give them back exactly.
    const ZoomState back = ZoomState::load();
    EXPECT_EQ(back.level(), 1);
    EXPECT_EQ(back.last(1), z.last(1));
}

// ---- release ------------------------------------------------------------------

TEST(ZoomStateTest, ReleaseTable)
{
    struct Case {
        const char *name;
        int levels; // drags done before
        double start, x;
        bool filtered, red;
        bool setsZoomed;
        ReleaseAction action;
        double x0; // x after clamping
    };
    // The click limit is a tenth of the width, 100 of 1000 pixels: 100 to 200 is a click, 100 to
    // 201 zooms. A release outside the picture is clamped to 1 on the left, not 0, and to the
    // width on the right.
    const Case cases[] = {
        {"exactly a tenth is a click", 0, 100, 200, false, false, true, ReleaseAction::RedrawWhole,
         200},
        {"just over a tenth zooms", 0, 100, 201, false, false, true, ReleaseAction::Zoomed, 201},
        {"right to left zooms", 0, 500, 300, false, false, true, ReleaseAction::Zoomed, 300},
        {"a click while zoomed", 2, 500, 500, false, false, true, ReleaseAction::RedrawZoom, 500},
        {"the deepest level", 5, 100, 900, false, false, true, ReleaseAction::RedrawZoom, 900},
        {"ZoomClear red stops", 5, 100, 900, false, true, true, ReleaseAction::None, 900},
        {"filtered keeps the flag", 0, 100, 900, true, false, false, ReleaseAction::Zoomed, 900},
        {"left of the picture", 0, 500, -50, false, false, true, ReleaseAction::Zoomed, 1},
        {"right of the picture", 0, 500, 1200, false, false, true, ReleaseAction::Zoomed, 1000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ZoomState z = whole(100000);
        for (int k = 0; k < c.levels; ++k)
            ASSERT_TRUE(z.zoomFromDrag(100, 900, 1000));
        const int before = z.level();
        // Read before the release, because the new row is a part of the level that was on screen
        // then.
        const double from = z.first(before), span = z.last(before) - from;
        const auto out = analysis::releaseDrag(z, c.x, c.start, 1000, c.filtered, c.red);
        EXPECT_EQ(out.setAnalysisZoomed, c.setsZoomed);
        EXPECT_EQ(out.action, c.action);
        if (c.action == ReleaseAction::None)
            continue;
        EXPECT_EQ(out.x, c.x0);
        if (c.action != ReleaseAction::Zoomed) {
            EXPECT_EQ(z.level(), before);
            continue;
        }
        EXPECT_EQ(z.level(), before + 1);
        // Uses the clamped x: a release at -50 from a press at 500 gives 1 + 99999 * 1 / 1000 =
        // 100.999 as the first bound.
        EXPECT_EQ(z.first(z.level()), single(from + span * std::min(c.x0, c.start) / 1000));
        EXPECT_EQ(z.last(z.level()), single(from + span * std::max(c.x0, c.start) / 1000));
    }
}

// The drag of 200 pixels is well over a tenth, but 1.1 to 1.3 holds no two whole samples. The
// refused zoom then falls back to the redraw of a click at level 0.
TEST(ZoomStateTest, AReleaseOverTooFewSamplesCountsAsAClick)
{
    ZoomState z = whole(2);
    const auto out = analysis::releaseDrag(z, 300, 100, 1000, false, false);
    EXPECT_EQ(out.action, ReleaseAction::RedrawWhole);
    EXPECT_EQ(z.level(), 0);
}

// ---- the bar-graph clock ----------------------------------------------------------

TEST(ZoomStateTest, BarClockAddsBlocksAsMinutesAndCarries)
{
    struct Case {
        const char *start;
        double elapsed;
    };
    // 29999 and 30000 lie on either side of one full block of 500 minutes, 90061 is three blocks
    // and 61 seconds, and the last two cases run past midnight.
    const Case cases[] = {
        {"14:30:05", 0},     {"14:30:05", 59},    {"14:30:05", 29999}, {"14:30:05", 30000},
        {"14:30:05", 40000}, {"14:30:05", 90061}, {"23:59:50", 20},    {"08:00:00", 3600 * 30},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.elapsed);
        const QTime start = QTime::fromString(QLatin1String(c.start), QStringLiteral("hh:mm:ss"));
        // QTime::addSecs wraps at midnight and serves as an independent reference for the carries.
        const QString expected =
            start.addSecs(static_cast<int>(c.elapsed)).toString(QStringLiteral("hh:mm:ss"));
        const auto clock = analysis::barClock(QLatin1String(c.start), c.elapsed);
        EXPECT_EQ(clock.text, expected);
        // Unlike the text, the seconds do not wrap: 23:59:50 plus 20 gives 86410 beside the text
        // 00:00:10.
        EXPECT_EQ(clock.seconds,
                  start.msecsSinceStartOfDay() / 1000 + static_cast<long long>(c.elapsed));
    }
    // 40000 s: one block of 500 minutes and 10000 seconds
    EXPECT_EQ(analysis::barClock(QStringLiteral("14:30:05"), 40000).text,
              QStringLiteral("01:36:45"));
    // the seconds round half to even
    EXPECT_EQ(analysis::barClock(QStringLiteral("14:30:05"), 0.5).text, QStringLiteral("14:30:06"));
    // 4.5 goes down to 4 where 5.5 went up to 6; rounding halves away from zero, as the view
    // bounds do, would give 05.
    EXPECT_EQ(analysis::barClock(QStringLiteral("14:30:04"), 0.5).text, QStringLiteral("14:30:04"));
}

} // namespace

namespace {

// A suite of its own, since GoogleTest does not allow TEST and TEST_F under one suite name.
class WholeRecordTest : public analysistest::EventTest {};

// The end of the whole record follows whichever kind of record was loaded last, so the second load
// must replace the 2304 of the waveform.
TEST_F(WholeRecordTest, RowZeroIsTheWholeRecord)
{
    loadWaveform();
    EXPECT_EQ(analysis::wholeRecordLast(), 2304);
    loadBars();
    EXPECT_EQ(analysis::wholeRecordLast(), 200);
}

} // namespace
