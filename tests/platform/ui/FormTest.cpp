#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include "platform/dialogs/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Twips.h"
#include "platform/ui/VbTimer.h"
#include "tests/support/QtTestSupport.h"

namespace {

// A window written the way the programs write theirs.
class KRPSample : public ui::Form {
    Q_OBJECT
public:
    KRPSample() : Form("KRPSample") {}

    QPointer<QLineEdit> text5;
    QPointer<QCheckBox> Check1;
    QPointer<QPushButton> DLAll;
    QPointer<ui::VbTimer> Timer1;

    int Download_Count = 0; // window-level variable
    QStringList events;     // hook calls, in order
    int cancelQuery = 0;
    int cancelUnload = 0;
    int lastMode = -1;
    int ticks = 0;

    void DLAll_Click()
    {
        ++Download_Count;
        Hide();
    }

protected:
    void buildControls() override
    {
        events << "build";
        setCaption("Sample");
        text5 = ui::makeControl<QLineEdit>(this, "text5");
        text5->setText("design");
        Check1 = ui::makeControl<QCheckBox>(this, "Check1");
        Check1->setChecked(true);
        DLAll = ui::makeControl<QPushButton>(this, "DLAll");
        DLAll->setEnabled(false);
        connect(DLAll, &QPushButton::clicked, this, [this] { DLAll_Click(); });
        Timer1 = new ui::VbTimer(this, "Timer1");
        Timer1->setInterval(100);
        Timer1->Timer = [this] { ++ticks; };
    }
    void Form_Load() override
    {
        events << "load";
        // Touching the window through its accessor while it loads must not load it twice.
        ui::form<KRPSample>().text5->setToolTip("tip");
    }
    void Form_Activate() override { events << "activate"; }
    void Form_Deactivate() override { events << "deactivate"; }
    void Form_QueryUnload(int &cancel, int mode) override
    {
        events << "query";
        lastMode = mode;
        cancel = cancelQuery;
    }
    void Form_Unload(int &cancel) override
    {
        events << "unload";
        cancel = cancelUnload;
    }
    void Form_Resize() override { events << "resize"; }
};

class KRPOther : public ui::Form {
    Q_OBJECT
public:
    KRPOther() : Form("KRPOther") {}
    QStringList events;

protected:
    void buildControls() override {}
    void Form_Activate() override { events << "activate"; }
    void Form_Deactivate() override { events << "deactivate"; }
};

} // namespace

namespace Forms {
inline KRPSample &KRPSample()
{
    return ui::form<::KRPSample>();
}
} // namespace Forms

TEST(Form, AccessorCreatesOnceAndLoadsOnFirstTouch)
{
    EXPECT_EQ(ui::formIfLoaded<KRPSample>(), nullptr);
    KRPSample &f = Forms::KRPSample();
    EXPECT_TRUE(f.isLoaded());
    EXPECT_EQ(&Forms::KRPSample(), &f);
    EXPECT_EQ(f.events, QStringList({"build", "load"}));
    EXPECT_EQ(f.text5->toolTip(), "tip");
    EXPECT_EQ(f.objectName(), "KRPSample");
    EXPECT_EQ(testsupport::findChild<QLineEdit>(&f, "text5"), f.text5.data());
    EXPECT_FALSE(f.isVisible()); // loading does not show
    ASSERT_EQ(ui::Forms::loaded().size(), 1u);
    EXPECT_EQ(ui::Forms::loaded()[0], &f);
}

TEST(Form, UnloadKeepsVariablesAndReloadRestoresDesignState)
{
    KRPSample &f = Forms::KRPSample();
    f.text5->setText("typed");
    f.Check1->setChecked(false);
    f.DLAll->setEnabled(true);
    f.setCaption("Changed");
    f.Download_Count = 7;
    f.Timer1->setEnabled(false);

    ASSERT_TRUE(f.Unload());
    EXPECT_FALSE(f.isLoaded());
    EXPECT_TRUE(f.text5.isNull()); // controls are gone, not dangling
    EXPECT_TRUE(f.Timer1.isNull());
    EXPECT_EQ(f.findChildren<QWidget *>().size(), 0);
    EXPECT_TRUE(ui::Forms::loaded().empty());
    EXPECT_EQ(ui::formIfLoaded<KRPSample>(), nullptr);

    // Touching a control through the accessor loads the window again.
    EXPECT_EQ(Forms::KRPSample().text5->text(), "design");
    EXPECT_TRUE(f.Check1->isChecked());
    EXPECT_FALSE(f.DLAll->isEnabled());
    EXPECT_TRUE(f.Timer1->Enabled());
    EXPECT_EQ(f.Caption(), "Sample");
    EXPECT_EQ(f.Download_Count, 7);
    EXPECT_EQ(f.events.count("build"), 2);
    EXPECT_EQ(f.events.count("load"), 2);
    EXPECT_EQ(f.findChildren<QLineEdit *>().size(), 1); // one set of controls, not two
}

// A second instance made outside the accessor loads on Show, leaves the
// program-wide one alone, and deletes itself once it has unloaded; one still
// shown at the program's end is unloaded with the other windows.
TEST(Form, ASecondInstanceDeletesItselfAtUnload)
{
    KRPSample &first = Forms::KRPSample();
    QPointer<KRPSample> second = new KRPSample;
    second->deleteAtUnload();
    EXPECT_FALSE(second->isLoaded());
    second->Show();
    EXPECT_TRUE(second->isLoaded());
    EXPECT_EQ(&Forms::KRPSample(), &first);
    second->close();
    EXPECT_FALSE(second->isLoaded());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(second.isNull());
    EXPECT_TRUE(first.isLoaded());

    QPointer<KRPSample> third = new KRPSample;
    third->deleteAtUnload();
    third->Show();
    ui::Forms::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(third.isNull());
}

TEST(Form, UnloadingAnUnloadedWindowDoesNothing)
{
    EXPECT_TRUE(ui::unload<KRPSample>());
    EXPECT_EQ(ui::formIfLoaded<KRPSample>(), nullptr); // and did not load it either
    KRPSample &f = Forms::KRPSample();
    ASSERT_TRUE(f.Unload());
    f.events.clear();
    EXPECT_TRUE(f.Unload());
    EXPECT_TRUE(f.events.isEmpty());
}

TEST(Form, ModalShowReturnsWhenTheWindowHides)
{
    KRPSample &f = Forms::KRPSample();
    f.DLAll->setEnabled(true);
    bool waitedModal = false;
    QTimer::singleShot(0, &f, [&] {
        waitedModal = f.isModalShowing() && f.isVisible();
        f.DLAll->click(); // the handler hides the window
    });
    f.Show(ui::vbModal);
    EXPECT_TRUE(waitedModal);
    EXPECT_FALSE(f.isVisible());
    EXPECT_FALSE(f.isModalShowing());
    EXPECT_EQ(f.Download_Count, 1);
    EXPECT_TRUE(f.isLoaded()); // hidden, not unloaded
    EXPECT_EQ(f.windowModality(), Qt::NonModal);
}

TEST(Form, ModalShowReturnsWhenTheWindowUnloads)
{
    KRPSample &f = Forms::KRPSample();
    QTimer::singleShot(0, &f, [&] { f.Unload(); });
    f.Show(ui::vbModal);
    EXPECT_FALSE(f.isLoaded());
    EXPECT_FALSE(f.isModalShowing());
}

TEST(Form, ModelessShowReturnsAtOnce)
{
    KRPSample &f = Forms::KRPSample();
    f.Show();
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(f.isModalShowing());
    f.Hide();
    EXPECT_FALSE(f.isVisible());
}

TEST(Form, QueryUnloadCancelKeepsTheWindowOpen)
{
    KRPSample &f = Forms::KRPSample();
    f.Show();
    f.text5->setText("kept");
    f.cancelQuery = 1;
    f.close(); // as the user closing the window
    EXPECT_EQ(f.lastMode, ui::vbFormControlMenu);
    EXPECT_TRUE(f.isLoaded());
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.text5->text(), "kept");
    EXPECT_FALSE(f.events.contains("unload")); // cancelled before the unload hook

    EXPECT_FALSE(f.Unload()); // code is refused the same way
    EXPECT_EQ(f.lastMode, ui::vbFormCode);
    EXPECT_TRUE(f.isLoaded());

    f.cancelQuery = 0;
    f.cancelUnload = 1; // the unload hook may cancel too
    EXPECT_FALSE(f.Unload());
    EXPECT_TRUE(f.isLoaded());

    f.cancelUnload = 0;
    f.close();
    EXPECT_FALSE(f.isLoaded());
    EXPECT_FALSE(f.isVisible());
}

TEST(Form, UnloadAllEndsEveryWindowEvenWhenOneRefuses)
{
    KRPSample &f = Forms::KRPSample();
    ui::form<KRPOther>();
    f.cancelQuery = 1;
    ui::Forms::unloadAll();
    EXPECT_FALSE(f.isLoaded());
    EXPECT_EQ(f.lastMode, ui::vbFormProgramEnd);
    EXPECT_TRUE(f.events.contains("unload")); // it still saved its state
    EXPECT_TRUE(ui::Forms::loaded().empty());
    EXPECT_EQ(ui::Forms::all().size(), 2u); // the objects live on
}

TEST(Form, ActivationMovesBetweenWindows)
{
    KRPSample &a = Forms::KRPSample();
    KRPOther &b = ui::form<KRPOther>();
    a.events.clear();
    a.Show();
    EXPECT_EQ(ui::Screen::ActiveForm(), &a);
    EXPECT_EQ(a.events.count("activate"), 1);
    b.Show();
    ui::Screen::setActiveForm(&b); // harmless when already active
    EXPECT_EQ(ui::Screen::ActiveForm(), &b);
    EXPECT_EQ(a.events.count("deactivate"), 1);
    EXPECT_EQ(b.events, QStringList({"activate"}));
    ui::Screen::setActiveForm(&a);
    EXPECT_EQ(b.events, QStringList({"activate", "deactivate"}));
    EXPECT_EQ(a.events.count("activate"), 2);
    // The active window unloads: the one active before it, still shown, is active again.
    ASSERT_TRUE(a.Unload());
    EXPECT_EQ(ui::Screen::ActiveForm(), &b);
    EXPECT_EQ(b.events, QStringList({"activate", "deactivate", "activate"}));
    // So too when a window shown over it has hidden since; none left: none active.
    a.Show();
    a.Hide();
    EXPECT_EQ(ui::Screen::ActiveForm(), nullptr);
    ASSERT_TRUE(b.Unload());
    EXPECT_EQ(ui::Screen::ActiveForm(), nullptr);
    // The program's end activates nothing on the way out.
    b.Show();
    a.Show();
    b.events.clear();
    ui::Forms::unloadAll();
    EXPECT_FALSE(b.events.contains("activate"));
}

TEST(Form, WindowSystemActivationCountsOnlyWhenFollowed)
{
    KRPSample &a = Forms::KRPSample();
    KRPOther &b = ui::form<KRPOther>();
    QEvent activate(QEvent::WindowActivate);
    // A late activation of a window hidden since takes nothing from the one shown.
    ui::Forms::setFollowSystemActivation(true);
    a.Show();
    QApplication::sendEvent(&b, &activate);
    EXPECT_EQ(ui::Screen::ActiveForm(), &a);
    EXPECT_TRUE(b.events.isEmpty());
    ui::Forms::setFollowSystemActivation(false);

    b.Show();
    ui::Screen::setActiveForm(&a);
    b.events.clear();
    a.events.clear();
    QApplication::sendEvent(&b, &activate);
    EXPECT_EQ(ui::Screen::ActiveForm(), &a); // tests: off
    ui::Forms::setFollowSystemActivation(true);
    QApplication::sendEvent(&b, &activate);
    EXPECT_EQ(ui::Screen::ActiveForm(), &b);
    EXPECT_EQ(b.events, QStringList({"activate"}));
    EXPECT_EQ(a.events.count("deactivate"), 1);

    // The active window hides: the one active before it, still shown, takes the activation.
    a.events.clear();
    b.Hide();
    EXPECT_EQ(ui::Screen::ActiveForm(), &a);
    EXPECT_EQ(a.events, QStringList({"activate"}));
}

TEST(Form, GeometryInTwipsAndWindowState)
{
    ui::setTwipsPerPixelForTests(15, 15);
    KRPSample &f = Forms::KRPSample();
    f.Show();
    f.events.clear();
    f.Move(1500, 3000, 6000, 4500);
    EXPECT_EQ(f.Left(), 1500);
    EXPECT_EQ(f.Top(), 3000);
    EXPECT_EQ(f.Width(), 6000);
    EXPECT_EQ(f.Height(), 4500);
    EXPECT_EQ(f.width(), 6000 / 15 - (f.frameGeometry().width() - f.width()));
    EXPECT_TRUE(f.events.contains("resize"));
    f.setWidth(3000);
    EXPECT_EQ(f.Width(), 3000);
    EXPECT_EQ(f.Left(), 1500);
    for (int state : {ui::vbMaximized, ui::vbMinimized, ui::vbNormal}) {
        f.setVbWindowState(state);
        EXPECT_EQ(f.WindowState(), state);
    }
    ui::setTwipsPerPixelForTests(0, 0);
}

TEST(Form, TimerHandlerMayUnloadItsWindow)
{
    for (bool manual : {true, false}) {
        SCOPED_TRACE(manual);
        ui::VbTimer::setManualTime(manual);
        KRPSample &f = Forms::KRPSample();
        f.ticks = 0;
        f.Timer1->Timer = [&f] {
            ++f.ticks;
            f.Unload(); // deletes the very timer that is ticking
        };
        f.Timer1->setInterval(5);
        if (manual)
            testsupport::advanceTimers(100);
        else
            EXPECT_TRUE(QTest::qWaitFor([&] { return !f.isLoaded(); }, 5000));
        EXPECT_FALSE(f.isLoaded());
        EXPECT_EQ(f.ticks, 1);
    }
}

TEST(Form, ProgramEndingWithLoadedWindowsEndsCleanly)
{
    // Ended by returning from main, and from the event loop by endProgram,
    // which runs no window's closing steps.
    for (const char *how : {"", "end-program"}) {
        SCOPED_TRACE(how);
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(EXITCHECK_PROGRAM, *how ? QStringList{how} : QStringList{});
        ASSERT_TRUE(p.waitForFinished(60000));
        const QString output = QString::fromLocal8Bit(p.readAll());
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 0) << output.toStdString();
        EXPECT_FALSE(output.contains("unload hook ran")) << output.toStdString();
    }
}

TEST(Form, DoEventsRunsQueuedWork)
{
    bool ran = false;
    QMetaObject::invokeMethod(
        qApp, [&] { ran = true; }, Qt::QueuedConnection);
    ui::DoEvents();
    EXPECT_TRUE(ran);
}

#include "FormTest.moc"

TEST(Form, ClosedWhileBusyCancelsAndKeepsControlsUntilTheHandlerReturns)
{
    KRPSample &f = Forms::KRPSample();
    f.Show();
    int cancels = 0;
    QPointer<QLineEdit> box = f.text5;
    {
        ui::Form::BusyScope outer(f, [&] { ++cancels; });
        {
            ui::Form::BusyScope inner(f, [&] { cancels += 10; });
            EXPECT_EQ(ui::Forms::busyForm(), &f);
            f.events.clear();
            f.close(); // the user closes the window inside the running handler
            EXPECT_EQ(f.events, QStringList({"query", "unload"}));
            EXPECT_EQ(cancels, 11); // every running scope hears of it
            EXPECT_FALSE(f.isVisible());
            EXPECT_TRUE(f.isUnloadPending());
            EXPECT_EQ(ui::Forms::busyForm(), nullptr); // closing: no longer the running window
            EXPECT_TRUE(f.Unload()); // a second unload (the handler's own) does nothing more
            f.Show();                // nor does showing it again
            EXPECT_FALSE(f.isVisible());
        }
        ASSERT_TRUE(box); // the outer handler still reads its controls
        EXPECT_EQ(box->text(), "design");
    }
    EXPECT_FALSE(box);
    EXPECT_FALSE(f.isLoaded());
    EXPECT_FALSE(f.isUnloadPending());
    EXPECT_EQ(f.events.count("unload"), 1);

    // A busy window whose close is refused stays as it was.
    f.Show();
    f.cancelQuery = 1;
    {
        ui::Form::BusyScope scope(f, [&] { ++cancels; });
        f.close();
    }
    EXPECT_TRUE(f.isLoaded());
    EXPECT_EQ(cancels, 11);
    f.cancelQuery = 0;
}

// Ending the program skips every window's closing steps (they might talk to an
// instrument), hides the windows at once, and deletes them once the busy
// handler that was running has returned.
TEST(Form, ProgramEndDeletesWindowsWithoutTheirClosingSteps)
{
    KRPSample &f = Forms::KRPSample();
    f.Show();
    ui::form<KRPOther>().Show();
    const QPointer<ui::Form> sample(&f), other(&ui::form<KRPOther>());
    f.events.clear();
    {
        ui::Form::BusyScope job(f, [] {});
        ui::Forms::endProgram();
        EXPECT_TRUE(ui::Forms::programEnding());
        EXPECT_FALSE(sample->isVisible());
        EXPECT_FALSE(other->isVisible());
        EXPECT_TRUE(f.Unload()); // closing now runs no hook
        f.Show();                // and nothing shows again
        EXPECT_FALSE(f.isVisible());
        QTest::qWait(30); // the job's handler still runs: its window stays
        EXPECT_TRUE(sample);
        EXPECT_TRUE(f.text5);
    }
    EXPECT_TRUE(f.events.isEmpty()) << f.events.join(",").toStdString();
    QTRY_VERIFY_WITH_TIMEOUT(!sample && !other, 2000);
    EXPECT_FALSE(ui::Forms::programEnding());

    // The event loops of whoever goes on (a test, say) still run.
    QEventLoop loop;
    bool ran = false;
    QTimer::singleShot(0, [&] {
        ran = true;
        loop.quit();
    });
    loop.exec();
    EXPECT_TRUE(ran);
}

namespace {

TEST(ScreenFit, AWindowMovesJustEnoughToLieInsideTheArea)
{
    const QRect desktop(0, 0, 1600, 1000), belowPanel(0, 40, 1600, 960);
    struct Case {
        const char *what;
        QRect area, frame;
        QPoint expected;
    };
    const Case cases[] = {
        {"inside: kept", desktop, {100, 100, 400, 300}, {100, 100}},
        {"touching the corner: kept", desktop, {1200, 700, 400, 300}, {1200, 700}},
        {"below the bottom: up by the overhang", desktop, {2, 349, 433, 666}, {2, 334}},
        {"starting below the screen", desktop, {2, 923, 300, 120}, {2, 880}},
        {"right of the edge: left by the overhang", desktop, {1400, 10, 433, 200}, {1167, 10}},
        {"above and left of the area", belowPanel, {-50, 0, 300, 200}, {0, 40}},
        {"too tall to start where it does", desktop, {0, 40, 975, 975}, {0, 25}},
        {"larger than the area: its top left corner", belowPanel, {300, 300, 1700, 1100}, {0, 40}},
        {"on a second screen's area",
         QRect(1600, 0, 1280, 1024),
         {2700, 900, 400, 300},
         {2480, 724}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ui::placeInside(c.frame, c.area), c.expected) << c.what;
}

// The offscreen desktop of the test main is 1600 x 1000 pixels.
TEST(Form, AWindowPlacedOrShownPartlyOffTheScreenMovesInside)
{
    ui::setTwipsPerPixelForTests(15, 15);
    ui::Form::setFrameMarginsForTests(QMargins(4, 30, 4, 4));
    const QRect area = ui::availableAreaFor(QRect(0, 0, 1, 1));
    ASSERT_EQ(area, QRect(0, 0, 1600, 1000));
    KRPSample &f = Forms::KRPSample();
    // Placed by code while hidden, then shown: 433 x 666 at (2, 349).
    f.Move(2 * 15, 349 * 15, 433 * 15, 666 * 15);
    f.Show();
    EXPECT_EQ(f.frameRect().topLeft(), QPoint(2, 334));
    EXPECT_EQ(f.Width(), 433 * 15);
    EXPECT_EQ(f.Height(), 666 * 15);
    // A place inside is kept as it is given.
    f.Move(300 * 15, 200 * 15);
    EXPECT_EQ(f.Left(), 300 * 15);
    EXPECT_EQ(f.Top(), 200 * 15);
    // Moved past the right edge while shown.
    f.setLeft(1500 * 15);
    EXPECT_EQ(f.Left(), (1600 - 433) * 15);
    EXPECT_EQ(f.Top(), 200 * 15);
    ui::Form::setFrameMarginsForTests(std::nullopt);
    ui::setTwipsPerPixelForTests(0, 0);
}

// A window manager may frame a shown window without moving or resizing its
// inner area, so without a geometry event: the window's place is its frame's
// as the window system reports it now, by the same frame its size uses.
TEST(Form, AWindowFramedWithoutMovingReportsItsFramesPlace)
{
    ui::setTwipsPerPixelForTests(15, 15);
    KRPSample &f = Forms::KRPSample();
    f.Move(300 * 15, 200 * 15, 400 * 15, 300 * 15);
    f.Show();
    const QMargins frame(1, 20, 1, 5);
    ui::Form::setFrameMarginsForTests(frame); // framed where it stands
    const QRect inner = f.geometry();
    EXPECT_EQ(f.Left(), (inner.x() - frame.left()) * 15);
    EXPECT_EQ(f.Top(), (inner.y() - frame.top()) * 15);
    EXPECT_EQ(f.Width(), 400 * 15);
    EXPECT_EQ(f.Height(), 300 * 15);
    // Placed again: the frame goes where it is put.
    f.Move(100 * 15, 150 * 15);
    EXPECT_EQ(f.frameRect().topLeft(), QPoint(100, 150));
    EXPECT_EQ(f.geometry().topLeft(), QPoint(101, 170));
    ui::Form::setFrameMarginsForTests(std::nullopt);
    ui::setTwipsPerPixelForTests(0, 0);
}

// The window look every program installs (the test main does too).
TEST(Form, ATextBoxFilledByTheProgramShowsItsStart)
{
    KRPSample &f = Forms::KRPSample();
    f.text5->resize(60, 20);
    f.Show();
    const QString text = QStringLiteral("0.7324 in/s @ 40.0 Hz, a text longer than the box");
    f.text5->setText(text);
    EXPECT_EQ(f.text5->cursorPosition(), 0);
    f.text5->setText(text); // the same text again
    EXPECT_EQ(f.text5->cursorPosition(), 0);
    // Typing goes on where the user puts the cursor.
    f.text5->setFocus();
    QTest::keyClick(f.text5, Qt::Key_End);
    QTest::keyClicks(f.text5, "!");
    EXPECT_EQ(f.text5->text(), text + QLatin1Char('!'));
    EXPECT_EQ(f.text5->cursorPosition(), text.size() + 1);
    // A box made after the window was shown follows the same rule.
    auto *late = ui::makeControl<QLineEdit>(&f, QStringLiteral("late"));
    late->show();
    late->setText(text);
    EXPECT_EQ(late->cursorPosition(), 0);
}

} // namespace
