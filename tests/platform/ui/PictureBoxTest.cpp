/*
 * Checks a picture control inside a real, shown window: its geometry, drawing, mouse, keyboard,
 * tool tip and resizing. PictureFixture places the control and turns its signals into strings in
 * events, so a test sends input through QTest and compares the joined log with the expected text.
 * Drawing tests read pixels back from the picture's image, and PaintCounter, installed as an event
 * filter, tells when drawing reaches the widget as a paint event. SetUp fixes 15 twips a pixel, so
 * expected positions can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <QToolTip>
#include <QtTest/QTest>

#include "platform/ui/PictureBox.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Twips.h"
#include "tests/support/QtTestSupport.h"

namespace {

// Counts the paint events a widget gets.
class PaintCounter : public QObject {
public:
    int paints = 0;
    QRegion painted;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint) {
            ++paints;
            painted += static_cast<QPaintEvent *>(e)->region();
        }
        // False lets the event go on to the widget, so counting does not stop the painting.
        return false;
    }
};

// A shown window with a 200 x 100 pixel picture at (100, 50).
struct PictureFixture : ::testing::Test {
    QWidget window;
    // The window is the parent and deletes the picture, so the fixture must not.
    ui::PictureBox *pic = new ui::PictureBox(&window);
    QStringList events;

    void SetUp() override
    {
        ui::setTwipsPerPixelForTests(15, 15);
        window.resize(400, 300);
        // In twips: 1500 / 15 = 100 and 750 / 15 = 50 for the corner, 3000 / 15 = 200 by 1500 / 15
        // = 100 for the size.
        pic->Move(1500, 750, 3000, 1500);
        QObject::connect(pic, &ui::PictureBox::MouseDown, [this](int b, int s, double x, double y) {
            events << QString("down %1 %2 %3 %4").arg(b).arg(s).arg(x).arg(y);
        });
        QObject::connect(pic, &ui::PictureBox::MouseMove, [this](int b, int s, double x, double y) {
            events << QString("move %1 %2 %3 %4").arg(b).arg(s).arg(x).arg(y);
        });
        QObject::connect(pic, &ui::PictureBox::MouseUp, [this](int b, int s, double x, double y) {
            events << QString("up %1 %2 %3 %4").arg(b).arg(s).arg(x).arg(y);
        });
        QObject::connect(pic, &ui::PictureBox::Click, [this] { events << "click"; });
        QObject::connect(pic, &ui::PictureBox::DblClick, [this] { events << "dbl"; });
        QObject::connect(pic, &ui::PictureBox::KeyDown, [this](int key, int shift) {
            events << QString("key %1 %2").arg(key).arg(shift);
        });
        window.show();
        // A fatal failure here keeps the test body from running against a window that never came
        // up.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    void TearDown() override { ui::setTwipsPerPixelForTests(0, 0); }

    // The events but the moves with no button held (the picture follows the
    // pointer also without a button, as hover tips need).
    QStringList pressed() const
    {
        // The space after the 0 belongs to the prefix: "move 0 0 5 5" is dropped, "move 1 0 125
        // 16" stays.
        QStringList out;
        for (const QString &e : events)
            if (!e.startsWith("move 0 "))
                out << e;
        return out;
    }
};

TEST_F(PictureFixture, GeometryInTwips)
{
    EXPECT_EQ(pic->geometry(), QRect(100, 50, 200, 100));
    EXPECT_DOUBLE_EQ(pic->Left(), 1500);
    EXPECT_DOUBLE_EQ(pic->Height(), 1500);
    // 4507 / 15 is 300.47, which becomes 300 pixels and reads back as 300 * 15 = 4500.
    pic->setWidth(4507); // whole pixels
    EXPECT_DOUBLE_EQ(pic->Width(), 4500);
    EXPECT_DOUBLE_EQ(pic->WidthTwips(), 4500);
    // 30 / 15 = 2 pixels down; the width of 300 comes from setWidth above.
    pic->Move(0, 30); // size kept
    EXPECT_EQ(pic->geometry(), QRect(0, 2, 300, 100));
    EXPECT_EQ(pic->image().size(), QSize(300, 100));
}

TEST_F(PictureFixture, DrawingPaintsOnceWhenTheEventLoopRuns)
{
    // Handles the paints due from showing the window, so they are not counted below.
    QCoreApplication::processEvents();
    PaintCounter counter;
    pic->installEventFilter(&counter);
    // 100 units over 200 pixels make 2 pixels a unit across; y runs from 1 at the top to -1 at the
    // bottom, 50 pixels a unit.
    pic->Scale(0, 1, 100, -1);
    for (int i = 0; i < 100; ++i)
        pic->Line(i, 0.5, i, -0.5, 0x0000FF);
    pic->Polyline({{0, 0}, {20, 0.9}, {40, -0.9}});
    pic->setCurrentX(10);
    pic->setCurrentY(0.9);
    pic->Print("Peak");
    EXPECT_EQ(counter.paints, 0);           // nothing painted while drawing
    EXPECT_EQ(pic->Point(50, 0), 0x0000FF); // already in the image

    // The second round gives a surplus repaint the chance to show up in the count.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.paints, 1);
    EXPECT_TRUE(counter.painted.contains(QRect(0, 25, 200, 50)));
    // grab() makes the widget paint itself again, so it has to come after the count is checked.
    const QImage shown = pic->grab().toImage();
    // Point (50, 0) is pixel (100, 50). The picture's colours hold red in the low byte, QImage's
    // in the high one, so 0x0000FF reads back as 0xFF0000; the mask drops alpha.
    EXPECT_EQ(shown.pixel(100, 50) & 0xFFFFFF, 0xFF0000u); // red on the screen
    pic->removeEventFilter(&counter);
}

// A run of a trace's segments sets the same pixels as its segments drawn one
// by one (upright strokes merged, shared ends, flat stretches, a pen of two
// pixels), and what it changed is painted.
TEST_F(PictureFixture, ARunOfLinesDrawsAsItsSegmentsOneByOne)
{
    std::vector<draw::LineSegment> run;
    double y = 0;
    for (int i = 0; i < 2000; ++i) {
        // i / 300 is 0 for the first 300 steps, giving a flat stretch, then 1 for the next 300,
        // giving swings within 0.8 of zero, and so on. A step of 0.05 units is a tenth of a pixel,
        // so about ten segments share each column.
        const double next = std::sin(i * 0.37) * 0.8 * ((i / 300) % 2); // noisy, then flat
        run.push_back({i * 0.05, y, (i + 1) * 0.05, next});
        y = next;
    }
    QImage oneByOne;
    for (int width : {1, 2}) {
        // The single lines must come first, as the run is compared with the image they leave for
        // the same pen.
        for (bool asRun : {false, true}) {
            pic->Cls();
            pic->Scale(0, 1, 100, -1);
            pic->setDrawWidth(width);
            if (asRun) {
                pic->Lines(run, 0x00FF00);
            } else {
                for (const draw::LineSegment &l : run)
                    pic->Line(l.x1, l.y1, l.x2, l.y2, 0x00FF00);
            }
            if (!asRun)
                oneByOne = pic->image().copy();
            else
                EXPECT_EQ(pic->image(), oneByOne) << "pen of " << width;
        }
    }
    PaintCounter counter;
    pic->installEventFilter(&counter);
    pic->Cls();
    QCoreApplication::processEvents();
    // Forgets what Cls had painted, so the region holds just what follows from Lines.
    counter.painted = QRegion();
    pic->Lines(run, 0x00FF00);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(counter.painted.contains(QRect(0, 5, 200, 90)));
    pic->removeEventFilter(&counter);
}

// The polyline columns a picture offers are those of its own scale and pen:
// an upright line at x lands in the column they give, and a pen that is not
// merged offers none.
TEST_F(PictureFixture, PolylineColumnsFollowTheScaleAndThePen)
{
    // Starts at a fraction so that columns do not fall on round numbers: x = 0 lies 3.7 * 2 = 7.4
    // pixels from the left, x = 96.2 lies 199.8, just inside the 200.
    pic->Scale(-3.7, 1, 96.3, -1);
    const auto columns = pic->polylineColumns();
    ASSERT_TRUE(columns);
    for (double x : {-3.7, 0.0, 0.26, 33.3, 50.01, 96.2}) {
        pic->Cls();
        // From 0.9 to -0.9 the line covers rows 5 to 95, so the search along row 50 must cross it;
        // drawn stays -1 if no red is found.
        pic->Line(x, 0.9, x, -0.9, 0x0000FF);
        const QImage &image = pic->image();
        int drawn = -1;
        for (int column = 0; column < image.width() && drawn < 0; ++column)
            if ((image.pixel(column, 50) & 0xFFFFFF) == 0xFF0000u)
                drawn = column;
        EXPECT_EQ(columns->of(x), drawn) << x;
    }
    pic->setDrawMode(draw::vbInvert);
    EXPECT_FALSE(pic->polylineColumns());
    // Back to the plain pen, so that the width of 2 alone accounts for the next refusal.
    pic->setDrawMode(draw::vbCopyPen);
    pic->setDrawWidth(2);
    EXPECT_FALSE(pic->polylineColumns());
}

TEST_F(PictureFixture, MouseInUserUnitsAlsoOutsideWhileAButtonIsHeld)
{
    pic->Scale(0, 10, 100, -10); // 2 pixels a unit across, 5 down
    QWindow *w = window.windowHandle();
    const QPoint origin = pic->pos();
    // Sent to the window instead of the picture, so Qt itself chooses the receiver and keeps
    // sending to the pressed widget once the pointer has left it. Positions are therefore the
    // window's, hence origin.
    QTest::mousePress(w, Qt::LeftButton, Qt::ShiftModifier, origin + QPoint(50, 25));
    QTest::mouseMove(w, origin + QPoint(250, -30)); // right of and above the picture
    QTest::mouseRelease(w, Qt::LeftButton, {}, origin + QPoint(250, -30));
    // Press: 50 / 2 = 25 and 10 - 25 / 5 = 5. Outside: 250 / 2 = 125 and 10 + 30 / 5 = 16, beyond
    // the scale and not clamped. Shift counts for the press alone.
    EXPECT_EQ(pressed().join(" | "), "down 1 1 25 5 | move 1 0 125 16 | up 1 0 125 16"); // no click

    events.clear();
    QTest::mouseClick(pic, Qt::RightButton, Qt::ControlModifier, QPoint(0, 100));
    QTest::mouseClick(pic, Qt::LeftButton, {}, QPoint(20, 50));
    // The right button reports 2 and Ctrl 2, and its release brings no click; the left button's
    // does.
    EXPECT_EQ(pressed().join(" | "),
              "down 2 2 0 -10 | up 2 2 0 -10 | down 1 0 10 0 | up 1 0 10 0 | click");
}

TEST_F(PictureFixture, DoubleClick)
{
    // No Scale is set here, so positions come in twips: 20 * 15 = 300, 50 * 15 = 750.
    QTest::mouseClick(pic, Qt::LeftButton, {}, QPoint(20, 50));
    QTest::mouseDClick(pic, Qt::LeftButton, {}, QPoint(20, 50));
    // On a widget mouseDClick sends just the double-click event, so the release is sent by hand.
    // It logs an up but no second click.
    QTest::mouseRelease(pic, Qt::LeftButton, {}, QPoint(20, 50));
    EXPECT_EQ(pressed().join(" | "),
              "down 1 0 300 750 | up 1 0 300 750 | click | dbl | up 1 0 300 750");
}

TEST_F(PictureFixture, ArrowKeysCarryTheirCodes)
{
    EXPECT_EQ(pic->focusPolicy(), Qt::StrongFocus);
    pic->setFocus();
    QTest::keyClick(pic, Qt::Key_Left);
    QTest::keyClick(pic, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(pic, Qt::Key_A);
    EXPECT_EQ(events.join(" | "), "key 37 0 | key 16 1 | key 39 1 | key 65 0"); // Shift itself too
}

TEST_F(PictureFixture, ANewToolTipShowsAtOnceWhileThePointerIsOver)
{
    QTest::mouseMove(pic, QPoint(100, 50));
    QCoreApplication::processEvents();
    pic->setToolTipText("Peak at 1.250 s");
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), "Peak at 1.250 s");
    // The pointer does not move again: the new text must replace the one already showing.
    pic->setToolTipText("Peak at 2.500 s");
    EXPECT_EQ(QToolTip::text(), "Peak at 2.500 s");
    EXPECT_EQ(pic->ToolTipText(), "Peak at 2.500 s");
    // The tip belongs to the whole application and could otherwise outlast this test.
    QToolTip::hideText();
}

TEST_F(PictureFixture, ResizeKeepsTheUserScaleAndClears)
{
    pic->setBackColor(0x00FFFF);
    pic->Cls();
    pic->Scale(0, 0, 10, 10);
    pic->Box(0, 0, 10, 10, 0x000000, true);
    pic->setHeight(3000);
    // The scale stays 10 units high while the picture grows from 100 to 200 pixels, so a unit now
    // takes 20 pixels instead of 10.
    EXPECT_DOUBLE_EQ(pic->ScaleHeight(), 10);
    EXPECT_EQ(pic->image().size(), QSize(200, 200));
    // The middle of the black box now shows the back colour, so the drawing was not carried over.
    EXPECT_EQ(pic->Point(5, 5), 0x00FFFF);
    pic->setMousePointer(ui::vbCrosshair);
    EXPECT_EQ(pic->MousePointer(), ui::vbCrosshair);
    EXPECT_EQ(pic->cursor().shape(), Qt::CrossCursor);
}

} // namespace
