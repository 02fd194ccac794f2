// The pixels of the image surface: invert and XOR drawn twice leave no
// trace, dotted lines, exact boxes and circles, polylines equal to one line
// per point (also where columns are merged) and the columns offered for
// that, upright strokes in one column merged to the same pixels, and replay
// of a record.

#include "platform/draw/ImageSurface.h"
#include "platform/draw/RecordingSurface.h"

#include <QPicture>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>

namespace {

using draw::ImageSurface;
using draw::Surface;

constexpr draw::Color Black = 0x000000;
constexpr draw::Color Red = 0x0000FF;
constexpr draw::Color Blue = 0xFF0000;

// A picture with something on it already: a wave across it and a block.
void drawTrace(Surface &s)
{
    s.Cls();
    s.Scale(0, 1, 1000, -1);
    s.setCurrentX(0);
    s.setCurrentY(0);
    std::vector<QPointF> wave;
    for (int i = 0; i < 1000; ++i)
        wave.emplace_back(i, std::sin(i / 30.0) * 0.8);
    s.Polyline(wave, Red);
    s.Box(100, 0.5, 300, -0.5, 0x808080, true);
    s.ScaleDefault();
}

// Cursor-like drawings at coordinates that fall between pixels.
void drawMarks(Surface &s)
{
    s.Scale(0, 10, 777.7, -10);
    for (double x = 3.3; x < 777; x += 41.7)
        s.Line(x, 9.9, x + 13.1, -9.9);
    s.Box(100.05, 5.05, 400.4, -5.05);
    s.Box(500.3, 2.2, 600.6, -2.2, {}, true);
    s.Circle(388.8, 0, 90.1);
    s.PSet(17.7, 3.3);
    s.setCurrentX(0);
    s.setCurrentY(0);
    s.Polyline({{50.5, 7.7}, {51.1, -7.7}, {51.6, 7.1}, {300.3, 0.1}});
    s.ScaleDefault();
}

TEST(RasterModes, InvertAndXorTwiceLeaveNoTrace)
{
    struct Case {
        const char *name;
        QSize pixels;
        double twipsPerPixel;
        int mode;
    };
    const Case cases[] = {
        {"invert, device-pixel ratio 1", {300, 200}, 15, draw::vbInvert},
        {"invert, device-pixel ratio 2", {600, 400}, 7.5, draw::vbInvert},
        {"XOR, device-pixel ratio 1", {300, 200}, 15, draw::vbXorPen},
        {"XOR, device-pixel ratio 2", {600, 400}, 7.5, draw::vbXorPen},
        {"not XOR, device-pixel ratio 1", {300, 200}, 15, draw::vbNotXorPen},
    };
    for (const Case &c : cases) {
        ImageSurface s(c.pixels, c.twipsPerPixel, c.twipsPerPixel);
        drawTrace(s);
        const QImage before = s.image().copy();
        s.setDrawMode(c.mode);
        s.setForeColor(0x00FF00);
        drawMarks(s);
        EXPECT_NE(s.image(), before) << c.name << ": the marks show";
        drawMarks(s);
        EXPECT_EQ(s.image(), before) << c.name;
    }
}

TEST(RasterModes, InvertTakesTheComplementWhateverTheColour)
{
    ImageSurface s(QSize(20, 20));
    s.setBackColor(0x336699);
    s.Cls();
    s.setDrawMode(draw::vbInvert);
    s.Box(0, 0, 150, 150, Red, true);
    EXPECT_EQ(s.Point(75, 75), 0xCC9966);
    s.setDrawMode(draw::vbXorPen);
    s.Box(0, 0, 150, 150, 0x0000FF, true);
    EXPECT_EQ(s.Point(75, 75), 0xCC9999);
    // not XOR: a navy bar over white shows navy, and navy under it turns white
    s.setDrawMode(draw::vbCopyPen);
    s.Box(0, 0, 300, 300, 0xFFFFFF, true);
    s.Box(0, 0, 75, 75, 0x800000, true);
    s.setDrawMode(draw::vbNotXorPen);
    s.Box(0, 0, 150, 150, 0x800000, true);
    EXPECT_EQ(s.Point(100, 100), 0x800000);
    EXPECT_EQ(s.Point(30, 30), 0xFFFFFF);
    EXPECT_EQ(s.Point(200, 200), 0xFFFFFF);
}

// Each pixel set by a drawing, as a mask over the image.
std::vector<QPoint> inked(const QImage &img, QRgb background)
{
    std::vector<QPoint> out;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if ((img.pixel(x, y) & 0xFFFFFF) != (background & 0xFFFFFF))
                out.emplace_back(x, y);
    return out;
}

TEST(RasterShapes, DottedLinesAlternatePixelByPixel)
{
    ImageSurface s(QSize(60, 60));
    s.Cls();
    s.setDrawStyle(draw::vbDot);
    s.Line(0, 150, 600, 150); // pixels 0..39 of row 10
    s.Line(750, 0, 750, 600); // pixels 0..39 of column 50
    for (int i = 0; i < 39; ++i) {
        EXPECT_NE(s.image().pixel(i, 10) == 0xFFFFFFFF, s.image().pixel(i + 1, 10) == 0xFFFFFFFF)
            << "x " << i;
        EXPECT_NE(s.image().pixel(50, i) == 0xFFFFFFFF, s.image().pixel(50, i + 1) == 0xFFFFFFFF)
            << "y " << i;
    }
}

TEST(RasterShapes, BoxesCoverExactlyTheirDeviceRectangle)
{
    ImageSurface s(QSize(60, 60));
    s.Cls();
    s.Box(450, 600, 150, 300, Black, true); // corners in any order: pixels 10..30 x 20..40
    const auto filled = inked(s.image(), 0xFFFFFF);
    ASSERT_EQ(filled.size(), 21u * 21u);
    for (const QPoint &p : filled)
        EXPECT_TRUE(QRect(QPoint(10, 20), QPoint(30, 40)).contains(p)) << p.x() << "," << p.y();

    // The outline runs on the filled box's edge, each corner set once (an
    // inverted corner drawn twice would stay white).
    s.Cls();
    s.setDrawMode(draw::vbInvert);
    s.Box(150, 300, 450, 600);
    const auto outline = inked(s.image(), 0xFFFFFF);
    EXPECT_EQ(outline.size(), 4u * 20u);
    for (QPoint corner : {QPoint(10, 20), QPoint(30, 20), QPoint(10, 40), QPoint(30, 40)})
        EXPECT_EQ(s.image().pixel(corner) & 0xFFFFFF, 0u) << corner.x() << "," << corner.y();
}

TEST(RasterShapes, CircleRadiusIsInHorizontalUnitsAndRoundOnTheDevice)
{
    ImageSurface s(QSize(200, 200));
    s.Cls();
    s.Scale(0, 0, 10, 100); // one x unit is 20 pixels, one y unit 2 pixels
    s.Circle(5, 50, 2);     // radius 40 pixels every way
    const auto ink = inked(s.image(), 0xFFFFFF);
    ASSERT_FALSE(ink.empty());
    QRect bounds;
    for (const QPoint &p : ink)
        bounds |= QRect(p, QSize(1, 1));
    EXPECT_EQ(bounds, QRect(QPoint(60, 60), QPoint(140, 140)));
}

// A noisy record: many points per pixel column, as a long trace has.
std::vector<QPointF> noisy(int n, unsigned seed)
{
    std::mt19937 gen(seed);
    std::normal_distribution<double> noise(0, 0.3);
    std::vector<QPointF> p;
    p.reserve(n);
    for (int i = 0; i < n; ++i)
        p.emplace_back(i, std::sin(i / 5000.0) * 0.5 + noise(gen));
    return p;
}

TEST(RasterPolyline, EqualsOneLineToPerPoint)
{
    struct Case {
        const char *name;
        int mode;
        int style;
        int width;
    };
    const Case cases[] = {
        {"copy pen, merged by pixel column", draw::vbCopyPen, draw::vbSolid, 1},
        {"invert, never merged", draw::vbInvert, draw::vbSolid, 1},
        {"XOR", draw::vbXorPen, draw::vbSolid, 1},
        {"dotted", draw::vbCopyPen, draw::vbDot, 1},
        {"three pixels wide", draw::vbCopyPen, draw::vbSolid, 3},
    };
    const std::vector<QPointF> points = noisy(100000, 7);
    for (const Case &c : cases) {
        ImageSurface one(QSize(300, 120)), each(QSize(300, 120));
        for (ImageSurface *s : {&one, &each}) {
            drawTrace(*s);
            s->Scale(0, 1.5, 100000, -1.5);
            s->setDrawMode(c.mode);
            s->setDrawStyle(c.style);
            s->setDrawWidth(c.width);
            s->setCurrentX(0);
            s->setCurrentY(0);
        }
        one.Polyline(points, Black);
        for (const QPointF &p : points)
            each.LineTo(p.x(), p.y(), Black);
        EXPECT_EQ(one.image(), each.image()) << c.name;
        EXPECT_EQ(one.CurrentX(), each.CurrentX());
    }
}

// A polyline's columns are offered exactly where the surface merges a
// column's points (solid copy pen one pixel wide on an image), and they are
// the columns its points are drawn in.
TEST(RasterPolyline, ColumnsOfferedWhereAColumnsPointsMerge)
{
    struct Case {
        const char *name;
        int mode, style, width;
        double penWidth;
        bool offered;
    };
    const Case cases[] = {
        {"copy pen", draw::vbCopyPen, draw::vbSolid, 1, 0, true},
        {"invert", draw::vbInvert, draw::vbSolid, 1, 0, false},
        {"XOR", draw::vbXorPen, draw::vbSolid, 1, 0, false},
        {"dotted", draw::vbCopyPen, draw::vbDot, 1, 0, false},
        {"two pixels wide", draw::vbCopyPen, draw::vbSolid, 2, 0, false},
        {"a pen width of two pixels", draw::vbCopyPen, draw::vbSolid, 1, 20, false},
    };
    for (const Case &c : cases) {
        ImageSurface s(QSize(300, 120));
        s.Scale(-17.3, 1.5, 1000, -1.5);
        s.setDrawMode(c.mode);
        s.setDrawStyle(c.style);
        s.setDrawWidth(c.width);
        s.setPenWidth(c.penWidth);
        const auto columns = s.polylineColumns();
        ASSERT_EQ(columns.has_value(), c.offered) << c.name;
        if (!columns)
            continue;
        for (double x = -40; x < 1040; x += 0.37)
            ASSERT_EQ(columns->of(x), s.toDevice(x, 0).x()) << x;
    }
    QPicture picture;
    picture.setBoundingRect(QRect(0, 0, 100, 100));
    draw::PainterSurface vector(&picture, 1500, 1500);
    EXPECT_FALSE(vector.polylineColumns());
    EXPECT_FALSE(draw::RecordingSurface(1500, 1500).polylineColumns());
}

// The rule the merge of upright strokes rests on, for the pens it merges
// (one pixel, or an even number): without antialiasing a stroke from row y1
// to y2 sets the same columns wherever it is and the rows from the lower end
// to the higher one moved by fixed amounts, whatever its direction, with at
// least one row for ends one apart (so strokes that meet leave no gap), cut
// at the image's edges. Every pair of ends in and around a small image and
// far beyond it, each stroke alone. (A pen of 5 pixels fails this: cut at
// the image's edge, its stroke may set a sixth column.)
TEST(RasterUprightStrokes, EachSetsItsColumnsAndTheRowsBetweenItsEnds)
{
    constexpr int Height = 12, X = 6;
    std::vector<int> ends = {-40000, -5000, -100, Height + 100, Height + 5000, Height + 40000};
    for (int y = -6; y < Height + 6; ++y)
        ends.push_back(y);
    for (int width : {1, 2, 4}) {
        auto stroke = [width](int y1, int y2) {
            ImageSurface s(QSize(14, Height), 1, 1);
            s.Cls();
            s.setDrawWidth(width);
            s.Line(X, y1, X, y2, Black);
            return inked(s.image(), 0xFFFFFF);
        };
        const auto reference = stroke(4, 7);
        ASSERT_FALSE(reference.empty()) << width;
        QRect box;
        for (const QPoint &p : reference)
            box |= QRect(p, QSize(1, 1));
        const int lowShift = box.top() - 4, highShift = box.bottom() - 7;
        ASSERT_GE(highShift - lowShift, -1) << width;
        for (int y1 : ends)
            for (int y2 : ends) {
                if (y1 == y2)
                    continue;
                const QRect rows(QPoint(box.left(), std::min(y1, y2) + lowShift),
                                 QPoint(box.right(), std::max(y1, y2) + highShift));
                const QRect expected = rows & QRect(0, 0, 14, Height);
                const auto got = stroke(y1, y2);
                EXPECT_EQ(int(got.size()),
                          expected.isEmpty() ? 0 : expected.width() * expected.height())
                    << "width " << width << ", rows " << y1 << " to " << y2;
                for (const QPoint &p : got)
                    EXPECT_TRUE(expected.contains(p))
                        << "width " << width << ", rows " << y1 << " to " << y2;
            }
    }
}

// Upright strokes as the previews' traces draw them, many to a pixel column,
// drawn once as they come (merged where the rule allows) and once with the
// painter ended after each stroke (no merge: every stroke whole), over a
// picture with something on it, also beyond the image's top and bottom.
TEST(RasterUprightStrokes, MergedDrawTheSamePixelsAsEachStrokeWhole)
{
    // Chained: each from the previous stroke's end; Short: a few pixels
    // either way of the sample, so a column's strokes leave gaps; Random: both
    // ends anywhere.
    enum class Ends { Chained, Short, Random, Flat };
    struct Case {
        const char *name;
        Ends ends;
        int width;
        int mode = draw::vbCopyPen;
        int style = draw::vbSolid;
        int colourEvery = 0; // the colour changes every n strokes; 0: never
        int boxEvery = 0;    // a filled box across the traces every n strokes
    };
    const Case cases[] = {
        {"a trace, one pixel", Ends::Chained, 1},
        {"a trace, two pixels", Ends::Chained, 2},
        {"a trace, four pixels", Ends::Chained, 4},
        {"a trace, three pixels, never merged", Ends::Chained, 3},
        {"short strokes, two pixels", Ends::Short, 2},
        {"short strokes, one pixel", Ends::Short, 1},
        {"strokes of random ends, two pixels", Ends::Random, 2},
        {"two colours in turn", Ends::Chained, 2, draw::vbCopyPen, draw::vbSolid, 7},
        {"a box across the strokes now and then", Ends::Chained, 2, draw::vbCopyPen, draw::vbSolid,
         0, 997},
        {"invert, never merged", Ends::Chained, 2, draw::vbInvert},
        {"XOR, never merged", Ends::Random, 1, draw::vbXorPen},
        {"dotted, never merged", Ends::Chained, 2, draw::vbCopyPen, draw::vbDot},
        {"flat stretches, two pixels", Ends::Flat, 2},
        {"flat stretches, one pixel", Ends::Flat, 1},
        {"flat stretches in two colours", Ends::Flat, 2, draw::vbCopyPen, draw::vbSolid, 5},
    };
    constexpr int N = 60000;
    std::mt19937 gen(11);
    std::normal_distribution<double> noise(0, 0.4);
    std::vector<double> y(N + 1);
    for (int i = 0; i <= N; ++i)
        y[size_t(i)] = std::sin(i / 4000.0) * 1.3 + noise(gen);
    for (const Case &c : cases) {
        ImageSurface merged(QSize(300, 120)), each(QSize(300, 120));
        for (ImageSurface *s : {&merged, &each}) {
            drawTrace(*s);
            s->Scale(0, 1.5, N, -1.5);
            s->setDrawMode(c.mode);
            s->setDrawStyle(c.style);
            s->setDrawWidth(c.width);
            // Flat: the trace held in steps, so most strokes have no length
            // and many stand at the ends of their column's run.
            const auto at = [&](int i) {
                return c.ends == Ends::Flat ? std::round(y[size_t(i)] * 8) / 8 : y[size_t(i)];
            };
            for (int i = 1; i <= N; ++i) {
                const double from = c.ends == Ends::Chained || c.ends == Ends::Flat ? at(i - 1)
                                    : c.ends == Ends::Short ? y[size_t(i)] + 0.03 * (i % 7 - 3)
                                                            : y[size_t((i * 7919) % N)];
                const draw::Color colour = c.colourEvery && (i / c.colourEvery) % 2 ? Red : Black;
                s->Line(i, from, i, at(i), colour);
                if (c.boxEvery && i % c.boxEvery == 0)
                    s->Box(i - 600, 0.2, i + 600, -0.2, Blue, true);
                if (s == &each)
                    s->end();
            }
        }
        EXPECT_EQ(merged.image(), each.image()) << c.name;
    }
}

// A line whose ends meet on the device sets the pen's square there, so a
// flat stretch of a trace drawn as upright strokes shows as a row of them;
// an invisible pen still draws nothing.
TEST(RasterUprightStrokes, AStrokeOfNoLengthIsThePensSquare)
{
    for (int width : {1, 2, 4}) {
        ImageSurface s(QSize(40, 20), 1, 1);
        s.Cls();
        s.setDrawWidth(width);
        for (int x = 5; x < 35; ++x)
            s.Line(x, 10, x, 10, Black); // flat: each stroke of no length
        const auto got = inked(s.image(), 0xFFFFFF);
        EXPECT_EQ(int(got.size()), 30 * width + (width - 1) * width) << width;
        for (const QPoint &p : got)
            EXPECT_TRUE(std::abs(p.y() - 10) <= width / 2) << width;
        s.Cls();
        s.setDrawStyle(draw::vbInvisible);
        s.Line(5, 10, 5, 10, Black);
        EXPECT_TRUE(inked(s.image(), 0xFFFFFF).empty());
    }
}

TEST(RasterImage, PointCellsAndResize)
{
    ImageSurface s(QSize(100, 50));
    s.setBackColor(0x00FFFF);
    s.Cls();
    s.PSet(150, 150, Red);
    EXPECT_EQ(s.Point(150, 150), Red);
    EXPECT_EQ(s.Point(165, 150), 0x00FFFF);
    EXPECT_EQ(s.Point(-1, 0), -1);
    EXPECT_EQ(s.Point(1500, 0), -1);

    s.Scale(0, 0, 10, 10);
    s.resize(QSize(200, 20));
    EXPECT_EQ(s.pixelSize(), QSize(200, 20));
    EXPECT_DOUBLE_EQ(s.WidthTwips(), 3000);
    EXPECT_DOUBLE_EQ(s.ScaleWidth(), 10); // the user scale stays
    EXPECT_EQ(s.toDevice(5, 5), QPoint(100, 10));
    EXPECT_TRUE(inked(s.image(), qRgb(255, 255, 0)).empty()); // cleared to BackColor

    ImageSurface none; // nothing to draw on: every call is harmless
    none.Line(0, 0, 100, 100);
    none.Cls();
    EXPECT_EQ(none.Point(0, 0), -1);
}

TEST(RasterImage, VectorDevicesDrawInvertAsCopyPen)
{
    QPicture picture;
    picture.setBoundingRect(QRect(0, 0, 100, 100));
    draw::PainterSurface vector(&picture, 1500, 1500);
    EXPECT_FALSE(vector.keepsPixels());
    vector.setDrawMode(draw::vbInvert);
    vector.Line(0, 750, 1500, 750, Red);
    vector.end();

    QImage img(100, 100, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.drawPicture(0, 0, picture);
    p.end();
    EXPECT_EQ(img.pixel(50, 50) & 0xFFFFFF, 0xFF0000u); // red, not the complement of white
}

TEST(RasterReplay, ARecordDrawsTheSamePixelsAsTheDrawingItself)
{
    auto scene = [](Surface &s) {
        drawTrace(s);
        s.setDrawStyle(draw::vbDot);
        s.Line(0, 0, 4500, 3000, 0x00AA00);
        s.setDrawStyle(draw::vbSolid);
        s.setDrawMode(draw::vbInvert);
        drawMarks(s);
        s.setDrawMode(draw::vbCopyPen);
        s.setDrawWidth(2);
        s.Box(300, 300, 900, 900, 0xAA0000);
    };
    ImageSurface direct(QSize(300, 200)), replayed(QSize(300, 200));
    draw::RecordingSurface record(4500, 3000);
    scene(direct);
    scene(record);
    record.replay(replayed);
    EXPECT_EQ(replayed.image(), direct.image());
}

// What report pages add: a box's inside in FillColor, a pen width in user
// units, a tick drawn as a box of no width, a mark whose radius is in twips
// on any scale; a record of them draws the same pixels.
TEST(RasterPageState, FillPenWidthAndMarks)
{
    auto scene = [](Surface &s) {
        s.Cls();
        s.setFillStyle(draw::vbFSSolid);
        s.setFillColor(Red);
        s.Box(100, 100, 900, 900, Black);
        s.setFillStyle(draw::vbFSTransparent);
        s.setPenWidth(30); // 3 pixels of 10 twips
        s.Line(100, 1500, 1900, 1500, Black);
        s.Box(1000, 1000, 1000, 1400, Black);
        s.setPenWidth(0);
        s.Scale(0, 0, 1, 1);
        s.Mark(0.5, 0.5, 300, Blue);
        s.ScaleDefault();
    };
    ImageSurface s(QSize(200, 200), 10, 10);
    scene(s);
    EXPECT_EQ(s.Point(500, 500), Red);
    EXPECT_EQ(s.Point(100, 500), Black);
    EXPECT_EQ(s.Point(500, 100), Black);
    int lineRows = 0, tickColumns = 0;
    for (int y = 140; y < 160; ++y)
        lineRows += s.Point(1000 - 500, y * 10) == Black;
    for (int x = 90; x < 110; ++x)
        tickColumns += s.Point(x * 10, 1200) == Black;
    EXPECT_EQ(lineRows, 3);
    EXPECT_EQ(tickColumns, 3);
    EXPECT_EQ(s.Point(1300, 1000), Blue); // 30 pixels right of the centre
    EXPECT_EQ(s.Point(1000, 700), Blue);
    EXPECT_EQ(s.Point(1150, 1000), draw::vbWhite);

    draw::RecordingSurface record(2000, 2000);
    ImageSurface replayed(QSize(200, 200), 10, 10);
    scene(record);
    ASSERT_EQ(record.marks().size(), 1u);
    EXPECT_EQ(record.marks()[0].radiusTwips, 300);
    record.replay(replayed);
    EXPECT_EQ(replayed.image(), s.image());
}

} // namespace
