// The window-manager harness itself: a test of this kind runs on a real X
// display under openbox, where a shown window gets a frame around its client
// area and xdotool's keys reach the focused widget.

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include "platform/ui/Form.h"
#include "platform/ui/QtDialogs.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Twips.h"
#include "tests/support/QtTestSupport.h"

namespace {

class PlacedWindow : public ui::Form {
public:
    PlacedWindow() : Form(QStringLiteral("PlacedWindow")) {}

protected:
    void buildControls() override {}
};

} // namespace

TEST(WindowManager, WindowsGetFramesAndRealKeysReachTheFocusedBox)
{
    ASSERT_TRUE(testsupport::onWindowManager());
    QLineEdit box;
    box.resize(200, 24);
    box.show();
    box.activateWindow();
    ASSERT_TRUE(testsupport::waitForActive(box));
    EXPECT_TRUE(testsupport::waitFor("the box's title bar",
                                     [&box] { return ui::systemFrameMargins(box).top() > 0; }));

    ASSERT_TRUE(testsupport::xdotool({"type", "--delay", "20", "ab1"}));
    QTRY_COMPARE_WITH_TIMEOUT(box.text(), QStringLiteral("ab1"), 3000);
}

// A list box completes what the user types with real keys, and typing goes on
// after the completion (the boxes the program fills show their start, which
// must not pull the cursor back while the user types).
TEST(WindowManager, AListBoxKeepsWhatTheUserTypesOverItsCompletion)
{
    ASSERT_TRUE(testsupport::onWindowManager());
    QComboBox list;
    list.setEditable(true);
    list.addItems({"<Disabled>", "Hourly", "Daily"});
    list.resize(200, 24);
    list.show();
    list.activateWindow();
    ASSERT_TRUE(testsupport::waitForActive(list));
    list.setFocus();
    for (const char *typed : {"Hourly", "Daily", "Dai"}) {
        ASSERT_TRUE(testsupport::xdotool({"key", "ctrl+a"}));
        ASSERT_TRUE(testsupport::xdotool({"type", "--delay", "60", typed}));
        const QString shown = QString::fromLatin1(std::string(typed).size() < 4 ? "Daily" : typed);
        EXPECT_TRUE(testsupport::waitFor(
            "the list to show " + shown.toStdString(), [&] { return list.currentText() == shown; },
            testsupport::windowSystemDeadlineMs, [&] { return list.currentText().toStdString(); }));
    }
}

// A window placed by code before the window manager has framed it: the place
// is its frame's, so its title bar stands where it was put.
TEST(WindowManager, AWindowPlacedBeforeItIsFramedHasItsFrameThere)
{
    ASSERT_TRUE(testsupport::onWindowManager());
    PlacedWindow &w = ui::form<PlacedWindow>();
    w.resize(300, 200);
    w.winId(); // created, not yet framed
    for (const QPoint at : {QPoint(200, 150), QPoint(0, 0)}) {
        w.Move(ui::toTwipsX(at.x()), ui::toTwipsY(at.y()));
        w.show();
        ASSERT_TRUE(testsupport::waitForExposed(w));
        EXPECT_TRUE(testsupport::waitFor(
            "the frame at the place asked for",
            [&w, at] { return !w.frameMargins().isNull() && w.frameRect().topLeft() == at; },
            testsupport::windowSystemDeadlineMs,
            [&w] {
                const QRect f = w.frameRect();
                return std::to_string(f.x()) + "," + std::to_string(f.y()) + " top margin " +
                       std::to_string(w.frameMargins().top());
            }));
        w.hide();
    }
    w.Unload();
}

// A window the window manager places again just after it is shown, with its
// title bar above the screen (as it may over a maximised window), comes back
// wholly on the screen within the second in which it looks at its frame.
TEST(WindowManager, AWindowPlacedAgainAboveTheScreenAfterItsShowComesBack)
{
    ASSERT_TRUE(testsupport::onWindowManager());
    PlacedWindow &w = ui::form<PlacedWindow>();
    w.resize(300, 200);
    w.Move(ui::toTwipsX(100), ui::toTwipsY(100));
    QElapsedTimer sinceShow;
    sinceShow.start();
    w.show();
    ASSERT_TRUE(testsupport::waitFor("the window framed where it was placed", [&w] {
        return !w.frameMargins().isNull() && w.frameRect().topLeft() == QPoint(100, 100);
    }));
    // half a second left for the window manager to move it before the last look
    if (sinceShow.elapsed() > 500)
        GTEST_SKIP() << "framed too late to place it again within the watch";
    const int titleBar = w.frameMargins().top();
    w.windowHandle()->setFramePosition(
        QPoint(0, -titleBar)); // as a window manager's late placement
    const auto whole = [&w] { return ui::availableAreaFor(w.frameRect()).contains(w.frameRect()); };
    (void)QTest::qWaitFor([&w] { return w.frameRect().top() < 0; }, 500); // may be mended first
    EXPECT_TRUE(testsupport::waitFor(
        "the window back wholly on the screen", whole, testsupport::windowSystemDeadlineMs, [&w] {
            return std::to_string(w.frameRect().x()) + "," + std::to_string(w.frameRect().y());
        }));
    w.Unload();
}

// A message box with a short text shows its whole title: the window manager
// draws the title bar as wide as the box, so the box is wide enough for it.
TEST(WindowManager, AMessageBoxIsWideEnoughForItsTitle)
{
    ASSERT_TRUE(testsupport::onWindowManager());
    const QString title = QStringLiteral("Download incomplete - Completed");
    int frameWidth = 0, titleWidth = 0;
    bool framed = false;
    QElapsedTimer shown;
    auto *poll = new QTimer;
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, [&, poll] {
        QMessageBox *box = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *b = qobject_cast<QMessageBox *>(w); b && b->isVisible())
                box = b;
        if (!box)
            return;
        if (!shown.isValid())
            shown.start();
        // Framed, or given up waiting for the frame (the box closes either way).
        const QMargins frame = ui::systemFrameMargins(*box);
        if (frame.isNull() && shown.elapsed() < testsupport::windowSystemDeadlineMs)
            return;
        poll->stop();
        poll->deleteLater();
        QFont bold = box->font();
        bold.setBold(true);
        titleWidth = QFontMetrics(bold).horizontalAdvance(title);
        frameWidth = box->width() + frame.left() + frame.right();
        framed = !frame.isNull();
        box->button(QMessageBox::Ok)->click();
    });
    poll->start();
    ui::QtDialogs().msgBox(QStringLiteral("Done."), platform::dialogs::vbOKOnly, title);
    EXPECT_TRUE(framed) << "the window manager framed the box";
    EXPECT_GT(frameWidth, titleWidth + 60); // the title with the title bar's buttons beside it
}
