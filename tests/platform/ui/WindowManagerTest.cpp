// The window-manager harness itself: a test of this kind runs on a real X
// display under openbox, where a shown window gets a frame around its client
// area and xdotool's keys reach the focused widget.

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDialog>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>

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
    ASSERT_TRUE(testsupport::activate(box));
    EXPECT_TRUE(testsupport::waitFor("the box's title bar",
                                     [&box] { return ui::systemFrameMargins(box).top() > 0; }));

    ASSERT_TRUE(testsupport::xdotool({"type", "--delay", "20", "ab1"}));
    QTRY_COMPARE_WITH_TIMEOUT(box.text(), QStringLiteral("ab1"), 3000);
}

// A list box offers its matches of what the user types with real keys and
// never puts one into the text: a number typed stays as typed over the longer
// numbers it begins, whether Tab or Enter ends it, typing goes on while the
// offer shows, and a match is taken only when the user picks it.
class ListBoxTyping : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(testsupport::onWindowManager());
        list = new QComboBox(&window);
        list->setEditable(true);
        list->addItems({"5", "10", "15", "Daily", "Hourly"});
        next = new QLineEdit(&window);
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(list);
        layout->addWidget(next);
        window.show();
        ASSERT_TRUE(testsupport::activate(window));
    }

    // The list's text replaced by `typed`, typed key by key into the focused box.
    void type(const char *typed)
    {
        list->setFocus();
        ASSERT_TRUE(testsupport::waitFor("the focus in the list",
                                         [this] { return list->lineEdit()->hasFocus(); }));
        ASSERT_TRUE(testsupport::xdotool({"key", "ctrl+a"}));
        ASSERT_TRUE(testsupport::xdotool({"type", "--delay", "60", typed}));
        ASSERT_TRUE(testsupport::waitFor(
            std::string("the list to show ") + typed,
            [&] { return list->currentText() == QLatin1String(typed); },
            testsupport::windowSystemDeadlineMs, [this] { return shown(); }));
    }
    bool offers(const QStringList &matches) const
    {
        const QCompleter *completer = list->completer();
        QStringList offered;
        for (int row = 0; row < completer->completionCount(); ++row)
            offered << completer->completionModel()->index(row, 0).data().toString();
        return completer->popup()->isVisible() && offered == matches;
    }
    std::string shown() const
    {
        return "\"" + list->currentText().toStdString() + "\", offer " +
               (list->completer()->popup()->isVisible() ? "shown" : "hidden");
    }

    QWidget window;
    QComboBox *list = nullptr;
    QLineEdit *next = nullptr;
};

TEST_F(ListBoxTyping, ANumberTypedStaysAsTypedWithTabOrEnter)
{
    const struct {
        const char *key;
        bool leaves; // the focus goes on to the next box
    } ends[] = {{"Tab", true}, {"Return", false}};
    for (const auto &end : ends) {
        SCOPED_TRACE(end.key);
        type("1");
        EXPECT_TRUE(testsupport::waitFor(
            "the offer of 10 and 15",
            [this] {
                return offers({"10", "15"});
            },
            testsupport::windowSystemDeadlineMs, [this] { return shown(); }));
        ASSERT_TRUE(testsupport::xdotool({"key", end.key}));
        EXPECT_TRUE(testsupport::waitFor(
            std::string("the offer closed and the focus ") + (end.leaves ? "on" : "kept"),
            [&] {
                return !list->completer()->popup()->isVisible() && next->hasFocus() == end.leaves;
            },
            testsupport::windowSystemDeadlineMs, [this] { return shown(); }));
        EXPECT_EQ(list->currentText(), "1");
    }
}

TEST_F(ListBoxTyping, TypingGoesOnOverTheOfferAndAMatchIsTakenOnlyWhenPicked)
{
    type("Hourly");
    type("Dai");
    EXPECT_TRUE(testsupport::waitFor(
        "the offer of Daily", [this] { return offers({"Daily"}); },
        testsupport::windowSystemDeadlineMs, [this] { return shown(); }));
    ASSERT_TRUE(testsupport::xdotool({"key", "Down"}));
    ASSERT_TRUE(testsupport::xdotool({"key", "Return"}));
    EXPECT_TRUE(testsupport::waitFor(
        "Daily picked from the offer", [this] { return list->currentText() == "Daily"; },
        testsupport::windowSystemDeadlineMs, [this] { return shown(); }));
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

// A message box with a short text, and an input box with a short prompt, show their
// whole title: the window manager draws the title bar as wide as the box, so the box is
// wide enough for it.
TEST(WindowManager, MessageAndInputBoxesAreWideEnoughForTheirTitles)
{
    // The title with the title bar's icon, buttons and margins beside it: openbox cuts
    // "SMS File Creator" to "SMS F... reator" in a frame 114 px wider than the title.
    constexpr int TitleBarAllowance = 120;
    ASSERT_TRUE(testsupport::onWindowManager());
    const struct {
        const char *title;
        std::function<void(const QString &)> ask;
    } cases[] = {
        {"Download incomplete - Completed",
         [](const QString &title) {
             ui::QtDialogs().msgBox(QStringLiteral("Done."), platform::dialogs::vbOKOnly, title);
         }},
        {"SMS File Creator",
         [](const QString &title) {
             ui::QtDialogs().inputBox(QStringLiteral("Path for SMS files?"), title,
                                      QStringLiteral("C:\\SMS\\"), false, {});
         }},
    };
    for (const auto &c : cases) {
        const QString title = QString::fromLatin1(c.title);
        SCOPED_TRACE(c.title);
        int frameWidth = 0, titleWidth = 0;
        bool framed = false;
        QElapsedTimer shown;
        auto *poll = new QTimer;
        poll->setInterval(20);
        QObject::connect(poll, &QTimer::timeout, [&, poll] {
            QDialog *box = nullptr;
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *d = qobject_cast<QDialog *>(w);
                    d && d->isVisible() && d->windowTitle() == title)
                    box = d;
            if (!box)
                return;
            if (!shown.isValid())
                shown.start();
            QFont bold = box->font();
            bold.setBold(true);
            titleWidth = QFontMetrics(bold).horizontalAdvance(title);
            // Framed as wide as its title needs, or given up waiting (the box closes
            // either way): on a busy machine the frame may come before the box's
            // first resize (seen 1 px wide, once with its frame already known).
            const QMargins frame = ui::systemFrameMargins(*box);
            frameWidth = box->width() + frame.left() + frame.right();
            const bool settled = !frame.isNull() && frameWidth >= titleWidth + TitleBarAllowance;
            if (!settled && shown.elapsed() < testsupport::windowSystemDeadlineMs)
                return;
            poll->stop();
            poll->deleteLater();
            framed = !frame.isNull();
            box->done(QDialog::Rejected);
        });
        poll->start();
        c.ask(title);
        EXPECT_TRUE(framed) << "the window manager framed the box";
        EXPECT_GE(frameWidth, titleWidth + TitleBarAllowance) << frameWidth;
    }
}
