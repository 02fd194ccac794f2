// The analysis window's layout arithmetic: the detail strip in proportion to
// the width, the traces and pulses tiling the height, tiny work areas clamped.
#include "quillon/analysis/AnalysisLayout.h"

#include <gtest/gtest.h>

namespace {

using analysis::AnalysisDesign;
using analysis::analysisLayout;
using analysis::AnalysisLayout;

// Twips per pixel on both axes, and also the smallest box side the layout may return.
constexpr double Pixel = 15;

AnalysisLayout layoutFor(double width, double height)
{
    return analysisLayout(width, height, AnalysisDesign{}, Pixel, Pixel);
}

} // namespace

// Doubling the width leaves room for the widened peak boxes, so each control sits at exactly twice
// its designed left. At the design width only lower bounds hold, because a control may have been
// pushed right.
TEST(AnalysisLayout, TheStripKeepsItsShareOfTheWidth)
{
    const AnalysisLayout design = layoutFor(11775, 9465);
    const AnalysisLayout wide = layoutFor(2 * 11775, 9465);
    for (std::size_t i = 0; i < analysis::Strip.size(); ++i) {
        const analysis::StripControl &c = analysis::Strip[i];
        EXPECT_DOUBLE_EQ(wide.stripLefts[i], 2 * c.left) << c.name;
        // At the design width the widened peak boxes push the controls after
        // them along their row: none lies over the one before it.
        EXPECT_GE(design.stripLefts[i], c.left) << c.name;
        // A different top starts a new row, where the control before sets no limit.
        if (i > 0 && analysis::Strip[i - 1].top == c.top) {
            EXPECT_GE(design.stripLefts[i], design.stripLefts[i - 1] + analysis::Strip[i - 1].width)
                << c.name;
        }
    }
    EXPECT_DOUBLE_EQ(design.stripLefts[0], analysis::Strip[0].left);
    // The widened box spans 480 to 2340, and the next control starts exactly at its right edge.
    EXPECT_DOUBLE_EQ(design.stripLefts[2], 480 + 1860) << "LFText right of the widened LText";
    EXPECT_EQ(wide.window.Left, 0);
    EXPECT_EQ(wide.window.Top, 0);
    EXPECT_EQ(wide.window.Width, 23550);
    EXPECT_EQ(wide.detail.Width, 23550);
    EXPECT_EQ(wide.detail.Top, 1680);
    EXPECT_EQ(wide.comments.Width, 23550 - 6840); // to the right edge
    EXPECT_EQ(wide.notes.Width, 23550 - 6840 - 300);
    // The left margin of 360 and the pulse width of 735 do not scale: the trace is 22455 wide, so
    // the pulses start at 22815 and end at 23550.
    EXPECT_EQ(wide.waves[0].Width, 23550 - 360 - 735); // the pulses at the right edge
    EXPECT_EQ(wide.cals[0].Left + wide.cals[0].Width, 23550);
}

TEST(AnalysisLayout, TracesAndPulsesTileTheHeightBelowTheFirstTrace)
{
    // The sum is 9465, the height at which the formula gives back the designed trace height of
    // 1320.
    const AnalysisLayout designed = layoutFor(11775, 4 * 1320 + 1065 + 3120);
    EXPECT_EQ(designed.traceHeight, 1320);
    for (const double height : {9465.0, 12000.0, 7777.0}) {
        const AnalysisLayout l = layoutFor(15000, height);
        // What remains below the top 3120 and above the bottom 1065 is split in four: 12000 gives
        // 7815 / 4 = 1953.75. These quarters are exact in single precision, so the heights can be
        // compared with EXPECT_EQ.
        const double h = static_cast<float>((height - 3120 - 1065) / 4);
        EXPECT_EQ(l.traceHeight, h) << height;
        EXPECT_EQ(l.waves[0].Top, 3120);
        EXPECT_EQ(l.cals[0].Top, 3120);
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(l.waves[i].Height, h);
            EXPECT_EQ(l.cals[i].Top, l.waves[i].Top) << i;
            EXPECT_EQ(l.cals[i].Left, l.waves[i].Left + l.waves[i].Width) << i;
            if (i > 0) {
                EXPECT_DOUBLE_EQ(l.waves[i].Top, l.waves[i - 1].Top + l.waves[i - 1].Height) << i;
                EXPECT_DOUBLE_EQ(l.cals[i].Top, l.cals[i - 1].Top + l.cals[i - 1].Height) << i;
            }
        }
        // The strip of 1065 under the last trace keeps its height whatever the window height.
        EXPECT_DOUBLE_EQ(l.waves[3].Top + l.waves[3].Height, height - 1065) << height;
    }
}

TEST(AnalysisLayout, ATinyWorkAreaGivesBoxesOfOnePixel)
{
    // At 800 by 3000 the window keeps its size, but 800 - 360 - 735 and 3000 - 3120 - 1065 are
    // both negative, so the trace boxes must still be clamped to one pixel.
    for (const auto &[width, height] : {std::pair{0.0, 0.0}, {800.0, 3000.0}, {-50.0, -50.0}}) {
        const AnalysisLayout l = layoutFor(width, height);
        EXPECT_EQ(l.window.Width, std::max(Pixel, width));
        EXPECT_EQ(l.window.Height, std::max(Pixel, height));
        EXPECT_EQ(l.traceHeight, Pixel);
        EXPECT_EQ(l.waves[0].Width, Pixel);
        EXPECT_GE(l.comments.Width, Pixel);
        EXPECT_GE(l.notes.Width, Pixel);
        for (const auto &box : l.cals)
            EXPECT_GE(box.Height, Pixel);
    }
}
