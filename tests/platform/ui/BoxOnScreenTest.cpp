// Message and input boxes looked at on the screen itself, as the user sees
// them under a window manager: a box that a window opens from its activation,
// over a window already on the screen (as the download window asks for the
// instrument's main menu over the browser), shows its contents at once.
//
// The screen is read with one plain read of the root window
// (QScreen::grabWindow(0)). `xwd -root` is no witness here: it composes its
// picture window by window, and there a window lying wholly over another of
// the same program comes out black, while the screen shows it whole.

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QImage>
#include <QScreen>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <string>

#include "platform/ui/Form.h"
#include "platform/ui/QtDialogs.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Twips.h"
#include "tests/support/QtTestSupport.h"

namespace {

enum class BoxKind { Message, Input };

// The program's main window, on the screen before anything opens over it.
class MainWindowBelow : public ui::Form {
public:
    MainWindowBelow() : Form(QStringLiteral("MainWindowBelow")) {}

protected:
    void buildControls() override { resize(1000, 700); }
};

// A window that asks the user something as it becomes active.
class AskingWindow : public ui::Form {
public:
    AskingWindow() : Form(QStringLiteral("AskingWindow")) {}
    BoxKind kind = BoxKind::Message;

protected:
    void buildControls() override { resize(420, 600); }
    void Form_Activate() override
    {
        if (kind == BoxKind::Message)
            ui::QtDialogs().msgBox(
                QStringLiteral("The instrument must show its main menu - then click OK"),
                platform::dialogs::vbOKOnly | platform::dialogs::vbExclamation,
                QStringLiteral("Connecting....."));
        else
            ui::QtDialogs().inputBox(QStringLiteral("Enter the unlock code"),
                                     QStringLiteral("Unlock"), QStringLiteral("1234"), false, {});
    }
};

QDialog *shownBox()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible())
            return d;
    return nullptr;
}

// The share of the box's ink (its text, icon and buttons: what it paints
// apart from its face) that the screen shows as the box painted it.
double inkShownOnScreen(QDialog &box)
{
    const QRect area(box.mapToGlobal(QPoint(0, 0)), box.size());
    const QImage screen =
        box.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
    const QImage painted = box.grab().toImage();
    if (screen.size() != painted.size() || screen.isNull())
        return 0.0;
    const QRgb face = box.palette().color(QPalette::Window).rgb() & 0xffffff;
    qint64 ink = 0, shown = 0;
    for (int y = 0; y < painted.height(); ++y)
        for (int x = 0; x < painted.width(); ++x) {
            const QRgb p = painted.pixel(x, y) & 0xffffff;
            if (p == face)
                continue;
            ++ink;
            shown += (screen.pixel(x, y) & 0xffffff) == p;
        }
    return ink ? double(shown) / ink : 0.0;
}

// What the screen showed of a box: the share of its ink, and what was seen.
struct BoxOnScreen {
    double share = -1;
    std::string seen = "no box shown";
};

std::string describe(const QDialog &box, double share)
{
    const QMargins m = ui::systemFrameMargins(box);
    return "box " + std::to_string(box.width()) + "x" + std::to_string(box.height()) + ", frame " +
           std::to_string(m.left()) + "," + std::to_string(m.top()) + "," +
           std::to_string(m.right()) + "," + std::to_string(m.bottom()) + ", ink shown " +
           std::to_string(share);
}

// Watches for the box; once the window system has framed it, gives the
// screen a few seconds at most to show it, notes what it shows and closes it.
// A box still not framed at the deadline is closed too (its exec returns),
// and what was seen is kept for the failure.
BoxOnScreen boxShownBy(AskingWindow &w)
{
    BoxOnScreen result;
    QElapsedTimer sinceShow, framed;
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QDialog *box = shownBox();
        if (!box)
            return;
        const bool late = sinceShow.elapsed() > testsupport::windowSystemDeadlineMs;
        if (ui::systemFrameMargins(*box).isNull()) {
            result.seen = describe(*box, result.share) + " (never framed)";
            if (late) {
                poll.stop();
                box->reject();
            }
            return;
        }
        if (!framed.isValid())
            framed.start();
        result.share = inkShownOnScreen(*box);
        result.seen = describe(*box, result.share);
        if (result.share < 0.9 && framed.elapsed() < 3000 && !late)
            return;
        poll.stop();
        box->reject();
    });
    sinceShow.start();
    poll.start();
    w.Show();
    return result;
}

} // namespace

TEST(BoxOnScreen, ABoxOpenedFromAWindowsActivationOverAnotherWindowShowsAtOnce)
{
    ASSERT_TRUE(testsupport::onWindowManager());
    MainWindowBelow &below = ui::form<MainWindowBelow>();
    below.Move(0, 0);
    below.Show();
    ASSERT_TRUE(testsupport::waitForExposed(below));
    ASSERT_TRUE(testsupport::waitFor("the main window framed",
                                     [&below] { return !below.frameMargins().isNull(); }));
    for (const BoxKind kind : {BoxKind::Message, BoxKind::Input}) {
        AskingWindow &w = ui::form<AskingWindow>();
        w.kind = kind;
        w.Move(ui::toTwipsX(200), ui::toTwipsY(100)); // over the main window, and so is its box
        const BoxOnScreen shown = boxShownBy(w);
        EXPECT_GT(shown.share, 0.9)
            << (kind == BoxKind::Message ? "message box" : "input box") << ": " << shown.seen;
        w.Unload();
    }
}
