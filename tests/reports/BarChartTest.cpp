// The bar chart of a bar-graph event: its rows, values, geometry and labels,
// and the portrait chart as it is drawn.

#include "reports/BarChart.h"
#include "reports/Pages.h"

#include "platform/print/PageClashes.h"
#include "platform/print/PdfReadBack.h"
#include "platform/print/PdfSink.h"
#include "tests/reports/BarFixture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace reports;
using bartest::BarPageTest;

// Rows ------------------------------------------------------------------------

TEST(BarRows, WholeEventGroupsIntervalsIntoAtMost175Rows)
{
    // The step grows by one at each multiple of 175, as in count / 175 + 1. For 350 that is 3:
    // rows start at 1, 4 and so on up to 349, which makes 117, while the shown figure is the whole
    // quotient 350 / 3 = 116.
    struct Case {
        int count, step, rows, shown;
    } cases[] = {
        {174, 1, 174, 174}, {175, 2, 88, 87}, {350, 3, 117, 116}, {1, 1, 1, 1}, {0, 1, 0, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.count);
        const BarRange r = wholeEventBars(c.count);
        EXPECT_EQ(r.Bar_Step, c.step);
        EXPECT_EQ(int(rowStarts(r).size()), c.rows);
        EXPECT_EQ(shownRows(r), c.shown);
        EXPECT_FALSE(r.zoomed);
    }
}

TEST(BarRows, ZoomBoundsAreReadSafelyAndClampedToTheIntervals)
{
    // The shown figure is the difference of the bounds, not the number of rows: 11 to 20 gives 9
    // for ten intervals. A left bound of 0 or less counts as 0 in that difference, though the
    // first row is 1, so -7 to 3 gives 3. The right bound is cut to the count first, so 90 to 500
    // gives 10.
    struct Case {
        const char *left, *right;
        int count, first, last, shown;
    } cases[] = {
        {"11", "20", 100, 11, 20, 9},
        {"0", "20", 100, 1, 20, 20},   // a zoom from 0 keeps its spacing
        {"abc", "20", 100, 1, 20, 20}, // no number reads as 0
        {"-7", "3", 100, 1, 3, 3},
        {"90", "500", 100, 90, 100, 10}, // past the last interval
        {"5", "5", 100, 5, 5, 0},        // equal bounds: no spacing
        {"20", "11", 100, 20, 11, 0},
        {"1", "20", 0, 1, 0, 0}, // no intervals at all
        {" 12 ft", "1e30", 100, 12, 100, 88},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(
            QStringLiteral("%1..%2 of %3").arg(c.left, c.right).arg(c.count).toStdString());
        const BarRange r =
            zoomedBars(QString::fromLatin1(c.left), QString::fromLatin1(c.right), c.count);
        EXPECT_EQ(r.First_Bar, c.first);
        EXPECT_EQ(r.Last_Bar, c.last);
        EXPECT_EQ(r.Bars_Shown, c.shown);
        // A zoom does not group intervals, so its step stays 1 whatever the count.
        EXPECT_EQ(r.Bar_Step, 1);
        EXPECT_TRUE(r.zoomed);
    }
}

TEST(BarRows, ProgressOnlyForMoreThanOneInterval)
{
    const BarRange r = zoomedBars(QStringLiteral("11"), QStringLiteral("20"), 100);
    // Progress runs over the distance between the first and last row, here 20 - 11 = 9, so the
    // first row is 0 and the last 100 percent.
    EXPECT_EQ(rowProgress(r, 11), 0.0);
    EXPECT_EQ(rowProgress(r, 20), 100.0);
    // This tests for an empty result, not for a progress of 0. With a single row the distance is 0
    // and there is nothing to divide by.
    EXPECT_FALSE(rowProgress(wholeEventBars(1), 1));
}

// The channel arrays are shared by the whole program, so they are cleared before and after each
// case to keep counts from leaking either way.
class BarValuesTest : public ::testing::Test {
protected:
    void SetUp() override { common::Clear_Event_Data(); }
    void TearDown() override { common::Clear_Event_Data(); }
    // Writes one count and touches the same index, so the two steps stay paired wherever a case
    // places a single value.
    void set(common::ChannelArray &channel, int i, int value)
    {
        channel[i] = value;
        common::Channel_Data.touch(i);
    }
};

TEST_F(BarValuesTest, BlockMaximaOfPairsReachPastTheLastInterval)
{
    auto &c = common::Channel_Data;
    // Odd intervals hold three times their number and even ones just their number, so the largest
    // of each pair is its first: 3 against 2 in row 1, 519 against 174 in row 173.
    for (int i = 1; i <= 175; ++i)
        set(c.Channel_R, i, i % 2 ? 3 * i : i); // odd larger
    set(c.Channel_R, 176, 0);
    const BarRange r = wholeEventBars(175);
    const std::vector<int> starts = rowStarts(r);
    // The size is asserted before back() is called, since an empty vector has no last element.
    ASSERT_EQ(starts.size(), 88u);
    EXPECT_EQ(starts.back(), 175);
    EXPECT_EQ(rowValues(r, 1).seismic, 3);
    EXPECT_EQ(rowValues(r, 173).seismic, 3 * 173);
    EXPECT_EQ(rowValues(r, 175).seismic, 3 * 175); // paired with 176, which holds 0
}

TEST_F(BarValuesTest, NegativeCountsGiveNoBarWithOrWithoutZoom)
{
    auto &c = common::Channel_Data;
    for (int i = 1; i <= 4; ++i) {
        set(c.Channel_R, i, -500);
        set(c.Channel_A, i, -9);
    }
    // The whole event and the zoom are tried separately, because both must hold the value at 0
    // when the counts are all negative.
    const BarValues whole = rowValues(wholeEventBars(4), 1);
    const BarValues zoomed = rowValues(zoomedBars(QStringLiteral("2"), QStringLiteral("3"), 4), 2);
    EXPECT_EQ(whole.seismic, 0);
    EXPECT_EQ(whole.air, 0);
    EXPECT_EQ(zoomed.seismic, 0);
    EXPECT_EQ(zoomed.air, 0);
}

TEST_F(BarValuesTest, ZoomedRowsShowTheirOwnIntervalAndBlocksStopAtTheArrays)
{
    auto &c = common::Channel_Data;
    set(c.Channel_R, 11, 40);
    set(c.Channel_R, 12, 90);
    // Interval 12 holds the larger 90, so reading 40 shows that a zoomed row takes no maximum with
    // its neighbour.
    EXPECT_EQ(rowValues(zoomedBars(QStringLiteral("11"), QStringLiteral("20"), 100), 11).seismic,
              40);

    set(c.Channel_R, common::MaxSamples, 7);
    const BarRange all = wholeEventBars(common::MaxSamples);
    const int last = rowStarts(all).back();
    // This guards the case itself: if MaxSamples were a value whose last block ended exactly at
    // the array end, the overrun would no longer be tried.
    ASSERT_GT(last + all.Bar_Step - 1, common::MaxSamples); // the block passes the arrays
    EXPECT_EQ(rowValues(all, last).seismic, 7);
}

// Geometry --------------------------------------------------------------------

TEST(BarGeometry, PortraitBarsAreCutAtTheirHalf)
{
    const double W = 10000, H = 14000;
    const int adc = 65536;
    // Half the ADC range fills a half's 0.48 W at scale 1. A count of adc / 8 is a quarter of
    // that, 0.12 W, and from the start at 0.01 W it ends at 0.13 W.
    const auto bar = [&](const BarGeometry::Half &half, int count, double scale) {
        return barRect(PortraitBars, half, W, H, 0, count, adc, scale).value();
    };
    EXPECT_NEAR(bar(PortraitBars.seismic, adc / 2, 1).x2, 0.49 * W, 1e-9);
    // Cut bars are compared exactly, because they take the limit itself. Uncut ones carry rounding
    // from the calculation and need a tolerance.
    EXPECT_EQ(bar(PortraitBars.seismic, adc / 2, 2).x2, 0.49 * W); // cut
    EXPECT_NEAR(bar(PortraitBars.seismic, adc / 4, 2).x2, 0.49 * W, 1e-9);
    EXPECT_NEAR(bar(PortraitBars.seismic, adc / 8, 1).x2, 0.13 * W, 1e-9);
    EXPECT_EQ(bar(PortraitBars.seismic, -adc, 1).x2, 0.01 * W); // never back past the start
    EXPECT_EQ(bar(PortraitBars.air, adc, 1).x2, 0.99 * W);
    // A count of 0 still gives a rectangle, with its left edge and its row height of 0.315 -
    // 0.3128 = 0.0022 H.
    const BarRect r = bar(PortraitBars.air, 0, 1);
    EXPECT_EQ(r.x1, 0.51 * W);
    EXPECT_DOUBLE_EQ(r.y1, 0.3128 * H);
    EXPECT_DOUBLE_EQ(r.y2, 0.315 * H);
    // With an ADC range of 0 a count has no share of full scale, so no rectangle comes back.
    EXPECT_FALSE(barRect(PortraitBars, PortraitBars.seismic, W, H, 0, 100, 0, 1));
}

TEST(BarGeometry, LandscapeBarsStandOnTheirStrip)
{
    const double W = 14000, H = 10000;
    const int adc = 65536;
    const BarRect full =
        barRect(LandscapeBars, LandscapeBars.seismic, W, H, 50, adc / 2, adc, 1).value();
    // The offset moves both edges sideways, keeping the bar 0.002 W wide. Bars grow upwards, so y2
    // is the smaller value: half the ADC range rises 0.2 H from the base at 0.75 H.
    EXPECT_DOUBLE_EQ(full.x1, 0.03 * W + 50);
    EXPECT_DOUBLE_EQ(full.x2, 0.032 * W + 50);
    EXPECT_EQ(full.y1, 0.75 * H);
    EXPECT_NEAR(full.y2, 0.55 * H, 1e-9);
    // The air strip lies under the seismic one. Even at four times the full count its bar stops at
    // 0.75 H, where the seismic bars stand.
    EXPECT_EQ(barRect(LandscapeBars, LandscapeBars.air, W, H, 0, adc, adc, 4)->y2, 0.75 * H);
}

TEST(BarGeometry, RowOffsetsSpreadTheRangeOverTheAxis)
{
    // The offset is axis * (row - first + 1) / shown. For 11 to 20 the spacing is axis / 9, so ten
    // rows need ten spacings and the last one ends past the axis. A lone interval lands at the
    // axis end, and 5 to 5 has no spacing to give.
    const double W = 10000, H = 14000, axis = 0.665 * H;
    const BarRange zoom = zoomedBars(QStringLiteral("11"), QStringLiteral("20"), 100);
    EXPECT_NEAR(*rowOffset(PortraitBars, zoom, W, H, 11), axis / 9, 1e-9);
    EXPECT_NEAR(*rowOffset(PortraitBars, zoom, W, H, 20), axis * 10 / 9,
                1e-9); // below the axis end
    EXPECT_NEAR(*rowOffset(PortraitBars, wholeEventBars(1), W, H, 1), axis, 1e-9);
    EXPECT_NEAR(*rowOffset(LandscapeBars, wholeEventBars(4), W, H, 4), 0.93 * W, 1e-9);
    EXPECT_FALSE(rowOffset(PortraitBars, zoomedBars(QStringLiteral("5"), QStringLiteral("5"), 100),
                           W, H, 5));
}

TEST(BarGeometry, TicksEveryEighthOfTheAxis)
{
    const std::vector<double> ticks = tickPositions(0.665 * 14000);
    // Ticks start at 0 and advance by an eighth, so index 4 is the middle. Eight or nine are
    // accepted, as rounding may decide whether the one at the axis end is kept.
    ASSERT_GE(ticks.size(), 8u);
    ASSERT_LE(ticks.size(), 9u);
    EXPECT_NEAR(ticks[4], 0.665 * 14000 / 2, 1e-6);
    // An axis of length 0 would give a step of 0, so it has no ticks.
    EXPECT_TRUE(tickPositions(0).empty());
}

// Labels ----------------------------------------------------------------------

TEST(BarTimes, TimeOfDayAfterAnOffset)
{
    // Whole days drop out in both directions. Halves go to the even second of the sum: 10:00:01
    // plus 0.5 is 36001.5 seconds and becomes 36002, while 10:00:00 plus 0.5 is 36000.5 and stays
    // at 36000.
    struct Case {
        const char *start;
        double seconds;
        const char *time;
    } cases[] = {
        {"10:00:00", 110, "10:01:50"},
        {"12:00:00", 30000, "20:20:00"},
        {"23:59:00", 120, "00:01:00"}, // past midnight
        {"00:00:10", -20, "23:59:50"},
        {"10:00:00", 23 * 86400.0 + 5, "10:00:05"}, // beyond the old minute field
        {"10:00:01", 0.5, "10:00:02"},              // the fraction rounds with the seconds
        {"10:00:00", 0.5, "10:00:00"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(timeOfDayAfter(QString::fromLatin1(c.start), c.seconds),
                  QString::fromLatin1(c.time))
            << c.start << " + " << c.seconds;
}

TEST(BarTimes, LabelsOfTheWholeEventAndOfAZoom)
{
    bartest::setBarEvent(); // 100 intervals of 10 s from 10:00:00
    auto &h = common::Event_Header;
    const TimeLabels whole = barTimeLabels(wholeEventBars(100), h);
    EXPECT_EQ(whole.start, QStringLiteral("10:00:00"));
    EXPECT_EQ(whole.end, QStringLiteral("10:16:40"));

    // A zoom's labels count full intervals up to and including the named one: 11 * 10 s = 110 s
    // gives 10:01:50, and 20 * 10 s = 200 s gives 10:03:20.
    const TimeLabels zoom =
        barTimeLabels(zoomedBars(QStringLiteral("11"), QStringLiteral("20"), 100), h);
    EXPECT_EQ(zoom.start, QStringLiteral("10:01:50"));
    EXPECT_EQ(zoom.end, QStringLiteral("10:03:20"));

    // Across midnight: 23:00 to 01:00 the next day, 72 intervals of 100 s.
    h.Event_Time = QStringLiteral("23:00:00");
    h.End_Time = QStringLiteral("01:00:00");
    // The end date has to move with the end time. On the same date 01:00 would lie 22 hours before
    // 23:00, whereas the next day gives 7200 s over 72 intervals.
    h.End_Date = bartest::eventDate(17, 12, 2026);
    h.Bar_Count = 72;
    EXPECT_EQ(barTimeLabels(zoomedBars(QStringLiteral("36"), QStringLiteral("72"), 72), h).end,
              QStringLiteral("01:00:00"));

    // The interval length is the duration divided by the count, so without intervals both labels
    // stay empty.
    h.Bar_Count = 0;
    const TimeLabels none =
        barTimeLabels(zoomedBars(QStringLiteral("1"), QStringLiteral("5"), 0), h);
    EXPECT_TRUE(none.start.isEmpty());
    EXPECT_TRUE(none.end.isEmpty());
    // This case uses no fixture that tidies up, so it clears the shared event header itself.
    common::Clear_Event_Data();
}

TEST_F(BarPageTest, ScaleLabelsInDecibelAndMillibar)
{
    auto &h = common::Event_Header;
    EXPECT_EQ(seismicFullScaleLabel(h, 1), QStringLiteral("10.00"));
    // 25.4 turns inches into millimetres, and the factor goes straight into the label: 10.00
    // becomes 254.00.
    EXPECT_EQ(seismicFullScaleLabel(h, 25.4), QStringLiteral("254.00"));
    h.Seismic_Plot_Scale = 0;
    EXPECT_EQ(seismicFullScaleLabel(h, 1), QString());

    // Doubling the air scale halves the pressure at full scale, which is 20 * log10(2), about 6
    // dB, so 136 becomes 130 while the lower end stays at 92. With the usual reference of 20
    // micropascal, 136 dB is about 126 Pa, the 1.26 mbar of the second case.
    struct Case {
        double airScale;
        bool millibar;
        const char *upper, *lower;
    } cases[] = {{1, false, "136", "92"},
                 {1, true, "1.26", ".01"},
                 {2, false, "130", "92"},
                 {0, false, "", ""}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.airScale);
        h.Air_Plot_Scale = c.airScale;
        const AirScaleLabels air = airScaleLabels(h, c.millibar);
        EXPECT_EQ(air.upper, QString::fromLatin1(c.upper));
        EXPECT_EQ(air.lower, QString::fromLatin1(c.lower));
    }
}

// The portrait chart as drawn -------------------------------------------------

class PortraitChartTest : public BarPageTest {
protected:
    // Draws the chart alone on a newly started page. The header and summary come only with
    // Print_BarPortrait_VX300, which later cases call instead.
    void draw()
    {
        startPage();
        drawPortraitBarChart(*module, W, H);
    }
    // The bars: rectangles one row high (0.0022 H) that start at `x`.
    std::vector<draw::BoxOp> barsAt(double x, bool filled) const
    {
        // The page holds other boxes too, so a bar is known by its start and its height of one
        // row. The fill tells the halves apart: seismic bars are solid, air bars are not.
        std::vector<draw::BoxOp> bars;
        for (const draw::BoxOp &b : page().boxes())
            if (std::abs(b.x1 - x) < 1e-6 && std::abs((b.y2 - b.y1) - 0.0022 * H) < 1e-6 &&
                (b.state.fillStyle == draw::vbFSSolid) == filled)
                bars.push_back(b);
        return bars;
    }
    // The loop runs to the event's Bar_Count, so a case that changes the count must do so before
    // filling.
    void fill(common::ChannelArray &channel, int value)
    {
        for (int i = 1; i <= common::Event_Header.Bar_Count; ++i)
            channel[i] = value;
        common::Channel_Data.touch(common::Event_Header.Bar_Count);
    }
};

TEST_F(PortraitChartTest, GraphsFlagsChooseTheAirHalfAndTheBarColour)
{
    fill(common::Channel_Data.Channel_R, 16384);
    fill(common::Channel_Data.Channel_A, 8192);
    struct Case {
        const char *graphs;
        bool air;
        draw::Color seismicFill;
    } cases[] = {{"NNN", false, 0}, {"NSN", true, 0}, {"NNS", false, 255}};
    // The second letter switches the air half on and the third turns the seismic bars from black
    // to red, 255 being pure red in this colour order.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.graphs);
        common::Settings_Cache.Graphs = QString::fromLatin1(c.graphs);
        draw();
        const auto seismic = barsAt(0.01 * W, true);
        ASSERT_EQ(seismic.size(), 100u);
        EXPECT_EQ(seismic.front().state.fill, c.seismicFill);
        // Half the ADC range fills 0.48 W, so a quarter gives 0.24 W, and the bar ends at 0.01 W +
        // 0.24 W = 0.25 W.
        EXPECT_NEAR(seismic.front().x2, 0.25 * W, 1e-6); // a quarter of full scale
        EXPECT_EQ(barsAt(0.51 * W, false).size(), c.air ? 100u : 0u);
        EXPECT_EQ(hasText(QStringLiteral("Air")), c.air);
        EXPECT_EQ(hasText(QStringLiteral("136")), c.air);
        EXPECT_EQ(hasText(QStringLiteral("92")), c.air);
        EXPECT_TRUE(hasText(QStringLiteral("Seismic")));
        EXPECT_TRUE(hasText(QStringLiteral("10.00")));
        EXPECT_DOUBLE_EQ(findText(QStringLiteral("0"))->x, 0.017 * W);
        if (!c.air)
            continue;
        print::PageDoc &d = *module->Report_Doc();
        // TextWidth measures in the font now set, and the chart leaves size 10 without bold
        // behind. The labels' font must be set again before their width is asked for.
        d.setFontSize(8); // the labels' font
        d.setFontBold(true);
        EXPECT_DOUBLE_EQ(findText(QStringLiteral("92"))->x, 0.517 * W); // lower label on the left
        // The upper label is set back from the right edge by the width of "(136)", brackets
        // included, though it is printed without them.
        EXPECT_DOUBLE_EQ(findText(QStringLiteral("136"))->x,
                         0.99 * W - d.TextWidth(QStringLiteral("(136)")));
    }
}

TEST_F(PortraitChartTest, ZoomDrawsEveryIntervalOfItsRange)
{
    analysis.ZoomPrint = true;
    analysis.ZoomLPrint = QStringLiteral("11");
    analysis.ZoomRPrint = QStringLiteral("20");
    draw();
    const auto bars = barsAt(0.01 * W, true);
    // Both ends of the zoom are drawn, which makes ten bars, while the caption below counts the
    // distance between them and says 9.
    ASSERT_EQ(bars.size(), 10u);
    const double axis = 0.665 * H;
    EXPECT_NEAR(bars.front().y1, 0.3128 * H + axis / 9, 1e-6);
    EXPECT_NEAR(bars.back().y1, 0.3128 * H + axis * 10 / 9, 1e-6);
    EXPECT_TRUE(hasText(QStringLiteral("Seismic (zoom)")));
    EXPECT_TRUE(hasText(QStringLiteral("Bar Samples total/shown: 100/9")));
    const auto start = textStarting(QStringLiteral("10:01:50"));
    const auto end = textStarting(QStringLiteral("10:03:20"));
    ASSERT_TRUE(start && end);
    EXPECT_DOUBLE_EQ(start->x, 0.514 * W); // beside the central strip
    EXPECT_DOUBLE_EQ(end->y, 0.992 * H);   // under the frame
    EXPECT_EQ(progress.bar, 100);
}

TEST_F(PortraitChartTest, UndefinedSpacingDrawsNoBarsButTheFrame)
{
    analysis.ZoomPrint = true;
    analysis.ZoomLPrint = QStringLiteral("5");
    analysis.ZoomRPrint = QStringLiteral("5");
    draw();
    EXPECT_TRUE(barsAt(0.01 * W, true).empty());
    EXPECT_TRUE(hasText(QStringLiteral("Bar Samples total/shown: 100/0")));

    // ZoomPrint is still on and the right bound is still 5, so this page is a zoom into an event
    // that has no intervals.
    common::Event_Header.Bar_Count = 0;
    analysis.ZoomLPrint = QStringLiteral("1");
    draw();
    EXPECT_TRUE(barsAt(0.01 * W, true).empty());
    EXPECT_FALSE(textStarting(QStringLiteral("10:"))); // no interval length, no time labels

    // Scales that would divide by zero: no bars, no scale labels.
    auto &h = common::Event_Header;
    h.Bar_Count = 100;
    analysis.ZoomPrint = false;
    common::Settings_Cache.Graphs = QStringLiteral("NSN");
    h.ADC_Counts = 0;
    h.Gain_Setting = 0;
    h.Air_Plot_Scale = 0;
    draw();
    EXPECT_TRUE(barsAt(0.01 * W, true).empty());
    EXPECT_TRUE(barsAt(0.51 * W, false).empty());
    // Seismic_Plot_Scale is untouched, so the seismic label vanishes because of the zero gain or
    // ADC range. The sample count depends on neither and must still be printed.
    EXPECT_FALSE(hasText(QStringLiteral("10.00")));
    EXPECT_FALSE(hasText(QStringLiteral("92")));
    EXPECT_TRUE(hasText(QStringLiteral("Bar Samples total/shown: 100/100")));
}

TEST_F(PortraitChartTest, OneIntervalLiesAtTheAxisEndWithoutProgress)
{
    common::Event_Header.Bar_Count = 1;
    draw();
    const auto bars = barsAt(0.01 * W, true);
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_NEAR(bars.front().y1, (0.3128 + 0.665) * H, 1e-6);
    // A single row yields no progress value, so the recorded figure stays at -1 and no percentage
    // is reported.
    EXPECT_EQ(progress.bar, -1);
    EXPECT_TRUE(hasText(QStringLiteral("10:00:00")));
    EXPECT_TRUE(hasText(QStringLiteral("10:16:40")));
    EXPECT_TRUE(hasText(QStringLiteral("Bar Samples total/shown: 1/1")));
}

TEST_F(PortraitChartTest, FrameTicksAndTheStateLeftBehind)
{
    draw();
    const print::PageDoc &doc = *module->Report_Doc();
    std::vector<draw::LineOp> longTicks, shortTicks, dotted;
    for (const draw::LineOp &l : page().lines()) {
        // Ticks are the level lines starting at 0.49 W. They alternate: the even eighths reach to
        // 0.47 W and the four odd ones to 0.48 W. The long ones are only bounded from below, as
        // the tick at the axis end may be missing.
        if (l.y1 == l.y2 && std::abs(l.x1 - 0.49 * W) < 1e-6) {
            if (std::abs(l.x2 - 0.47 * W) < 1e-6)
                longTicks.push_back(l);
            if (std::abs(l.x2 - 0.48 * W) < 1e-6)
                shortTicks.push_back(l);
        }
        if (l.state.drawStyle == 2)
            dotted.push_back(l);
    }
    ASSERT_GE(longTicks.size(), 4u);
    EXPECT_EQ(shortTicks.size(), 4u);
    EXPECT_DOUBLE_EQ(longTicks.front().y1, 0.3128 * H);
    EXPECT_EQ(dotted.size(), 2u);
    // Font and drawing styles belong to the document and carry over to whatever is drawn next, so
    // the chart must leave these values behind.
    EXPECT_EQ(doc.FontSize(), 10);
    EXPECT_FALSE(doc.FontBold());
    EXPECT_EQ(doc.DrawStyle(), 0);
    EXPECT_EQ(doc.FillStyle(), 0);
    const auto count = textStarting(QStringLiteral("Bar Samples"));
    ASSERT_TRUE(count);
    EXPECT_DOUBLE_EQ(count->x, 0.55 * W);
    EXPECT_DOUBLE_EQ(count->y, 0.18 * H);
}

// The whole page ---------------------------------------------------------------

TEST_F(PortraitChartTest, PageIsHeaderSummaryThenChartAndEachEventAddsAPage)
{
    fill(common::Channel_Data.Channel_R, 16384);
    // The last argument is true for the first event and false for the following one, which then
    // adds its page to the same document.
    Print_BarPortrait_VX300(*module, false, true);
    Print_BarPortrait_VX300(*module, false, false);
    ASSERT_EQ(module->Report_Doc()->pageCount(), 2);
    W = usablePortrait(*module->Report_Doc()).Usable_Width;
    H = usablePortrait(*module->Report_Doc()).Usable_Height;

    for (int pageIndex = 0; pageIndex < 2; ++pageIndex) {
        SCOPED_TRACE(pageIndex);
        const std::vector<draw::TextOp> t = texts(pageIndex);
        // Gives the place in drawing order of the first text with this prefix, or -1. Once the
        // title is known to be at 0 or later, the rising order checked below also proves that the
        // other texts were found.
        const auto indexOf = [&](const QString &prefix) {
            const auto it = std::find_if(t.begin(), t.end(), [&](const draw::TextOp &op) {
                return op.text.startsWith(prefix);
            });
            return it == t.end() ? -1 : int(it - t.begin());
        };
        const int title = indexOf(QStringLiteral("Acme Blasting"));
        const int heading = indexOf(QStringLiteral("Amplitudes / Frequencies"));
        // The chart writes a "Seismic" of its own, but later, so the first match is the summary's
        // line.
        const int seismic = indexOf(QStringLiteral("Seismic")); // the summary's scale line
        const int count = indexOf(QStringLiteral("Bar Samples total/shown: 100/100"));
        ASSERT_GE(title, 0);
        EXPECT_LT(title, heading);
        EXPECT_LT(heading, seismic);
        EXPECT_LT(seismic, count);
        EXPECT_EQ(t[heading].fontSize, 12); // the font the page start leaves
        EXPECT_TRUE(t[heading].state.font.bold);
        EXPECT_EQ(t[seismic].text, QStringLiteral("Seismic Scale: 10.0 in/s/div."));
    }
    // The bars are counted on the second page, matched by both edges, to show that the second
    // event draws its full set and not just the header.
    std::size_t bars = 0;
    for (const draw::BoxOp &b : page(1).boxes())
        if (std::abs(b.x1 - 0.01 * W) < 1e-6 && std::abs(b.x2 - 0.25 * W) < 1e-6)
            ++bars;
    EXPECT_EQ(bars, 100u);
}

// Red seismic bars of a quarter of full scale, rendered from the PDF: below
// the summary band red lies only where the bars are, and the bars are there.
TEST_F(PortraitChartTest, RedBarsLieInTheSeismicHalfOfTheWrittenPdf)
{
    common::Settings_Cache.Graphs = QStringLiteral("NSS");
    fill(common::Channel_Data.Channel_R, 16384);
    fill(common::Channel_Data.Channel_A, 8192);
    Print_BarPortrait_VX300(*module, false, true);
    W = usablePortrait(*module->Report_Doc()).Usable_Width;
    H = usablePortrait(*module->Report_Doc()).Usable_Height;
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("bars.pdf"));
    ASSERT_TRUE(print::writePdf(doc().pages(), pdf).ok);
    EXPECT_TRUE(
        pdfcheck::rawText(pdf).contains(QStringLiteral("Bar Samples total/shown: 100/100")));

    const QImage image = pdfcheck::render(pdf, 1, 72); // one pixel a point
    ASSERT_EQ(image.width(), 612);
    // Turns twips of the usable area into points: 566.93 twips are the 1 cm margin, and 20 twips
    // make a point, which is one pixel at 72 dpi.
    const auto px = [](double twips) { return 566.93 / 20 + twips / 20; };
    // The lower limit is the last row's far edge: 0.3128 + 0.665 for its offset + 0.0022 for its
    // height = 0.98 H.
    const double left = px(0.01 * W), right = px(0.25 * W), top = px(0.3128 * H),
                 bottom = px(0.98 * H);
    int inside = 0, outside = 0;
    for (int y = int(px(0.301 * H)); y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Only strong red counts. An edge pixel blended half with white has green and blue
            // near 128 and is passed over, and the two pixels of slack below take up rounding.
            if (!(c.red() > 150 && c.green() < 120 && c.blue() < 120))
                continue;
            const bool inBars = x >= left - 2 && x <= right + 2 && y >= top - 2 && y <= bottom + 2;
            ++(inBars ? inside : outside);
        }
    // Without this lower bound a page with no red at all would pass the check that nothing lies
    // outside.
    EXPECT_GT(inside, 100);
    EXPECT_EQ(outside, 0);
}

// The widths of the dark runs along one line of a page of the PDF rendered
// at 1440 dpi (one pixel a twip, the writer's own unit), without smoothing:
// a line from (x, y) `length` twips long, across or down, in twips of the
// usable area (1 cm margins).
std::vector<int> darkRunsInPdf(const QString &pdf, double x, double y, int length, bool down)
{
    QTemporaryDir dir;
    const QString stem = dir.filePath(QStringLiteral("strip"));
    const int margin = 567;
    // Only a strip one pixel thick is rendered, since a whole Letter page at 1440 dpi would be
    // 12240 by 15840 pixels. With -singlefile no page number is added, so the picture is found
    // under the stem plus .png.
    pdfcheck::run(QStringLiteral("pdftoppm"),
                  {"-r", "1440", "-aa", "no", "-aaVector", "no", "-x",
                   QString::number(margin + int(x)), "-y", QString::number(margin + int(y)), "-W",
                   QString::number(down ? 1 : length), "-H", QString::number(down ? length : 1),
                   "-png", "-singlefile", pdf, stem});
    const QImage image(stem + QStringLiteral(".png"));
    std::vector<int> runs;
    int run = 0;
    for (int k = 0; k < length; ++k) {
        const bool dark = qGray(image.pixel(down ? 0 : k, down ? k : 0)) < 128;
        if (dark)
            ++run;
        // A run ends at a light pixel or at the end of the strip, so a bar touching the end is
        // counted too. Dark, dark, light, dark gives 2 and 1.
        if ((!dark || k == length - 1) && run > 0) {
            runs.push_back(run);
            run = 0;
        }
    }
    return runs;
}

// Every bar of one page is as wide in the PDF as every other, in portrait
// (rows down the seismic half) and in landscape (across the seismic strip).
TEST_F(PortraitChartTest, BarsOfAWrittenPdfAreAllEquallyWide)
{
    for (const bool landscape : {false, true}) {
        SCOPED_TRACE(landscape ? "landscape" : "portrait");
        fill(common::Channel_Data.Channel_R, 30000);
        // The old document is dropped so that the page just printed is the only one in the PDF
        // that is measured.
        module->dropDocument();
        if (landscape)
            Print_BarLandscape_VX300(*module, false, true);
        else
            Print_BarPortrait_VX300(*module, false, true);
        const UsableSize size = landscape ? usableLandscape(doc()) : usablePortrait(doc());
        W = size.Usable_Width;
        H = size.Usable_Height;
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("bars.pdf"));
        ASSERT_TRUE(print::writePdf(doc().pages(), pdf).ok);
        // Each strip crosses all bars and starts just before the first one. Counts of 30000 make
        // the bars long enough: in portrait they reach to about 0.45 W, past the line at 0.1 W,
        // and in landscape up to about 0.57 H, past the line at 0.7 H.
        const std::vector<int> runs =
            landscape ? darkRunsInPdf(pdf, 0.035 * W, 0.7 * H, int(0.93 * W), false)
                      : darkRunsInPdf(pdf, 0.1 * W, 0.316 * H, int(0.665 * H), true);
        // Exactly 100 runs also shows that no two bars have merged and none was lost.
        ASSERT_EQ(runs.size(), 100u);
        EXPECT_EQ(*std::min_element(runs.begin(), runs.end()),
                  *std::max_element(runs.begin(), runs.end()));
    }
}

// The time labels at the axis ends stand clear of the central strip, the
// ticks, the frame and the bars, for the whole event and for a zoom whose
// first row lies right under the axis top.
TEST_F(PortraitChartTest, TimeLabelsOfAWrittenPdfStandClearOfTheFrameAndBars)
{
    common::Settings_Cache.Graphs = QStringLiteral("NSN");
    common::Event_Header.Bar_Count = 100;
    // Half the ADC range fills each half to its full width, which leaves the labels the least
    // room.
    fill(common::Channel_Data.Channel_R, 32768);
    fill(common::Channel_Data.Channel_A, 32768);
    for (const bool zoomed : {false, true}) {
        SCOPED_TRACE(zoomed ? "zoomed" : "whole event");
        // The zoom bounds are set on both passes but count only while ZoomPrint is on. From 1 to
        // 100 the spacing is axis / 99, which puts the last row just below the axis end.
        analysis.ZoomPrint = zoomed;
        analysis.ZoomLPrint = QStringLiteral("1");
        analysis.ZoomRPrint = QStringLiteral("100");
        module->dropDocument();
        Print_BarPortrait_VX300(*module, false, true);
        H = usablePortrait(doc()).Usable_Height;
        // The range comes from the same module settings the page was printed with, so these are
        // the label texts to look for.
        const TimeLabels labels = barTimeLabels(requestedBars(*module), common::Event_Header);
        ASSERT_FALSE(labels.start.isEmpty());
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("bars.pdf"));
        ASSERT_TRUE(print::writePdf(doc().pages(), pdf).ok);
        // the chart's words, below the summary band (1 cm margin)
        auto words = pdfcheck::words(pdf);
        // Words are measured in points, so the limit in twips is divided by 20. Dropping the words
        // above it keeps times in the header out of the count below.
        std::erase_if(words,
                      [&](const pdfcheck::Word &w) { return w.yMin < (567 + 0.28 * H) / 20; });
        const QStringList clashes = pdfcheck::clashes(
            words, pdfcheck::pageLines(doc().pages().pages[0]), 0, {labels.start, labels.end});
        EXPECT_TRUE(clashes.isEmpty()) << clashes.join('\n').toStdString();
        // Missing labels would clash with nothing, so both are counted to make sure they were
        // really printed.
        EXPECT_EQ(std::count_if(words.begin(), words.end(),
                                [&](const pdfcheck::Word &w) {
                                    return w.text == labels.start || w.text == labels.end;
                                }),
                  2);
    }
}

} // namespace
