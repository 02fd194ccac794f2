// The VX200 analysis window's zoom levels, cursor lines and layout without a
// window: the drag's mapping onto the row before, stepping with wrap, the
// refused drags, the values of the zoomed redraw and the work-area layout.

#include "quillon/analysis/vx200/Vx200Zoom.h"
#include "quillon/analysis/vx200/Vx200AnalysisLayout.h"

#include "common/AnalysisState.h"
#include "common/EventRecord.h"
#include "platform/draw/RecordingSurface.h"

#include <gtest/gtest.h>

namespace {

using common::Zoom_Level;
using common::Zoom_Table;

// With 5120 samples the full row runs from 1 to 5120, a span of 5119, which the expected values
// below are worked out from.
constexpr int Samples = 5120;
constexpr double PictureWidth = 8000;

TEST(Vx200Zoom, DragMapsOntoTheRowBeforeInSinglePrecision)
{
    // Zoom_Level and Zoom_Table are globals that outlive a test, so each sequence of drags begins
    // with startZoom; without it the levels stored earlier would still take up rows.
    analysis::vx200::startZoom(Samples);
    ASSERT_TRUE(analysis::vx200::setZoomState(6000, 2000, PictureWidth, Samples));
    EXPECT_EQ(Zoom_Level, 1);
    // The drag covers 2000/8000 to 6000/8000 of the row, so the ends are 1 + 0.25 x 5119 = 1280.75
    // and 1 + 0.75 x 5119 = 3840.25. Both are exact in single precision, which is why plain
    // equality works here.
    EXPECT_EQ(Zoom_Table[1][0], 1280.75);
    EXPECT_EQ(Zoom_Table[1][1], 3840.25);
    const analysis::vx200::ZoomedView v = analysis::vx200::zoomedView(Samples);
    EXPECT_EQ(v.left, 1281);
    EXPECT_EQ(v.right, 3840);
    // The count is the difference of the rounded ends, 3840 - 1281 = 2559, and 2559 / 5120 gives
    // the 49.98% below.
    EXPECT_EQ(v.shown, 2559);
    EXPECT_EQ(common::View_First, 1281);
    EXPECT_EQ(common::View_Last, 3840);
    EXPECT_EQ(analysis::vx200::zoomPercentText(v.share), QStringLiteral("49.98%"));
    EXPECT_EQ(analysis::vx200::zoomTickLabel(v, 1024, 1),
              QStringLiteral("  .75")); // 1281/1024 + 0.4998 - 1

    // Right to left gives the same row; the next level maps onto row 1.
    analysis::vx200::startZoom(Samples);
    ASSERT_TRUE(analysis::vx200::setZoomState(2000, 6000, PictureWidth, Samples));
    EXPECT_EQ(Zoom_Table[1][0], 1280.75);
    EXPECT_EQ(Zoom_Table[1][1], 3840.25);
    ASSERT_TRUE(analysis::vx200::setZoomState(1 / 3.0 * PictureWidth, 0, PictureWidth, Samples));
    EXPECT_EQ(Zoom_Table[2][0], 1280.75);
    // Row 1 is 2559.5 wide and the drag takes its first third, ending near 2133.917. Floats of
    // that size lie about 0.00024 apart, so the tolerance has to allow for the rounding.
    EXPECT_NEAR(Zoom_Table[2][1], 1280.75 + 2559.5 / 3, 5e-4);
    EXPECT_EQ(Zoom_Table[2][1], double(float(Zoom_Table[2][1]))); // kept in single precision

    // A release at the press position stores a level of width 0.
    analysis::vx200::startZoom(Samples);
    // Both ends land on 1 + 0.375 x 5119 = 1920.625. The drag still counts as accepted and takes
    // up a level, so callers must cope with a view that shows 0 samples.
    ASSERT_TRUE(analysis::vx200::setZoomState(3000, 3000, PictureWidth, Samples));
    EXPECT_EQ(analysis::vx200::zoomedView(Samples).shown, 0);
}

TEST(Vx200Zoom, FiveLevelsThenRedAndStepping)
{
    analysis::vx200::startZoom(Samples);
    for (int i = 1; i <= 5; ++i) {
        // Each drag keeps the middle three quarters of the row before it; the fifth fills the last
        // free row, and the indicator turns red.
        ASSERT_TRUE(analysis::vx200::setZoomState(7000, 1000, PictureWidth, Samples)) << i;
        EXPECT_EQ(analysis::vx200::indicatorAfterDrag(Zoom_Level),
                  i == 5 ? analysis::vx200::ZoomIndicator::Red
                         : analysis::vx200::ZoomIndicator::Yellow);
    }
    EXPECT_FALSE(analysis::vx200::zoomAllowed(Zoom_Level));
    EXPECT_FALSE(analysis::vx200::setZoomState(7000, 1000, PictureWidth, Samples));
    // 5 wraps to 0, which shows 1 .. N: 99.98%.
    ASSERT_TRUE(analysis::vx200::stepZoom(+1));
    EXPECT_EQ(Zoom_Level, 0);
    EXPECT_EQ(analysis::vx200::zoomPercentText(analysis::vx200::zoomedView(Samples).share),
              QStringLiteral("99.98%"));
    // Stepping back from 0 reaches 5 only because row 5 is stored; the next test shows the refusal
    // when it is free.
    ASSERT_TRUE(analysis::vx200::stepZoom(-1));
    EXPECT_EQ(Zoom_Level, 5);
    // With all five stored and level 2 on display a drag finds no free row.
    analysis::vx200::stepZoom(-1), analysis::vx200::stepZoom(-1), analysis::vx200::stepZoom(-1);
    ASSERT_EQ(Zoom_Level, 2);
    double before[6][2];
    // The whole table is copied because a refused drag must leave every row as it was, not just
    // the level on display.
    for (int r = 0; r < 6; ++r)
        before[r][0] = Zoom_Table[r][0], before[r][1] = Zoom_Table[r][1];
    EXPECT_FALSE(analysis::vx200::setZoomState(7000, 1000, PictureWidth, Samples));
    EXPECT_EQ(Zoom_Level, 2);
    for (int r = 0; r < 6; ++r)
        EXPECT_TRUE(before[r][0] == Zoom_Table[r][0] && before[r][1] == Zoom_Table[r][1]) << r;
}

TEST(Vx200Zoom, SteppingToAFreeRowAndDragsWithoutAnEvent)
{
    analysis::vx200::startZoom(Samples);
    analysis::vx200::setZoomState(7000, 1000, PictureWidth, Samples);
    analysis::vx200::setZoomState(7000, 1000, PictureWidth, Samples);
    analysis::vx200::stepZoom(-1), analysis::vx200::stepZoom(-1);
    ASSERT_EQ(Zoom_Level, 0);
    // Two drags filled rows 1 and 2 only. Stepping back from 0 would wrap to row 5, so the step is
    // refused and the level stays put.
    EXPECT_FALSE(analysis::vx200::stepZoom(-1)); // row 5 is free
    EXPECT_EQ(Zoom_Level, 0);
    analysis::vx200::stepZoom(+1), analysis::vx200::stepZoom(+1);
    EXPECT_FALSE(analysis::vx200::stepZoom(+1)); // row 3 is free
    EXPECT_EQ(Zoom_Level, 2);
    // No event: no level, and boxes of no width add none either.
    analysis::vx200::startZoom(0);
    EXPECT_FALSE(analysis::vx200::setZoomState(7000, 1000, PictureWidth, 0));
    analysis::vx200::startZoom(Samples);
    EXPECT_FALSE(analysis::vx200::setZoomState(7000, 1000, 0, Samples));
    EXPECT_EQ(Zoom_Level, 0);
    // A release left of the picture becomes 1, not 0, while one beyond the right edge becomes the
    // full width.
    EXPECT_EQ(analysis::vx200::clampRelease(-40, PictureWidth), 1);
    EXPECT_EQ(analysis::vx200::clampRelease(9000, PictureWidth), PictureWidth);
}

TEST(Vx200Zoom, CursorLinesAndZoomedTrace)
{
    draw::RecordingSurface a(8000, 1000), b(8000, 1000);
    analysis::vx200::moveCursorLines({&a, &b}, 300, 500, 1000);
    ASSERT_EQ(a.lines().size(), 2u);
    // The line at the old position 300 comes first, then the one at 500. Inverting the same pixels
    // twice restores them, so the first drawing removes the old cursor and the second shows the
    // new one.
    EXPECT_EQ(a.lines()[0].x1, 300);
    EXPECT_EQ(a.lines()[1].x1, 500);
    EXPECT_EQ(a.lines()[1].y2, 1000);
    EXPECT_EQ(a.lines()[1].state.drawMode, draw::vbInvert);
    EXPECT_EQ(b.lines().size(), 2u);

    common::Clear_Event_Data();
    for (int i = 1; i <= 100; ++i)
        common::Channel_Data.Channel_R[i] = i;
    common::Channel_Data.touch(100);
    analysis::vx200::ZoomedView v;
    v.left = 10, v.right = 20, v.shown = 10;
    draw::RecordingSurface box(8000, 1000);
    analysis::vx200::drawZoomedTrace(box, common::Channel_Data.Channel_R, v, 2, 100);
    const auto lines = box.polylines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].from, QPointF(0, 500));
    ASSERT_EQ(lines[0].points.size(), 10u);
    // Ten samples across 8000 put the points 800 apart. The trace starts on the zero line at x =
    // 0, and its first point is sample 11, at 500 + 2 x 1000 x 11 / 1024, about 521.5.
    EXPECT_EQ(lines[0].points[0], QPointF(800, 500 + 2 * 1000 * 11 / 1024.0)); // sample left + 1
    EXPECT_EQ(lines[0].points.back().x(), 8000);
    // Indices beyond the record end the trace.
    draw::RecordingSurface clipped(8000, 1000);
    analysis::vx200::drawZoomedTrace(clipped, common::Channel_Data.Channel_R, v, 2, 15);
    // With the record ending at 15, only samples 11 to 15 are left of the 11 to 20 in view.
    EXPECT_EQ(clipped.polylines()[0].points.size(), 5u);
}

TEST(Vx200AnalysisLayout, WorkArea)
{
    const analysis::vx200::AnalysisLayout l = analysis::vx200::analysisLayout(19200, 11520);
    EXPECT_EQ(l.window, QRectF(0, 0, 19200, 11520));
    EXPECT_EQ(l.detailWidth, 19200);
    EXPECT_EQ(l.commentsFrameWidth, 19200 - 6840);
    EXPECT_EQ(l.commentsWidth, 19200 - 6840 - 300);
    EXPECT_NEAR(l.panelLefts[1], 782.7, 0.05); // LText
    // The lefts and the control table are matched by index, so a control added or moved in one
    // must be moved in the other.
    EXPECT_STREQ(analysis::vx200::analysisPanelControls()[1].name, "LText");
    EXPECT_EQ(l.traceHeight, 1833.75);
    EXPECT_EQ(l.waves[0], QRectF(360, 3120, 19200 - 360 - 735, 1833.75));
    EXPECT_EQ(l.waves[3].top(), 3120 + 3 * 1833.75);
    // The pulse boxes start where the waves end, at 360 + 18105 = 18465, and their width of 735
    // reaches the window's right edge at 19200.
    EXPECT_EQ(l.pulses[2], QRectF(360 + 19200 - 360 - 735, 3120 + 2 * 1833.75, 735, 1833.75));
}

} // namespace
