/*
 * Exercises timers, colour numbers, twips conversion and the screen object. Most timer tests set a
 * handler and an interval, then move manual time on with testsupport::advanceTimers, so tick
 * counts are exact; one waits in the real event loop, and the last takes its ticks from a virtual
 * clock through ui::DoEvents. The twips scale and the override cursor outlive a test, so the tests
 * that change them put them back.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>

#include "platform/clock/Clock.h"
#include "platform/ui/Form.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Twips.h"
#include "platform/ui/VbColor.h"
#include "platform/ui/VbTimer.h"
#include "tests/support/QtTestSupport.h"

using namespace ui;

TEST(VbTimer, TicksInManualTimeFollowIntervalAndEnabled)
{
    VbTimer t;
    int ticks = 0;
    t.Timer = [&] { ++ticks; };
    testsupport::advanceTimers(1000);
    EXPECT_EQ(ticks, 0); // Interval 0 is off, although Enabled
    t.setInterval(100);
    // 250 ms hold the ticks due at 100 and 200; the next is due at 300, which leaves 50.
    testsupport::advanceTimers(250);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(t.remainingMs(), 50);
    t.setInterval(100); // setting the interval starts the count again
    // Before the restart 50 ms were left, so these 60 would have brought a tick; the fresh count
    // of 100 has 40 to go.
    testsupport::advanceTimers(60);
    EXPECT_EQ(ticks, 2);
    t.setEnabled(false);
    testsupport::advanceTimers(1000);
    EXPECT_EQ(ticks, 2);
    EXPECT_FALSE(t.fire());
    t.setEnabled(true);
    EXPECT_TRUE(t.fire());
    EXPECT_EQ(ticks, 3);
}

TEST(VbTimer, TicksOfSeveralTimersComeInTimeOrder)
{
    VbTimer a, b;
    QStringList order;
    a.Timer = [&] { order << "a"; };
    b.Timer = [&] {
        order << "b";
        b.setEnabled(false); // a handler may stop its own timer
    };
    a.setInterval(100);
    b.setInterval(150);
    // a is due at 100, 200 and 300, b at 150 and 300. The single step must interleave them by due
    // time, and b's second tick drops out because its handler disabled it.
    testsupport::advanceTimers(300);
    EXPECT_EQ(order, QStringList({"a", "b", "a", "a"}));
}

TEST(VbTimer, HandlerThatDeletesItsTimerIsSafe)
{
    auto *t = new VbTimer;
    // A QPointer turns null when its object is destroyed, so it can still be asked once t dangles.
    QPointer<VbTimer> guard(t);
    int ticks = 0;
    t->Timer = [&] {
        ++ticks;
        delete t;
    };
    t->setInterval(10);
    testsupport::advanceTimers(100);
    EXPECT_EQ(ticks, 1);
    EXPECT_TRUE(guard.isNull());
}

TEST(VbTimer, RealTimeTicksThroughTheEventLoop)
{
    VbTimer::setManualTime(false);
    VbTimer t;
    int ticks = 0;
    QObject::connect(&t, &VbTimer::timer, [&] { ++ticks; });
    t.setInterval(5);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= 2; }, 5000));
    t.setInterval(0);
    const int seen = ticks;
    QTest::qWait(30);
    EXPECT_EQ(ticks, seen);
}

TEST(VbColor, NumbersAsTheProgramsWriteThem)
{
    EXPECT_EQ(RGB(255, 0, 0), 255);
    EXPECT_EQ(RGB(0, 255, 0), 65280);
    EXPECT_EQ(RGB(255, 255, 0), 65535);
    // Red is the low byte, then green, then blue: 192 + 192 * 256 + 255 * 65536 = 0xFFC0C0.
    EXPECT_EQ(RGB(192, 192, 255), 0xFFC0C0);
    // Parts are clamped to 0..255, not wrapped: 300 counts as 255 and -5 as 0.
    EXPECT_EQ(RGB(300, -5, 0), 255);
    EXPECT_EQ(QBColor(0), vbBlack);
    EXPECT_EQ(QBColor(12), vbRed);
    EXPECT_EQ(QBColor(14), vbYellow);
    EXPECT_EQ(QBColor(10), vbGreen);
    EXPECT_EQ(QBColor(15), vbWhite);
    EXPECT_EQ(QBColor(4), 0x000080);
    EXPECT_EQ(toQColor(65535), QColor(255, 255, 0));
    EXPECT_EQ(toQColor(0xFFC0C0), QColor(192, 192, 255));
    EXPECT_EQ(fromQColor(QColor(10, 20, 30)), RGB(10, 20, 30));
    EXPECT_TRUE(isSystemColor(vbButtonFace));
    EXPECT_FALSE(isSystemColor(vbWhite));
    EXPECT_EQ(toQColor(vbButtonFace), QApplication::palette().color(QPalette::Button));
    EXPECT_EQ(toQColor(vbMenuBar), QApplication::palette().color(QPalette::Window)); // &H80000004
}

TEST(VbColor, WidgetsGiveBackTheNumberTheyWereGiven)
{
    QLineEdit edit;
    QLabel label;
    QPushButton button;
    setBackColor(&edit, 65535);
    EXPECT_EQ(backColor(&edit), 65535);
    EXPECT_EQ(edit.palette().color(QPalette::Base), QColor(255, 255, 0));
    setBackColor(&label, 255);
    EXPECT_EQ(backColor(&label), 255);
    EXPECT_EQ(label.palette().color(QPalette::Window), QColor(255, 0, 0));
    // A plain label does not fill its background unless this flag is on; the palette entry alone
    // would not show.
    EXPECT_TRUE(label.autoFillBackground());
    setBackColor(&button, vbButtonFace);
    EXPECT_EQ(backColor(&button), vbButtonFace); // the system colour's number, not its RGB
    setForeColor(&label, 65280);
    EXPECT_EQ(foreColor(&label), 65280);
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(0, 255, 0));
    QLineEdit fresh; // never set: read from the palette
    EXPECT_EQ(backColor(&fresh), fromQColor(fresh.palette().color(QPalette::Base)));
}

TEST(Twips, ConversionsFollowTheScreen)
{
    // The offscreen screen has 96 dpi: 15 twips per pixel.
    EXPECT_EQ(TwipsPerPixelX(), 15);
    EXPECT_EQ(TwipsPerPixelY(), 15);
    EXPECT_EQ(toTwipsX(100), 1500);
    EXPECT_EQ(toPixelsY(240), 16);
    EXPECT_EQ(toPixelsX(1447), 96); // rounded to the nearest pixel
    // Unequal scales expose a mixed-up axis: x and width go by 12, y and height by 10, so 1440
    // gives 120 across and 144 down.
    setTwipsPerPixelForTests(12, 10);
    EXPECT_EQ(toTwips(QRect(1, 2, 3, 4)), QRect(12, 20, 36, 40));
    EXPECT_EQ(toPixels(QPoint(1440, 1440)), QPoint(120, 144));
    setTwipsPerPixelForTests(0, 0);
    EXPECT_EQ(TwipsPerPixelX(), 15);
}

TEST(Screen, SizesInTwipsAndThePointer)
{
    const QRect px = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(Screen::Width(), px.width() * 15);
    EXPECT_EQ(Screen::Height(), px.height() * 15);
    const QRect work = Screen::workArea();
    EXPECT_GT(work.width(), 0);
    EXPECT_LE(work.width(), Screen::Width());
    Screen::setMousePosition(QPoint(1500, 3000));
    EXPECT_EQ(Screen::mousePosition(), QPoint(1500, 3000));
    Screen::setMousePointer(vbHourglass);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // The default pointer removes the override cursor instead of setting an arrow, so widgets' own
    // cursors show again.
    Screen::setMousePointer(vbDefault);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    QLabel l;
    setMousePointer(&l, vbSizeNS);
    EXPECT_EQ(mousePointer(&l), vbSizeNS);
    EXPECT_EQ(l.cursor().shape(), Qt::SizeVerCursor);
}

TEST(VbTimer, WaitLoopInVirtualTimeSeesTheTicks)
{
    platform::clock::VirtualClock clock;
    platform::clock::ScopedClock use(clock);
    VbTimer t;
    int ticks = 0;
    t.Timer = [&] { ++ticks; };
    t.setInterval(100);
    ui::DoEvents(); // marks where the clock stands
    // 350 ms of virtual time pass the ticks due at 100, 200 and 300, but not 400.
    platform::clock::waitSeconds(0.35, [] { ui::DoEvents(); });
    EXPECT_EQ(ticks, 3);
}
