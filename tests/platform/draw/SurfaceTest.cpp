// The rules every surface shares, on the recording surface and the image
// surface's mapping: scales, where each primitive leaves the current
// position, text positions, and the state recorded with each call.

#include "platform/draw/ImageSurface.h"
#include "platform/draw/RecordingSurface.h"
#include "platform/draw/TextMetrics.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using draw::ImageSurface;
using draw::RecordingSurface;

// Under the plain test main there is no font database: 8.25 pt gives
// characters of 99 twips and lines of 198 twips.
constexpr double CharTwips = 0.6 * 8.25 * 20;
constexpr double LineTwips = 1.2 * 8.25 * 20;

TEST(SurfaceScale, UserToDevicePixels)
{
    struct Case {
        const char *name;
        // Runs on a new surface before any resize, so a case can show whether its scale survives
        // the change of size.
        std::function<void(ImageSurface &)> setup;
        QSize resizeTo; // empty: no resize
        QPointF user;
        // The pixel that contains the point, not the nearest one: 29.9 twips / 15 is 1.99 and
        // gives pixel 1, and 14.9 / 15 gives 0.
        QPoint device;
    };
    // 200 x 100 pixels of 15 twips: 3000 x 1500 twips.
    const Case cases[] = {
        {"twips", [](ImageSurface &) {}, {}, {1500, 750}, {100, 50}},
        {"twips, a point inside a pixel", [](ImageSurface &) {}, {}, {29.9, 14.9}, {1, 0}},
        {"twips follow a resize", [](ImageSurface &) {}, {400, 300}, {3000, 1500}, {200, 100}},
        {"user scale", [](ImageSurface &s) { s.Scale(0, 0, 20, 10); }, {}, {5, 5}, {50, 50}},
        {"user scale with an origin",
         [](ImageSurface &s) { s.Scale(-10, 100, 10, 200); },
         {},
         {0, 150},
         {100, 50}},
        {"y upward", [](ImageSurface &s) { s.Scale(0, 1, 200, -1); }, {}, {50, 0}, {50, 50}},
        {"y upward, the top", [](ImageSurface &s) { s.Scale(0, 1, 200, -1); }, {}, {0, 1}, {0, 0}},
        {"y upward, near the bottom",
         [](ImageSurface &s) { s.Scale(0, 1, 200, -1); },
         {},
         {0, -0.99},
         {0, 99}},
        {"user scale kept on resize",
         [](ImageSurface &s) { s.Scale(0, 0, 20, 10); },
         {400, 300},
         {5, 5},
         {100, 150}},
        {"one property set freezes the twips scale",
         [](ImageSurface &s) { s.setScaleTop(-750); },
         {400, 300},
         {1500, 0},
         {200, 150}},
        {"ScaleDefault after a user scale",
         [](ImageSurface &s) {
             // If this scale were still in force, 1500 would land far outside the image; back in
             // twips, 1500 / 15 is pixel 100.
             s.Scale(0, 0, 1, 1);
             s.ScaleDefault();
         },
         {},
         {1500, 750},
         {100, 50}},
    };
    for (const Case &c : cases) {
        ImageSurface s(QSize(200, 100));
        c.setup(s);
        // With a user scale the same range is spread over the new pixels: 5 of 20 units across 400
        // pixels is 100, and 5 of 10 down 300 is 150. With ScaleTop set to -750 the height stays
        // 1500, so y 0 is half way down, at pixel 150.
        if (!c.resizeTo.isEmpty())
            s.resize(c.resizeTo);
        EXPECT_EQ(s.toDevice(c.user.x(), c.user.y()), c.device) << c.name;
    }
}

TEST(SurfaceScale, PropertiesFollowTheSizeOnlyWithoutUserScale)
{
    RecordingSurface s(3000, 1500);
    EXPECT_FALSE(s.hasUserScale());
    s.setSize(6000, 4500);
    EXPECT_DOUBLE_EQ(s.ScaleWidth(), 6000);
    EXPECT_DOUBLE_EQ(s.ScaleHeight(), 4500);

    // Setting one property turns the whole scale into a user scale, with the current size frozen
    // into the others. That is why the height stays 4500 after the next setSize.
    s.setScaleWidth(100); // the other three keep what they were
    EXPECT_TRUE(s.hasUserScale());
    EXPECT_DOUBLE_EQ(s.ScaleLeft(), 0);
    EXPECT_DOUBLE_EQ(s.ScaleHeight(), 4500);
    s.setSize(1000, 1000);
    EXPECT_DOUBLE_EQ(s.ScaleWidth(), 100);
    EXPECT_DOUBLE_EQ(s.ScaleHeight(), 4500);

    // The arguments are two corners, not an origin and a size: the width is 0 - 10 and the height
    // -5 - 5. A negative extent marks an axis that runs the other way.
    s.Scale(10, 5, 0, -5);
    EXPECT_DOUBLE_EQ(s.ScaleLeft(), 10);
    EXPECT_DOUBLE_EQ(s.ScaleTop(), 5);
    EXPECT_DOUBLE_EQ(s.ScaleWidth(), -10);
    EXPECT_DOUBLE_EQ(s.ScaleHeight(), -10);
}

TEST(SurfacePosition, EachPrimitiveLeavesItWhereItEnds)
{
    struct Case {
        const char *name;
        std::function<void(RecordingSurface &)> draw;
        QPointF after;
    };
    // The position after each call is in the units of the scale in force at that moment. A Box
    // ends at its second corner, even when that is the upper left one, and a Circle at its centre.
    const Case cases[] = {
        {"Line", [](RecordingSurface &s) { s.Line(1, 2, 30, 40); }, {30, 40}},
        {"LineTo", [](RecordingSurface &s) { s.LineTo(7, 8); }, {7, 8}},
        {"Polyline",
         [](RecordingSurface &s) {
             s.Polyline({{1, 1}, {2, 5}, {3, 9}});
         },
         {3, 9}},
        {"empty Polyline", [](RecordingSurface &s) { s.Polyline({}); }, {100, 200}},
        {"Box", [](RecordingSurface &s) { s.Box(1, 2, 30, 40); }, {30, 40}},
        {"filled Box", [](RecordingSurface &s) { s.Box(30, 40, 1, 2, {}, true); }, {1, 2}},
        {"Circle", [](RecordingSurface &s) { s.Circle(50, 60, 10); }, {50, 60}},
        {"PSet", [](RecordingSurface &s) { s.PSet(5, 6); }, {5, 6}},
        {"Cls, twips", [](RecordingSurface &s) { s.Cls(); }, {0, 0}},
        {"Cls, user scale",
         [](RecordingSurface &s) {
             // Cls goes to the scale's own left and top, which differ from (0, 0) here.
             s.Scale(-5, 10, 5, -10);
             s.Cls();
         },
         {-5, 10}},
        {"Print", [](RecordingSurface &s) { s.Print("abc"); }, {0, 200 + LineTwips}},
        {"Print, user scale origin",
         [](RecordingSurface &s) {
             // The range is still 3000 wide, so a unit stays one twip and just the left edge
             // moves; Print returns to that edge, not to 0.
             s.Scale(-50, 0, 2950, 1500);
             s.Print("abc");
         },
         {-50, 200 + LineTwips}},
        {"Print, y upward",
         [](RecordingSurface &s) {
             // The height is -1500, so a line further down the page has a smaller y: 200 - 198 =
             // 2.
             s.Scale(0, 1500, 3000, 0);
             s.Print("a");
         },
         {0, 200 - LineTwips}},
        {"PrintInline",
         [](RecordingSurface &s) { s.PrintInline("abc"); },
         {100 + 3 * CharTwips, 200}},
        {"PrintInline, x in half twips",
         [](RecordingSurface &s) {
             // 6000 units over 3000 twips make a character of 99 twips 198 units wide, so two
             // characters advance x by 396.
             s.Scale(0, 0, 6000, 1500);
             s.PrintInline("ab");
         },
         {100 + 4 * CharTwips, 200}},
    };
    for (const Case &c : cases) {
        RecordingSurface s(3000, 1500);
        // Set before the case runs, so a coordinate that a primitive leaves alone shows as 100 or
        // 200. A case that then sets a scale keeps these numbers as they are; they aren't
        // converted.
        s.setCurrentX(100);
        s.setCurrentY(200);
        c.draw(s);
        EXPECT_DOUBLE_EQ(s.CurrentX(), c.after.x()) << c.name;
        EXPECT_DOUBLE_EQ(s.CurrentY(), c.after.y()) << c.name;
    }
}

TEST(SurfaceText, TextIsPlacedAtTheCurrentPositionAndMeasuredInUserUnits)
{
    // The sizes expected below are 0.6 and 1.2 times the font size. Metrics from a real font could
    // differ, so the case stops here if those are available.
    ASSERT_FALSE(draw::referenceMetricsAvailable());
    RecordingSurface s(3000, 1500);
    s.setCurrentX(300);
    s.setCurrentY(150);
    // PrintInline stays on its line, so the next text starts after five characters, the trailing
    // blank included: 300 + 5 * 99 = 795.
    s.PrintInline("Peak ");
    s.Print("1.25");
    s.Print("");
    s.setFontSize(5);
    s.Print("next");
    const auto t = s.texts();
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[0].text, "Peak ");
    EXPECT_DOUBLE_EQ(t[0].x, 300);
    EXPECT_DOUBLE_EQ(t[1].x, 300 + 5 * CharTwips);
    EXPECT_DOUBLE_EQ(t[1].y, 150);
    EXPECT_DOUBLE_EQ(t[2].x, 0); // back at the start of the printing line
    EXPECT_DOUBLE_EQ(t[2].y, 150 + LineTwips);
    EXPECT_DOUBLE_EQ(t[3].y, 150 + 2 * LineTwips); // "" is one line too
    EXPECT_DOUBLE_EQ(t[3].fontSize, 5);
    // Each Print moves down by the line height of the font then in force: two lines of 198 twips
    // and one of 120, from 150 to 666.
    EXPECT_DOUBLE_EQ(s.CurrentY(), 150 + 2 * LineTwips + 1.2 * 5 * 20);

    s.Scale(0, 0, 300, -150); // a tenth of the twips, y upward
    s.setFontSize(10);
    // A character of 10 pt is 120 twips or 12 units wide, so four make 48. The height of 240 twips
    // becomes -24, its sign following the scale's.
    EXPECT_DOUBLE_EQ(s.TextWidth("abcd"), 4 * 0.6 * 10 * 20 / 10);
    EXPECT_DOUBLE_EQ(s.TextHeight("abcd"), -1.2 * 10 * 20 / 10);
    EXPECT_DOUBLE_EQ(s.TextHeight(""), s.TextHeight("x"));
}

TEST(SurfaceRecord, EachCallKeepsTheStateAndColourInForce)
{
    RecordingSurface s(3000, 1500);
    s.setForeColor(0x0000FF);
    s.Line(0, 0, 10, 10);
    // Changing the state here must not reach the line already recorded, which is checked below to
    // hold the copy pen still.
    s.setDrawMode(draw::vbInvert);
    s.setDrawStyle(draw::vbDot);
    s.setDrawWidth(0); // at least one pixel
    s.Line(0, 0, 20, 20, 0x00FF00);
    s.setDrawMode(draw::vbCopyPen);
    s.setFontName("Times New Roman");
    s.setFontBold(true);
    s.setFontSize(12);
    s.Print("x");
    // Set after the Print, so the text's record holds the twips scale and the box's record the
    // user scale.
    s.Scale(0, 0, 1, 1);
    s.Box(0, 0, 1, 1, {}, true);
    s.Circle(0.5, 0.5, 0.25, 0xFF0000);

    const auto lines = s.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].color, 0x0000FF); // ForeColor when no colour is given
    EXPECT_EQ(lines[0].state.drawMode, draw::vbCopyPen);
    EXPECT_EQ(lines[1].color, 0x00FF00);
    EXPECT_EQ(lines[1].state.drawMode, draw::vbInvert);
    EXPECT_EQ(lines[1].state.drawStyle, draw::vbDot);
    EXPECT_EQ(lines[1].state.drawWidth, 1);
    // A colour passed to a call holds for that call alone: ForeColor is still red in the state,
    // and the box drawn later without a colour takes it.
    EXPECT_EQ(lines[1].state.fore, 0x0000FF);
    const auto texts = s.texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].state.font, (draw::Font{"Times New Roman", 12, true, false, false}));
    EXPECT_EQ(texts[0].state.drawStyle, draw::vbDot);
    EXPECT_FALSE(texts[0].scale.user);
    const auto boxes = s.boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].filled);
    EXPECT_EQ(boxes[0].color, 0x0000FF);
    EXPECT_EQ(boxes[0].scale, (draw::ScaleRect{true, 0, 0, 1, 1}));
    ASSERT_EQ(s.circles().size(), 1u);
    EXPECT_DOUBLE_EQ(s.circles()[0].radius, 0.25);
    // Two lines, a text, a box and a circle: setters and Scale add no entries of their own.
    EXPECT_EQ(s.ops().size(), 5u);
    EXPECT_EQ(s.Point(0, 0), -1); // keeps no pixels
    EXPECT_FALSE(s.keepsPixels());
}

TEST(SurfaceRecord, PolylineIsOneEntryFromTheCurrentPosition)
{
    RecordingSurface s(3000, 1500);
    s.setCurrentX(5);
    s.setCurrentY(6);
    std::vector<QPointF> trace;
    for (int i = 0; i < 1000; ++i)
        trace.emplace_back(i, i % 7);
    s.Polyline(trace, 0x0000FF);
    // Adds no entry, so the count below stays 1.
    s.Polyline({});
    const auto p = s.polylines();
    ASSERT_EQ(p.size(), 1u);
    // The starting point is kept apart from the points passed in; without it the first segment,
    // from (5, 6) to (0, 0), couldn't be drawn again from the record.
    EXPECT_EQ(p[0].from, QPointF(5, 6));
    EXPECT_EQ(p[0].points, trace);
    EXPECT_EQ(p[0].color, 0x0000FF);
}

} // namespace
