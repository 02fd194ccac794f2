// The browser's layout arithmetic, at the sizes where its rules change.
#include "quillon/browse/BrowserLayout.h"

#include <gtest/gtest.h>

using namespace browse;

namespace {
// The definition's outer height: client area 8775 plus title bar, menu and borders.
constexpr double DesignOuterHeight = 9465;
} // namespace

TEST(BrowserLayout, WidthSpreadsGridFilesAndPanel)
{
    struct Case {
        double W;
        double gridLeft, filesWidth, foldersWidth, detailWidth, waveWidth, calLeft;
        int control; // index in PanelControls
        double controlLeft;
    };
    const Case cases[] = {
        {11900, 2030, 1895, 1695, 11765, 10805, 11165, 0, 600.0 * 11765 / 11775}, // LText 599.49
        {15000, 5130, 4995, 4795, 14865, 13905, 14265, 14,
         10440.0 * 14865 / 11775}, // LastCal 13179.67
    };
    for (const Case &c : cases) {
        const BrowserLayout l = browserLayout(c.W, DesignOuterHeight, DesignTraceTop, false);
        ASSERT_TRUE(l.changed);
        EXPECT_FALSE(l.resizeWindow);
        EXPECT_DOUBLE_EQ(l.grid.Left, c.gridLeft) << c.W;
        EXPECT_DOUBLE_EQ(l.grid.Width, 9735);
        EXPECT_DOUBLE_EQ(l.grid.Top, 720);
        EXPECT_DOUBLE_EQ(l.files.Width, c.filesWidth);
        EXPECT_DOUBLE_EQ(l.folders.Width, c.foldersWidth);
        EXPECT_DOUBLE_EQ(l.detail.Width, c.detailWidth);
        EXPECT_DOUBLE_EQ(l.panelLefts[std::size_t(c.control)], c.controlLeft);
        EXPECT_NEAR(l.panelLefts[std::size_t(c.control)], c.control == 0 ? 599.49 : 13179.67,
                    0.005);
        for (int i = 0; i < 4; ++i) {
            EXPECT_DOUBLE_EQ(l.waves[std::size_t(i)].Left, 360);
            EXPECT_DOUBLE_EQ(l.waves[std::size_t(i)].Width, c.waveWidth);
            EXPECT_DOUBLE_EQ(l.cals[std::size_t(i)].Left, c.calLeft);
            EXPECT_DOUBLE_EQ(l.cals[std::size_t(i)].Width, 735);
        }
    }
    // every moved panel control keeps its row and its share of the width
    const BrowserLayout l = browserLayout(15000, DesignOuterHeight, DesignTraceTop, false);
    EXPECT_DOUBLE_EQ(l.panelLefts[7], 120.0 / 11775 * 14865); // Label7
    EXPECT_STREQ(PanelControls[14].name, "LastCal");
}

TEST(BrowserLayout, HeightFollowsThePreviousTraceTop)
{
    struct Step {
        double H;
        double traceTop, detailTop, filesHeight, foldersHeight, traceHeight;
    };
    // A window grown from the definition's height, shrunk, then resized again
    // at the same height, then sized at the boundary.
    const Step steps[] = {
        {DesignOuterHeight, 3600, 2880, 2175, 1440, (DesignOuterHeight - 3600 - 1065) / 4},
        {12000, 4560, 3825, 3105, 2370, 1593.75},
        {11000, 3600, 2880, 2175, 1440, 1583.75}, // 4560 / 11000 = 0.415: the fixed layout
        {11000, 4180, 3445, 2725, 1990, (11000 - 4180 - 1065) / 4.0}, // 3600 / 11000 = 0.327
    };
    double previousTop = DesignTraceTop;
    for (const Step &s : steps) {
        const BrowserLayout l = browserLayout(11900, s.H, previousTop, false);
        EXPECT_DOUBLE_EQ(l.waves[0].Top, s.traceTop) << s.H;
        EXPECT_DOUBLE_EQ(l.cals[0].Top, s.traceTop);
        EXPECT_DOUBLE_EQ(l.detail.Top, s.detailTop);
        EXPECT_DOUBLE_EQ(l.files.Height, s.filesHeight);
        EXPECT_DOUBLE_EQ(l.grid.Height, s.filesHeight);
        EXPECT_DOUBLE_EQ(l.folders.Height, s.foldersHeight);
        EXPECT_DOUBLE_EQ(l.traceHeight, s.traceHeight);
        for (int i = 0; i < 4; ++i) {
            EXPECT_DOUBLE_EQ(l.waves[std::size_t(i)].Top, s.traceTop + i * s.traceHeight);
            EXPECT_DOUBLE_EQ(l.waves[std::size_t(i)].Height, s.traceHeight);
            EXPECT_DOUBLE_EQ(l.cals[std::size_t(i)].Top, s.traceTop + i * s.traceHeight);
            EXPECT_DOUBLE_EQ(l.cals[std::size_t(i)].Height, s.traceHeight);
        }
        previousTop = l.waves[0].Top;
    }
    // the definition's height gives the definition's trace height
    EXPECT_DOUBLE_EQ(browserLayout(11900, DesignOuterHeight, DesignTraceTop, false).traceHeight,
                     1200);
}

TEST(BrowserLayout, ShareOfExactlyPointThirtyEightKeepsTheFixedLayout)
{
    // 0.38 x 10000 = 3800: r is exactly 0.38
    const BrowserLayout fixed = browserLayout(11900, 10000, 3800, false);
    EXPECT_DOUBLE_EQ(fixed.waves[0].Top, 3600);
    EXPECT_DOUBLE_EQ(fixed.detail.Top, 2880);
    const BrowserLayout grown = browserLayout(11900, 10000, 3799, false);
    EXPECT_DOUBLE_EQ(grown.waves[0].Top, 3800);
}

TEST(BrowserLayout, SmallWindowIsLaidOutAtTheMinimumAndResized)
{
    const BrowserLayout l = browserLayout(11000, 6000, DesignTraceTop, false);
    EXPECT_TRUE(l.resizeWindow);
    EXPECT_DOUBLE_EQ(l.width, 11900);
    EXPECT_DOUBLE_EQ(l.height, 6800);
    EXPECT_DOUBLE_EQ(l.traceHeight, 533.75);
    EXPECT_DOUBLE_EQ(l.grid.Left, 2030);
    EXPECT_DOUBLE_EQ(l.files.Height, 2175);
    // one side too small is enough
    EXPECT_TRUE(browserLayout(12000, 6799, DesignTraceTop, false).resizeWindow);
    EXPECT_TRUE(browserLayout(11899, 9000, DesignTraceTop, false).resizeWindow);
    EXPECT_FALSE(browserLayout(11900, 6800, DesignTraceTop, false).resizeWindow);
}

// A grid wider than its design (headings of a longer language) and a toolbar
// wider than the window widen the least window, so the folder frame keeps its
// width beside the grid and every toolbar button shows.
TEST(BrowserLayout, TheLeastWidthMakesRoomForTheGridsHeadingsAndTheToolbar)
{
    struct Case {
        double gridColumns, toolbar, least;
    } cases[] = {{0, 0, 11900}, {9735, 11000, 11900}, {10335, 0, 12500}, {0, 12500, 12620}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.least);
        EXPECT_DOUBLE_EQ(leastWindowWidth(Vx300Design, 120, c.gridColumns, c.toolbar), c.least);
        const BrowserLayout l = browserLayout(11900, DesignOuterHeight, DesignTraceTop, false,
                                              Vx300Design, 120, c.gridColumns, c.toolbar);
        EXPECT_EQ(l.resizeWindow, c.least > 11900);
        EXPECT_DOUBLE_EQ(l.width, c.least);
        EXPECT_GE(l.files.Width, 1895);
    }
}

TEST(BrowserLayout, MinimisedWindowChangesNothing)
{
    const BrowserLayout l = browserLayout(2000, 500, 4560, true);
    EXPECT_FALSE(l.changed);
    EXPECT_FALSE(l.resizeWindow);
}
