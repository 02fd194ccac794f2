// The start-up window: the start sequence on an empty root, the second copy,
// the countdown in virtual time, the pointer-move close, the hand-over to
// the main window of the configured model with the stored geometry, and a
// database that stops start-up.

#include "tests/quillon/startup/StartupFixture.h"

#include "quillon/browse/KRPPresentVX200.h"
#include "quillon/browse/KRPPresentVX300.h"
#include "quillon/startup/KRPSLang.h"
#include "quillon/startup/KRPSplash.h"
#include "quillon/startup/StartupValues.h"
#include "quillon/startup/WindowPlacement.h"

#include "platform/app/SingleInstance.h"
#include "platform/ui/Twips.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TestBytes.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

using namespace startuptest;

namespace {

// Runs the start-up form in-process, with virtual timers and prepared answers in place of a user.
// A test first lays out the disk, the configuration row and the stored settings, then obtains the
// form, whose loading already settles startState(). Countdown, pointer move or Unload() then leads
// to the hand-over, which is seen through the form registry and the two static hooks counted by
// the fixture. Answers to modal windows have to be queued before the call that opens them, because
// that call does not return until they are answered.
QString readAll(const QString &path)
{
    return QString::fromUtf8(testbytes::fileBytes(path));
}

using testbytes::writeBytes;

// Answers the language question, once it is up, with the given option.
void answerLanguage(const char *option, std::function<void()> whileOpen = {})
{
    // A zero timer fires from the event loop of the modal question itself, so this must be called
    // before start(). The ASSERTs inside return from the lambda, not from the test.
    QTimer::singleShot(0, [option, whileOpen] {
        KRPSLang *chooser = ui::formIfLoaded<KRPSLang>();
        ASSERT_NE(chooser, nullptr);
        ASSERT_TRUE(chooser->isModalShowing());
        // Runs while the question is still modal, so a test can let time pass before the answer is
        // given.
        if (whileOpen)
            whileOpen();
        testsupport::findChild<QRadioButton>(chooser, QString::fromUtf8(option))->click();
        chooser->Command1->click();
    });
}

// Adds a fixed screen scale and counters for the two ways the start-up window can end. The hooks
// are static and capture this fixture, so they are set for one test and cleared after it.
class KRPSplashTest : public StartupTest {
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        // A skip raised in the base SetUp would return from that function alone, so the derived
        // part has to ask for it.
        if (IsSkipped())
            return;
        // With 15 twips to the pixel on both axes the geometry tests can expect exact numbers
        // whatever the display is.
        ui::setTwipsPerPixelForTests(15, 15);
        KRPSplash::onProgramEnd = [this] { ++programEnds; };
        KRPSplash::onHandedOver = [this] { ++handOvers; };
    }
    void TearDown() override
    {
        // The lambdas point into this fixture object, which gtest destroys after the test. A hook
        // left in place would count into freed memory.
        KRPSplash::onProgramEnd = nullptr;
        KRPSplash::onHandedOver = nullptr;
        ui::setTwipsPerPixelForTests(0, 0);
    }

    // Loads and shows the start-up window, as the program's start does.
    KRPSplash &start()
    {
        KRPSplash &s = Forms::KRPSplash();
        // Loading alone can end in SecondCopy or Failed. Such a form is returned unshown so that
        // the test can look at its state.
        if (s.startState() == KRPSplash::StartState::Ready)
            s.Show();
        return s;
    }

    int programEnds = 0;
    int handOvers = 0;
};

TEST_F(KRPSplashTest, FirstStartOnAnEmptyRoot)
{
    // Two leftovers of an earlier run with different fates: VANTADL.LOG has to disappear, while
    // VANTADLL.LOG has to be begun again.
    ASSERT_TRUE(writeBytes(workFile("VANTADL.LOG"), "1,old download\n"));
    ASSERT_TRUE(writeBytes(workFile("VANTADLL.LOG"), "library log of the last run\n"));
    answerLanguage("KRPEnglish");
    KRPSplash &s = start();

    ASSERT_EQ(s.startState(), KRPSplash::StartState::Ready);
    EXPECT_TRUE(QFileInfo(platform::fs::Paths::workFolder()).isDir());
    EXPECT_TRUE(QFile::exists(startup::configDatabasePath()));
    // The standards database beside it, with the shipped standards.
    const QString standards =
        QFileInfo(startup::configDatabasePath()).dir().filePath("KRPBOMI.mdb");
    ASSERT_TRUE(QFile::exists(standards));
    {
        // The inner block closes this connection before the later checks run.
        platform::db::Database db;
        ASSERT_TRUE(db.open(standards, false));
        EXPECT_EQ(
            db.scalar("SELECT COUNT(*) FROM BOMTITLES WHERE BOMSTAND = 'USBM RI 8507'").toInt(), 1);
    }
    // The answer has to reach both the cache in memory and the stored row.
    EXPECT_EQ(common::Settings_Cache.DLang, "English");
    EXPECT_EQ(scalar(QStringLiteral("SELECT DLang FROM Configuration")).toString(), "English");
    EXPECT_FALSE(QFile::exists(workFile("VANTADL.LOG")));

    // The library log starts afresh: its opening line only.
    const QString log = readAll(workFile("VANTADLL.LOG"));
    EXPECT_TRUE(log.contains("Debug File Open: ")) << log.toStdString();
    EXPECT_FALSE(log.contains("last run"));
    EXPECT_FALSE(log.contains("Closed"));

    EXPECT_EQ(s.Label2->text(), "v. 1.0.0");
    EXPECT_EQ(s.Frame1->title(), "Licensed by:");
    EXPECT_EQ(s.Frame2->title(), "Important!");
    EXPECT_GT(startup::Work_Area_Width, 0);
    EXPECT_TRUE(s.isVisible());

    // The work folder and what the start put into it are the user's alone.
    const auto mode = [](const QString &path) {
        // Qt keeps owner, user, group and other rights in one hex digit each, so the mask 0x7777
        // keeps all twelve flags.
        return int(QFileInfo(path).permissions() & 0x7777);
    };
    // Qt reports the current user's rights beside the owner's, so both sets are expected: 0x6600
    // for a file and 0x7700 for the folder. A single group or other bit would break the equality.
    const int ownerRW = int(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                            QFileDevice::ReadUser | QFileDevice::WriteUser);
    EXPECT_EQ(mode(platform::fs::Paths::workFolder()),
              ownerRW | int(QFileDevice::ExeOwner | QFileDevice::ExeUser));
    EXPECT_EQ(mode(workFile("VANTADLL.LOG")), ownerRW);
    EXPECT_EQ(mode(workFile("Quillon.lock")), ownerRW);
}

TEST_F(KRPSplashTest, SecondCopyEndsAtOnceWithoutAFileOrMessage)
{
    // The lock file lies in the work folder, so the folder has to exist before the test can play
    // the first copy.
    QDir().mkpath(platform::fs::Paths::workFolder());
    platform::app::SingleInstance first(QStringLiteral("Quillon"));
    ASSERT_TRUE(first.tryLock());
    KRPSplash &s = Forms::KRPSplash();
    EXPECT_EQ(s.startState(), KRPSplash::StartState::SecondCopy);
    // The lock is held by this same test process, which is why the running copy's number is our
    // own.
    EXPECT_EQ(s.failure(),
              QStringLiteral("Another copy of Quillon runs (process %1), this start ends")
                  .arg(QCoreApplication::applicationPid()));
    // The refusal comes before the database and the library log are touched, so neither file may
    // have appeared.
    EXPECT_FALSE(QFile::exists(startup::configDatabasePath()));
    EXPECT_FALSE(QFile::exists(workFile("VANTADLL.LOG")));
    EXPECT_TRUE(testsupport::messages().empty());
    EXPECT_FALSE(s.isVisible());
}

TEST_F(KRPSplashTest, ALockThatCannotBeTakenStopsWithAMessage)
{
    // A file where the work folder should be: no lock can be made in it.
    QDir().mkpath(platform::fs::Paths::root());
    ASSERT_TRUE(writeBytes(platform::fs::Paths::workFolder(), QByteArray("not a folder")));
    // The message comes up while the form loads, so its answer has to be ready before the form is
    // first asked for.
    testsupport::answerButton(platform::dialogs::vbOK);
    KRPSplash &s = Forms::KRPSplash();
    EXPECT_EQ(s.startState(), KRPSplash::StartState::Failed);
    ASSERT_EQ(testsupport::messages().size(), 1u);
    EXPECT_EQ(testsupport::messages().front().title, "Fatal Error!");
    EXPECT_TRUE(testsupport::messages().front().text.contains(platform::fs::Paths::workFolder()));
}

TEST_F(KRPSplashTest, ChoosingALanguageStoresItButTextsFollowTheLocale)
{
    answerLanguage("KRPGerman");
    KRPSplash &s = start();
    ASSERT_EQ(s.startState(), KRPSplash::StartState::Ready);
    EXPECT_EQ(common::Settings_Cache.DLang, "German");
    EXPECT_EQ(scalar(QStringLiteral("SELECT DLang FROM Configuration")).toString(), "German");
    // The fixture set the text table to English, and storing German as the choice does not switch
    // that table.
    EXPECT_EQ(s.Frame2->title(), "Important!");
}

TEST_F(KRPSplashTest, CountdownHandsOverOnTheFiftyFirstTick)
{
    configured("VX300");
    KRPSplash &s = start();
    ASSERT_EQ(s.startState(), KRPSplash::StartState::Ready);
    // One tick takes 100 ms and lowers the bar by 4: 196 after the first, 0 after the fiftieth
    // (196 - 49 * 4).
    testsupport::advanceTimers(100);
    EXPECT_EQ(s.ProgressBar1->value(), 196);
    testsupport::advanceTimers(4900); // 50 ticks
    EXPECT_EQ(startup::Splash_Count, 100);
    EXPECT_EQ(s.ProgressBar1->value(), 0);
    // The boundary: at tick 50 the count is full, yet the window stays for one more tick. That
    // makes 5100 ms in all, the time other tests advance to get past the countdown.
    EXPECT_TRUE(s.isLoaded());
    EXPECT_EQ(ui::formIfLoaded<KRPPresentVX300>(), nullptr);
    testsupport::advanceTimers(100); // the 51st
    EXPECT_FALSE(s.isLoaded());
    EXPECT_EQ(s.startState(), KRPSplash::StartState::HandedOver);
    ASSERT_NE(ui::formIfLoaded<KRPPresentVX300>(), nullptr);
    EXPECT_TRUE(ui::formIfLoaded<KRPPresentVX300>()->isVisible());
    // A hand-over and a program end exclude one another here: one hook fired once, the other not
    // at all.
    EXPECT_EQ(handOvers, 1);
    EXPECT_EQ(programEnds, 0);
}

TEST_F(KRPSplashTest, HandOverWaitsForAnOpenLanguageQuestion)
{
    answerLanguage("KRPEnglish", [] {
        // 8000 ms is 80 ticks, well past the 51 a hand-over needs, and the count must hold at 100
        // meanwhile.
        testsupport::advanceTimers(8000); // the countdown runs out while the question is open
        EXPECT_EQ(startup::Splash_Count, 100);
        EXPECT_EQ(ui::formIfLoaded<KRPPresentVX300>(), nullptr);
        // start() has not returned yet, so the form is looked up in the registry.
        EXPECT_TRUE(ui::formIfLoaded<KRPSplash>()->isLoaded());
    });
    KRPSplash &s = start();
    ASSERT_EQ(s.startState(), KRPSplash::StartState::Ready);
    EXPECT_EQ(ui::formIfLoaded<KRPPresentVX300>(), nullptr);
    // One tick after the answer is enough, as the count was already full.
    testsupport::advanceTimers(100);
    EXPECT_EQ(s.startState(), KRPSplash::StartState::HandedOver);
    EXPECT_NE(ui::formIfLoaded<KRPPresentVX300>(), nullptr);
}

TEST_F(KRPSplashTest, PointerOverTheWindowClosesItAtOnce)
{
    configured("VX300");
    KRPSplash &s = start();
    ASSERT_EQ(s.startState(), KRPSplash::StartState::Ready);

    // Over a control: nothing.
    const QPoint overBar = s.ProgressBar1->geometry().center();
    // The event goes to the window itself with a position over the bar, so the window has to judge
    // by the position whether a control lies there.
    QMouseEvent onBar(QEvent::MouseMove, overBar, s.mapToGlobal(overBar), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&s, &onBar);
    EXPECT_TRUE(s.isLoaded());

    const QPoint corner(1, 1);
    // Makes sure the corner is bare. A control there would turn the next check into a repeat of
    // the one above.
    ASSERT_EQ(s.childAt(corner), nullptr);
    QMouseEvent move(QEvent::MouseMove, corner, s.mapToGlobal(corner), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&s, &move);
    EXPECT_FALSE(s.isLoaded());
    ASSERT_NE(ui::formIfLoaded<KRPPresentVX300>(), nullptr);
    EXPECT_TRUE(ui::formIfLoaded<KRPPresentVX300>()->isVisible());
}

TEST_F(KRPSplashTest, HandOverByModel)
{
    configured("VX200");
    // Unloading hands over directly, without the countdown.
    start().Unload();
    ASSERT_NE(ui::formIfLoaded<KRPPresentVX200>(), nullptr);
    EXPECT_TRUE(ui::formIfLoaded<KRPPresentVX200>()->isVisible());
    EXPECT_EQ(ui::formIfLoaded<KRPPresentVX300>(), nullptr);
    ui::Forms::destroyAll();

    // A model without a main window (unknown text or no value) opens none:
    // a message names the file and the value, and the program ends.
    const struct {
        const char *sqlValue, *shown;
    } unknown[] = {{"'VX120'", "VXType is \"VX120\""}, {"NULL", "VXType holds no value"}};
    for (const auto &c : unknown) {
        sql(QStringLiteral("UPDATE Configuration SET VXType = %1")
                .arg(QString::fromUtf8(c.sqlValue)));
        testsupport::answerButton(platform::dialogs::vbOK);
        KRPSplash &s = start();
        testsupport::advanceTimers(5100);
        EXPECT_FALSE(s.isLoaded());
        EXPECT_EQ(programEnds, 1);
        ASSERT_EQ(testsupport::messages().size(), 1u);
        const platform::dialogs::DialogRecord &m = testsupport::messages().front();
        EXPECT_EQ(m.title, "Fatal Error!");
        EXPECT_TRUE(m.text.contains(startup::configDatabasePath())) << m.text.toStdString();
        EXPECT_TRUE(m.text.contains(QString::fromUtf8(c.shown))) << m.text.toStdString();
        EXPECT_EQ(ui::formIfLoaded<KRPPresentVX200>(), nullptr);
        EXPECT_EQ(ui::formIfLoaded<KRPPresentVX300>(), nullptr);
        // The next round needs a newly loaded start-up form, an empty message list and a zero
        // counter, since it expects exactly one of each again.
        ui::Forms::destroyAll();
        testsupport::clearMessages();
        programEnds = 0;
    }
}

TEST_F(KRPSplashTest, StoredGeometryIsRestoredForEachWindowState)
{
    // The texts are the stored settings, and a null one leaves its key unwritten. An expected
    // value of -1 means that the size and position are not compared.
    struct Case {
        const char *state, *height, *width, *top, *left;
        int expectState, expectHeight, expectWidth, expectTop, expectLeft;
    };
    // Defaults are taken field by field: "tall" gives height 6800 and an empty top gives 0, while
    // width 12000 and left 450 from the same case are kept. A state of "x" counts as normal.
    const Case cases[] = {
        {"0", "8010", "12000", "300", "450", ui::vbNormal, 8010, 12000, 300, 450},
        {nullptr, nullptr, nullptr, nullptr, nullptr, ui::vbNormal, 6800, 11900, 0, 0},
        {"0", "tall", "12000", "", "450", ui::vbNormal, 6800, 12000, 0, 450},
        {"2", "3000", "3000", "900", "900", ui::vbMaximized, -1, -1, -1, -1},
        {"1", "3000", "3000", "900", "900", ui::vbMinimized, -1, -1, -1, -1},
        // A width below the browser's minimum comes back at the minimum.
        {"x", "7500", "9000", "150", "150", ui::vbNormal, 7500, 11900, 150, 150},
    };
    configured("VX300");
    for (const Case &c : cases) {
        // Clears the whole section first, or keys of the case before would fill in for the null
        // ones.
        platform::settings::DeleteSetting(QStringLiteral("Quillon"), QStringLiteral("Startup"));
        const std::pair<const char *, const char *> keys[] = {{"WindowState", c.state},
                                                              {"WindowHeight", c.height},
                                                              {"WindowWidth", c.width},
                                                              {"WindowTop", c.top},
                                                              {"WindowLeft", c.left}};
        for (const auto &[key, value] : keys)
            if (value)
                saveSetting(key, QString::fromUtf8(value));
        start().Unload();
        KRPPresentVX300 *b = ui::formIfLoaded<KRPPresentVX300>();
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->WindowState(), c.expectState) << c.state;
        // Twips land on whole pixels (15 twips each here).
        const auto onPixels = [](int twips) { return ui::toTwipsY(ui::toPixelsY(twips)); };
        if (c.expectHeight >= 0) {
            EXPECT_EQ(b->Height(), onPixels(c.expectHeight)) << (c.height ? c.height : "none");
            EXPECT_EQ(b->Width(), onPixels(c.expectWidth));
            EXPECT_EQ(b->Top(), onPixels(c.expectTop));
            EXPECT_EQ(b->Left(), onPixels(c.expectLeft));
        }
        ui::Forms::destroyAll();
    }
}

// The stored size is the outer one: start-close cycles leave the stored
// geometry as it was, whether the window system frames the window before it
// shows or only some time after.
TEST_F(KRPSplashTest, StartCloseCyclesKeepTheStoredGeometry)
{
    // Restores the margins from a destructor, so that a failed ASSERT, which returns early, does
    // not leave them set for later tests.
    struct FrameGuard {
        ~FrameGuard() { ui::Form::setFrameMarginsForTests(std::nullopt); }
    } guard;
    const QMargins frame(1, 24, 1, 1); // pixels, 15 twips each
    configured("VX300");
    for (const bool framedLater : {true, false}) {
        SCOPED_TRACE(framedLater ? "framed after showing" : "framed before showing");
        startup::WindowPlacement stored;
        stored.width = 15000;
        stored.height = 10500;
        stored.top = 900;
        stored.left = 1200;
        ASSERT_TRUE(startup::saveWindowPlacement(stored));
        // Each cycle starts from what the one before stored, so an error of one frame's size would
        // add up and show.
        for (int cycle = 1; cycle <= 3; ++cycle) {
            SCOPED_TRACE(cycle);
            // For the late case the margins are taken away before every start and come back after
            // the window has shown.
            ui::Form::setFrameMarginsForTests(framedLater ? std::nullopt
                                                          : std::optional<QMargins>(frame));
            start().Unload();
            KRPPresentVX300 *b = ui::formIfLoaded<KRPPresentVX300>();
            ASSERT_NE(b, nullptr);
            ui::Form::setFrameMarginsForTests(frame);
            // The inside is the outer size less the frame: 15000 - 30 = 14970 wide for 2 pixels,
            // and 10500 - 375 = 10125 high for 25.
            EXPECT_EQ(b->ScaleWidth(), stored.width - 2 * 15);
            EXPECT_EQ(b->ScaleHeight(), stored.height - 25 * 15);
            b->close(); // the user closes the window
            const startup::WindowPlacement p = startup::readWindowPlacement();
            EXPECT_EQ(p.state, ui::vbNormal);
            EXPECT_EQ(p.width, stored.width);
            EXPECT_EQ(p.height, stored.height);
            EXPECT_EQ(p.top, stored.top);
            EXPECT_EQ(p.left, stored.left);
            ui::Forms::destroyAll();
        }
    }
}

TEST_F(KRPSplashTest, UnreadableDatabaseStopsWithAMessageNamingTheFile)
{
    // The file exists and can be read, but its 4096 letters are no database.
    ASSERT_TRUE(writeBytes(startup::configDatabasePath(), QByteArray(4096, 'x')));
    testsupport::answerButton(platform::dialogs::vbOK);
    KRPSplash &s = Forms::KRPSplash();
    EXPECT_EQ(s.startState(), KRPSplash::StartState::Failed);
    ASSERT_EQ(testsupport::messages().size(), 1u);
    const platform::dialogs::DialogRecord &m = testsupport::messages().front();
    EXPECT_EQ(m.title, "Fatal Error!");
    EXPECT_TRUE(m.text.contains(startup::configDatabasePath())) << m.text.toStdString();
    EXPECT_EQ(platform::dialogs::iconOf(m.style), platform::dialogs::vbCritical);
    // Nothing opens afterwards.
    testsupport::advanceTimers(6000);
    EXPECT_EQ(ui::formIfLoaded<KRPPresentVX300>(), nullptr);
    EXPECT_EQ(handOvers, 0);
}

} // namespace
