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
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box, 5000));
    QTest::qWait(100);
    EXPECT_GT(box.frameGeometry().height(), box.geometry().height()); // a title bar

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
    ASSERT_TRUE(QTest::qWaitForWindowActive(&list, 5000));
    list.setFocus();
    for (const char *typed : {"Hourly", "Daily", "Dai"}) {
        ASSERT_TRUE(testsupport::xdotool({"key", "ctrl+a"}));
        ASSERT_TRUE(testsupport::xdotool({"type", "--delay", "60", typed}));
        QTest::qWait(100);
        EXPECT_EQ(list.currentText().toStdString(),
                  std::string(typed).size() < 4 ? "Daily" : typed);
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
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w, 5000));
        QTest::qWaitFor(
            [&w, at] { return !w.frameMargins().isNull() && w.frameGeometry().topLeft() == at; },
            3000);
        EXPECT_GT(w.frameMargins().top(), 0);
        EXPECT_EQ(w.frameGeometry().topLeft(), at);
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
    ASSERT_TRUE(
        QTest::qWaitFor([&w] { return w.isVisible() && !w.frameMargins().isNull(); }, 3000));
    QTest::qWait(150); // settled, with the window still watching its frame
    // half a second left for the window manager to move it before the last look
    if (sinceShow.elapsed() > 500)
        GTEST_SKIP() << "framed too late to place it again within the watch";
    const int titleBar = w.frameMargins().top();
    w.windowHandle()->setFramePosition(
        QPoint(0, -titleBar)); // as a window manager's late placement
    const auto whole = [&w] {
        return ui::availableAreaFor(w.frameGeometry()).contains(w.frameGeometry());
    };
    (void)QTest::qWaitFor([&w] { return w.frameGeometry().top() < 0; }, 500);
    (void)QTest::qWaitFor(whole, 2000);
    EXPECT_TRUE(whole()) << w.frameGeometry().x() << "," << w.frameGeometry().y();
    w.Unload();
}

// A message box with a short text shows its whole title: the window manager
// draws the title bar as wide as the box, so the box is wide enough for it.
TEST(WindowManager, AMessageBoxIsWideEnoughForItsTitle)
{
    ASSERT_TRUE(testsupport::onWindowManager());
    const QString title = QStringLiteral("Download incomplete - Completed");
    int frameWidth = 0, titleWidth = 0;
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
        if (box->frameGeometry().width() == box->width() && shown.elapsed() < 5000)
            return;
        poll->stop();
        poll->deleteLater();
        QFont bold = box->font();
        bold.setBold(true);
        titleWidth = QFontMetrics(bold).horizontalAdvance(title);
        frameWidth = box->frameGeometry().width();
        box->button(QMessageBox::Ok)->click();
    });
    poll->start();
    ui::QtDialogs().msgBox(QStringLiteral("Done."), platform::dialogs::vbOKOnly, title);
    EXPECT_GT(frameWidth, titleWidth + 60); // the title with the title bar's buttons beside it
}
