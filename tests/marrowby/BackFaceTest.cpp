// The service's window BackFace under the offscreen platform: every control after the
// start-up in a sandbox without databases, what the sweep's logic shows through it
// (the status line, the hidden PDF path, the progress bar, the sweep controls and the
// countdown), the start-up with its settings and files, and what a real sweep whose
// alarms the mail server did not take leaves on it.
#include "marrowby/ui/BackFace.h"
#include "marrowby/Alarms.h"
#include "marrowby/Countdown.h"
#include "marrowby/Globals.h"
#include "marrowby/MWFunctions.h"
#include "marrowby/ServiceLog.h"
#include "marrowby/ServiceView.h"
#include "marrowby/Startup.h"
#include "marrowby/StartupSettings.h"
#include "marrowby/StoredLogon.h"
#include "marrowby/ui/frmEmail.h"

#include "chart/StandardsDb.h"
#include "common/calldb/CallDb.h"
#include "platform/db/Database.h"
#include "platform/fs/Paths.h"
#include "platform/settings/Settings.h"
#include "platform/ui/FolderLists.h"
#include "platform/ui/VbColor.h"
#include "platform/ui/VbTimer.h"
#include "texts/Texts.h"

#include "BackFaceStartUp.h"
#include "CallDatabase.h"
#include "marrowby/WebPublishing.h"
#include "support/DialogCheck.h"
#include "support/SmtpTestServer.h"
#include "support/TextFit.h"
#include "tests/marrowby/SweepFixture.h"

#include <QDir>
#include <QFile>

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

// Starts the window without writing settings, files or databases first, so its tests see the
// defaults and the failure texts. BackFaceStartUp is the counterpart that fills the sandbox and
// moves virtual time.
class BackFaceWindow : public ::testing::Test {
protected:
    // Forms hands out the loaded window again, so one left open would carry its state into the
    // next test instead of starting up anew.
    void TearDown() override { ui::Forms::unloadAll(); }

    // Loads the window through its accessor and waits until it is on the display, because
    // isVisible() and paint events mean nothing before that. The check is an EXPECT, as ASSERT
    // cannot be used in a function that returns a value.
    BackFace &shown()
    {
        BackFace &w = Forms::BackFace();
        w.Show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
        return w;
    }
};

// The first cast that fits wins, so a StatusLine answers with its own text() before QLabel is
// tried. A widget of another class, or null, gives "<no text>" and not an empty string, which
// would match the controls expected to be empty.
QString textOf(const QWidget *w)
{
    if (auto *b = qobject_cast<const QPushButton *>(w))
        return b->text();
    if (auto *s = qobject_cast<const ui::StatusLine *>(w))
        return s->text();
    if (auto *l = qobject_cast<const QLabel *>(w))
        return l->text();
    if (auto *e = qobject_cast<const QLineEdit *>(w))
        return e->text();
    return QStringLiteral("<no text>");
}

// Keeps the order of the box, so comparing with a literal list checks the sequence of the periods
// as well as their presence.
QStringList listOf(const QComboBox *box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

TEST_F(BackFaceWindow, EveryControlAfterAStartUpWithoutDatabases)
{
    BackFace &w = shown();
    EXPECT_EQ(w.Caption(), QStringLiteral("Marrowby"));
    // Built from the sandbox's program folder, since that path is not fixed. The text has to name
    // the database that could not be read.
    const QString configFailure = QStringLiteral("Main program settings not read: ") +
                                  platform::fs::Paths::programFolder() +
                                  QStringLiteral("/KRPCONFIG.mdb is missing or is not a database.");

    // One row per control: the text and the visibility expected once the window is exposed. The
    // name is there for the failure messages, as a pointer would not say which row failed.
    const struct {
        QWidget *control;
        const char *name;
        QString text;
        bool visible;
    } controls[] = {
        {w.cmdRunServe, "cmdRunServe", QStringLiteral("Run File Sweep"), true},
        {w.Label1[0], "Label1(0)", QStringLiteral("Hours"), true},
        {w.Label1[1], "Label1(1)", QStringLiteral("Minutes"), true},
        {w.txtStatus, "txtStatus", configFailure, true},
        {w.Label2, "Label2", QStringLiteral("v. 1.0.0"), true},
        {w.lblUrgent, "lblUrgent", QStringLiteral("Email Mode"), true},
        {w.Label4, "Label4", QString(), false},
        {w.lblSMSPath, "lblSMSPath", QStringLiteral("SMS"), false},
        {w.lblEmail, "lblEmail", QString(), true},
        {w.cmdEmail, "cmdEmail", QStringLiteral("Setup"), true},
        {w.PDFName, "PDFName", QString(), false},
    };
    for (const auto &c : controls) {
        // Has to stop the test here: textOf copes with null, but isVisible() and isEnabled() in
        // the same row would dereference it.
        ASSERT_NE(c.control, nullptr) << c.name;
        EXPECT_EQ(textOf(c.control), c.text) << c.name;
        EXPECT_EQ(c.control->isVisible(), c.visible) << c.name;
        EXPECT_TRUE(c.control->isEnabled()) << c.name;
    }
    EXPECT_EQ(w.txtStatus->toolTip(), configFailure) << "kept after the first tick";
    // Yellow marks a status that needs attention; the other tests expect green for the Ready line.
    EXPECT_EQ(ui::backColor(w.txtStatus), ui::RGB(255, 255, 0));

    // With no period stored the boxes show 0 hours and 15 minutes. The lists are compared whole,
    // so an added or reordered entry fails here.
    const struct {
        QComboBox *box;
        QStringList list;
        QString stored;
    } periods[] = {
        {w.cmbHours, {"0", "1", "2", "3", "4", "5", "6", "12", "24"}, "0"},
        {w.cmbMinutes, {"5", "10", "15", "30", "45"}, "15"},
    };
    for (const auto &p : periods) {
        EXPECT_EQ(listOf(p.box), p.list) << p.box->objectName().toStdString();
        EXPECT_TRUE(p.box->isEditable()) << "a period may be typed";
        EXPECT_EQ(p.box->currentText(), p.stored) << "the defaults";
    }

    EXPECT_TRUE(w.lblUrgent->font().bold());
    EXPECT_TRUE(w.lblEmail->font().bold());
    EXPECT_EQ(ui::backColor(w.lblUrgent), ui::RGB(0, 255, 0));
    EXPECT_EQ(ui::backColor(w.lblEmail), ui::vbWhite);
    EXPECT_EQ(ui::foreColor(w.Label4), ui::RGB(128, 0, 0));

    ASSERT_NE(w.Timer1, nullptr);
    EXPECT_TRUE(w.Timer1->Enabled());
    // The timer starts at 1 ms rather than a minute, so the first countdown text does not wait a
    // full minute.
    EXPECT_EQ(w.Timer1->Interval(), 1) << "the first tick comes at once";

    ASSERT_NE(w.File1, nullptr);
    EXPECT_FALSE(w.File1->isVisible());
    EXPECT_EQ(w.File1->ListCount(), 0);

    ASSERT_NE(w.ProgressBar1, nullptr);
    EXPECT_TRUE(w.ProgressBar1->isVisible());
    EXPECT_EQ(w.ProgressBar1->minimum(), 0);
    EXPECT_EQ(w.ProgressBar1->maximum(), 100);
    // A QProgressBar that was never given a value reports one below its minimum, here 0 - 1 = -1.
    // A start-up that set 0 would fail this check.
    EXPECT_EQ(w.ProgressBar1->value(), w.ProgressBar1->minimum() - 1)
        << "no value before a sweep sets one";
    ASSERT_NE(w.Picture1, nullptr);
    EXPECT_TRUE(w.Picture1->isVisible());
}

// setPdfName writes to two places, the global PDFName and the box on the window, and the two must
// agree. The box stays hidden, and the Windows path arrives unchanged, backslashes included.
TEST_F(BackFaceWindow, ThePdfPathGoesIntoTheHiddenBox)
{
    BackFace &w = shown();
    const QString path = QStringLiteral("C:\\Sites\\Quarry\\WWW\\E0000042.pdf");
    marrowby::setPdfName(w, path);
    EXPECT_EQ(marrowby::PDFName, path);
    EXPECT_EQ(w.PDFName->text(), path);
    EXPECT_FALSE(w.PDFName->isVisible());
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    // Runs on over the whole test; a caller notes it before an action and compares afterwards.
    int paints = 0;
    // Returning false passes the event on to the widget, so counting does not suppress the
    // painting it counts.
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// The sweep reports its progress while it works, so setProgress must bring the value into 0 to 100
// and paint before it returns.
TEST_F(BackFaceWindow, ProgressIsClampedAndRedrawnAtOnce)
{
    BackFace &w = shown();
    PaintCounter counter;
    w.ProgressBar1->installEventFilter(&counter);
    // 42.6 rounds up to 43 and 50.2 down to 50. QProgressBar ignores a value outside its range, so
    // without the clamp 180 would leave the 43 standing instead of showing 100. The last case
    // follows a plain 50: the value stays the same, and a repaint is still expected.
    const struct {
        float percent;
        int shown;
    } cases[] = {{42.6f, 43}, {180, 100}, {-3, 0}, {100, 100}, {0, 0}, {50, 50}, {50.2f, 50}};
    for (const auto &c : cases) {
        const int before = counter.paints;
        marrowby::setProgress(w, c.percent); // no event loop runs in between
        EXPECT_EQ(w.ProgressBar1->value(), c.shown) << c.percent;
        // Asks for more paints, not for exactly one, because how many a repaint takes is up to the
        // platform.
        EXPECT_GT(counter.paints, before) << "redrawn at once for " << c.percent;
    }
    // The counter is a local and the window lives on until TearDown, so the filter comes off
    // before the counter goes.
    w.ProgressBar1->removeEventFilter(&counter);
}

// Makes the calls through ServiceView, the interface a sweep is given, and reads the result from
// the widgets. This ties each call to the control it must move.
TEST_F(BackFaceWindow, TheSweepsControlsThroughTheServiceView)
{
    BackFace &w = shown();
    marrowby::ServiceView &view = w;
    view.showStatus(QStringLiteral("Sweeping"), marrowby::ServiceColour::Red);
    EXPECT_EQ(w.txtStatus->text(), QStringLiteral("Sweeping"));
    EXPECT_EQ(ui::backColor(w.txtStatus), ui::RGB(255, 0, 0));
    view.showProgressBar(false);
    EXPECT_FALSE(w.ProgressBar1->isVisible());
    view.showProgressBar(true);
    EXPECT_TRUE(w.ProgressBar1->isVisible());
    // The button, both period boxes and the mail set-up are locked together, so none of them can
    // be used while they are disabled for a sweep.
    view.enableSweepControls(false);
    for (QWidget *c :
         std::initializer_list<QWidget *>{w.cmdRunServe, w.cmbHours, w.cmbMinutes, w.cmdEmail})
        EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
    view.enableSweepControls(true);
    EXPECT_TRUE(w.cmdEmail->isEnabled());
    // The countdown is Timer1 itself: disabling the one stops the other.
    view.enableCountdown(false);
    EXPECT_FALSE(w.Timer1->Enabled());
    view.enableCountdown(true);
    EXPECT_TRUE(w.Timer1->Enabled());
    // The outcome of an alarm mail goes to lblEmail as a colour plus a tooltip with the server's
    // answer. The second call must replace both, or a success would keep the old error text.
    view.showAlarmOutcome(false, QStringLiteral("451 try later"));
    EXPECT_EQ(ui::backColor(w.lblEmail), ui::RGB(255, 0, 0));
    EXPECT_EQ(w.lblEmail->toolTip(), QStringLiteral("451 try later"));
    view.showAlarmOutcome(true, QStringLiteral("Email sent Successfully"));
    EXPECT_EQ(ui::backColor(w.lblEmail), ui::RGB(0, 255, 0));
    EXPECT_EQ(w.lblEmail->toolTip(), QStringLiteral("Email sent Successfully"));
}

// A file that is missing or cannot be opened reads as empty text. A check that something is absent
// therefore passes without a file, and needs a positive check beside it.
QString fileText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

TEST_F(BackFaceStartUp, ReadsItsSettingsFilesAndLocations)
{
    using platform::fs::Paths;
    // The stored SMS path is the Windows form C:\SMS\, and this folder at the sandbox root is what
    // it has to lead to. The label turns green below because it is found.
    ASSERT_TRUE(QDir().mkpath(Paths::root() + "/SMS"));
    platform::settings::SaveSetting(calldb::CallerSettingsApp, calldb::CallerSettingsSection,
                                    calldb::SmsPathKey, "C:\\SMS\\");
    storePeriod("1", "30");
    // Three rows but two different folders: C:\A comes twice and counts once, hence "File
    // Locations = 2" after the first tick.
    marrowby::test::writeCallDatabase(marrowby::test::folderRows({"C:\\A", "C:\\B", "C:\\A"}));
    const QString mailLog = Paths::join(Paths::programFolder(), "vantaemail.txt");
    // Creates an empty mail log, so that its absence after the start-up shows it was removed.
    QFile(mailLog).open(QIODevice::WriteOnly);
    QFile old(marrowby::libraryLogPath());
    // The && makes the work folder before the log is opened for writing.
    ASSERT_TRUE(Paths::makeWorkFolder() && old.open(QIODevice::WriteOnly));
    old.write("the last run\n");
    // Closing flushes the old line to disk, where the start-up has to find and discard it.
    old.close();

    BackFace &w = started();
    EXPECT_EQ(marrowby::DNPath, Paths::programFolder());
    EXPECT_EQ(marrowby::Program_Folder, Paths::programFolder());
    EXPECT_FALSE(QFile::exists(mailLog));
    EXPECT_FALSE(fileText(marrowby::libraryLogPath()).contains("the last run"));
    // Also proves that the log exists; the check before it would pass for a missing file.
    EXPECT_TRUE(fileText(marrowby::libraryLogPath()).contains("Debug File Open: "));
    EXPECT_EQ(marrowby::Units, "MM");
    // Exact equality works because started() does not move the virtual clock. The countdown runs
    // from this moment although no sweep has taken place.
    EXPECT_EQ(marrowby::Last_Sweep_Time, clock.now());

    EXPECT_EQ(w.cmbHours->currentText(), "1");
    EXPECT_EQ(w.cmbMinutes->currentText(), "30");
    EXPECT_EQ(w.txtStatus->text(), "Reading Dunmere Database .....") << "until the first tick";
    EXPECT_EQ(ui::backColor(w.txtStatus), ui::RGB(255, 255, 0));
    EXPECT_TRUE(w.txtStatus->toolTip().isEmpty());
    EXPECT_FALSE(w.lblSMSPath->isHidden());
    EXPECT_EQ(w.lblSMSPath->text(), "SMS\r\nPath");
    EXPECT_EQ(ui::backColor(w.lblSMSPath), ui::RGB(0, 255, 0));
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), QPointF(2, 2), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    // The move event is sent to the label directly, so no real pointer is needed to have the path
    // in its tooltip.
    QApplication::sendEvent(w.lblSMSPath, &move);
    EXPECT_EQ(w.lblSMSPath->toolTip(), "C:\\SMS\\");

    // One virtual millisecond is enough for the first tick. 1 hour and 30 minutes give 60 + 30 =
    // 90 in the caption, and the list of exactly one entry shows that a single tick came.
    pass(1);
    EXPECT_EQ(captions, QStringList({"Run File Sweep (90m)"}));
    EXPECT_EQ(w.txtStatus->text(), "Ready - File Locations = 2");
    EXPECT_EQ(ui::backColor(w.txtStatus), ui::RGB(0, 255, 0));
    EXPECT_FALSE(QFile::exists(marrowby::serviceLogPath())) << "nothing failed";
}

// The site code and the web services setting are stored beforehand, so no dialog answers are
// prepared here, unlike in the set-up test that follows.
TEST_F(BackFaceStartUp, AStoredSiteCodeWithTheShareReachableShowsWebMode)
{
    const QString share = platform::fs::Paths::root() + "/sites";
    ASSERT_TRUE(QDir().mkpath(share + "/AB1"));
    marrowby::saveStartupSetting("SitesShare", share);
    marrowby::saveStartupSetting(marrowby::WebServicesKey, "6");
    marrowby::saveStartupSetting(marrowby::SiteCodeKey, "AB1");
    BackFace &w = started();
    EXPECT_EQ(w.lblUrgent->text(), "Web / Email Mode");
    EXPECT_FALSE(w.Label4->isHidden());
    EXPECT_EQ(w.Label4->text(), "AB1");
    // Drive M is mapped while the start-up reaches the share; an empty answer shows that the
    // mapping was given back.
    EXPECT_EQ(platform::fs::Paths::mappedFolder('M'), QString()) << "released after the set-up";
}

// The set-up publishes the call database at once; when no server answers, the mode
// label says so from the start.
TEST_F(BackFaceStartUp, AFailedFirstPublicationAtTheSetUpShowsRed)
{
    const QString share = platform::fs::Paths::root() + "/sites";
    ASSERT_TRUE(QDir().mkpath(share));
    marrowby::saveStartupSetting("SitesShare", share);
    marrowby::saveStartupSetting(marrowby::WebServerKey, "127.0.0.1 1"); // nothing listens there
    // The answers are queued before started(), because the dialogs open during the start-up and
    // take them in this order: yes to web services, the site code, yes to the confirmation.
    testsupport::answerButton(
        platform::dialogs::vbYes); // "Will this computer be running Web Services?"
    testsupport::answerText("AB1");
    testsupport::answerButton(platform::dialogs::vbYes); // "You keyed: AB1"
    BackFace &w = started();
    EXPECT_EQ(marrowby::Site_Code, "AB1");
    EXPECT_EQ(w.lblUrgent->text(), "Web / Email Mode - posting failed");
    EXPECT_EQ(ui::backColor(w.lblUrgent), ui::RGB(255, 0, 0));
}

// Last_Sweep_Time is the start at 9:00:20, and the first tick 1 ms later still shows 15. Each
// further tick comes a minute on and shows one less, until 0 runs the sweep.
TEST_F(BackFaceStartUp, FifteenMinutesCountDownToTheSweepAndStartAgain)
{
    storePeriod("0", "15");
    marrowby::test::writeCallDatabase({});
    BackFace &w = started();
    pass(1);
    passMinutes(15);
    // 16 captions, from 15 down to 0: one from the tick at 1 ms and 15 from the minutes. Comparing
    // the whole list also catches a tick too many or one left out.
    QStringList expected;
    for (int left = 15; left >= 0; --left)
        expected << QStringLiteral("Run File Sweep (%1m)").arg(left);
    EXPECT_EQ(captions, expected);
    // An ASSERT, since sweptAt[0] is read next and would not exist without a sweep. Its time is
    // 9:00:20 + 1 ms + 15 minutes.
    ASSERT_EQ(sweeps, 1);
    EXPECT_EQ(sweptAt[0], QDateTime(QDate(2024, 6, 3), QTime(9, 15, 20, 1)))
        << "at the 15th minute boundary";
    EXPECT_EQ(w.Timer1->Interval(), 1) << "the next tick at once";
    pass(1);
    EXPECT_EQ(captions.last(), "Run File Sweep (15m)");
    EXPECT_EQ(w.txtStatus->text(), "Ready - File Locations = 0");
    passMinutes(15);
    EXPECT_EQ(sweeps, 2);
}

TEST_F(BackFaceStartUp, TheStatusLineSaysWhichDatabaseIsMissingAndWhereItLooked)
{
    using platform::fs::Paths;
    // SetUp created this database. No call database is written either, so both are missing and the
    // first tick shows which message goes first: the one about the calls.
    ASSERT_TRUE(QFile::remove(Paths::join(Paths::programFolder(), "KRPBOMI.mdb")));
    const QString noCalls = "Call database not found: " + Paths::programFolder() +
                            "/DUNMERE.mdb. There are no locations to sweep.";
    const QString noStandards = "Standards database not found: " + Paths::programFolder() +
                                "/KRPBOMI.mdb. Reports are drawn without limit curves.";
    const auto yellow = ui::RGB(255, 255, 0), green = ui::RGB(0, 255, 0);

    BackFace &w = started();
    // The pending events are processed first so that the layout has settled before the texts are
    // measured.
    const auto shownWhole = [&w] { // the path is the user's own, so of any length
        QApplication::processEvents();
        const std::vector<testsupport::TextCut> cuts = testsupport::textCuts(w);
        EXPECT_TRUE(cuts.empty()) << testsupport::describe(cuts).toStdString();
    };
    pass(1);
    EXPECT_EQ(w.txtStatus->text(), noCalls) << "not Ready with nothing to sweep";
    EXPECT_EQ(ui::backColor(w.txtStatus), yellow);
    shownWhole();
    w.grab().save(QDir(QStringLiteral(MARROWBY_SCREENSHOT_DIR))
                      .filePath(QStringLiteral("marrowby-no-call-database.png")));

    // The call database turns up while the window runs. The next tick must notice it and go on to
    // the standards database, still missing.
    marrowby::test::writeCallDatabase(marrowby::test::folderRows({"C:\\A"}));
    // Three ticks with the same fault: the status line repeats the message each minute, while the
    // log must hold it once.
    for (int minute = 0; minute < 3; ++minute) {
        passMinutes(1);
        EXPECT_EQ(w.txtStatus->text(), noStandards);
        EXPECT_EQ(ui::backColor(w.txtStatus), yellow);
    }
    shownWhole();
    EXPECT_EQ(fileText(marrowby::serviceLogPath()).count(noStandards), 1) << "logged once";

    ASSERT_TRUE(chart::ensureStandardsDb());
    passMinutes(1);
    EXPECT_EQ(w.txtStatus->text(), "Ready - File Locations = 0")
        << "the list is read at the next sweep";
    EXPECT_EQ(ui::backColor(w.txtStatus), green);

    // The window speaks the user's language; the log stays in English.
    ASSERT_TRUE(QFile::remove(Paths::join(Paths::programFolder(), "KRPBOMI.mdb")));
    // The language belongs to the text tables, not to this window, so it is set back to English at
    // the end for the tests that follow.
    texts::setTableLanguage(texts::Language::German);
    passMinutes(1);
    // Compares the beginning alone, as the rest of the message carries the sandbox path.
    EXPECT_TRUE(w.txtStatus->text().startsWith("Normendatenbank nicht gefunden: "))
        << w.txtStatus->text().toStdString();
    // The recovery in between ends the first report, so the same fault is logged a second time. It
    // is found in English although the window shows German.
    EXPECT_EQ(fileText(marrowby::serviceLogPath()).count(noStandards), 2)
        << "again once it had come back";
    texts::setTableLanguage(texts::Language::English);
}

// With a period of 0 there are 0 minutes left at the first tick, which sweeps and sets the timer
// to 1 ms again. Ten milliseconds thus hold ten ticks and ten sweeps.
TEST_F(BackFaceStartUp, APeriodOfZeroSweepsBackToBack)
{
    storePeriod("0", "0");
    BackFace &w = started();
    pass(10);
    EXPECT_EQ(sweeps, 10) << "each sweep asks for the next tick at once";
    EXPECT_EQ(captions.last(), "Run File Sweep (0m)");
    EXPECT_EQ(w.Timer1->Interval(), 1);
}

TEST_F(BackFaceStartUp, PickingAShorterPeriodAfterItPassedSweepsAtOnce)
{
    storePeriod("0", "45");
    BackFace &w = started();
    pass(1);
    passMinutes(20);
    EXPECT_EQ(captions.last(), "Run File Sweep (25m)");
    EXPECT_EQ(sweeps, 0);
    // The keys go to the combo box itself, where Up picks an entry of the list. Typing into its
    // line edit is another path, covered by the next test.
    w.cmbMinutes->setFocus();
    QTest::keyClick(w.cmbMinutes, Qt::Key_Up); // 45 -> 30
    // Passing through 30 does no harm: virtual time stands still between the two keys, so no tick
    // sees that period.
    QTest::keyClick(w.cmbMinutes, Qt::Key_Up); // 30 -> 15, picked from the list
    EXPECT_EQ(w.cmbMinutes->currentText(), "15");
    EXPECT_EQ(marrowby::startupSetting(marrowby::MinutesIntervalKey), "15");
    // 15 - 20 gives -5 minutes left, which must count as 0 and sweep, not show a negative number.
    pass(1);
    EXPECT_EQ(sweeps, 1) << "20 minutes passed: the minutes left clamp to 0";
    EXPECT_EQ(captions.last(), "Run File Sweep (0m)");
    pass(1);
    EXPECT_EQ(captions.last(), "Run File Sweep (15m)") << "counted from the sweep";
}

// Each key changes the text on the way from "30" over "3" and nothing to "5". A tick at such a
// moment would count a period nobody wanted, so typing stores but leaves the running minute alone.
TEST_F(BackFaceStartUp, TypingStoresAtOnceButCountsOnlyFromTheNextTick)
{
    storePeriod("0", "30");
    BackFace &w = started();
    pass(1);
    passMinutes(2);
    EXPECT_EQ(captions.last(), "Run File Sweep (28m)");
    const int ticks = int(captions.size());
    QLineEdit *typed = w.cmbMinutes->lineEdit();
    QTest::keyClick(typed, Qt::Key_End);
    QTest::keyClick(typed, Qt::Key_Backspace);
    QTest::keyClick(typed, Qt::Key_Backspace);
    QTest::keyClicks(typed, "5");
    EXPECT_EQ(w.cmbMinutes->currentText(), "5");
    EXPECT_EQ(marrowby::startupSetting(marrowby::MinutesIntervalKey), "5");
    // The minute begun by the last tick still has its full 60 seconds, because no virtual time
    // passed during the typing.
    EXPECT_GT(w.Timer1->remainingMs(), 59000) << "no tick at once";
    pass(1000);
    EXPECT_EQ(captions.size(), ticks);
    // The running minute ends 3 minutes after the start, so the new period shows 5 - 3 = 2.
    passMinutes(1);
    EXPECT_EQ(captions.last(), "Run File Sweep (2m)")
        << "the next tick counts 5 from the last sweep";

    w.cmbHours->setFocus();
    // The hour joins the 5 minutes typed before: 60 + 5 - 3 minutes passed = 62 at the tick that
    // picking brings on.
    QTest::keyClick(w.cmbHours, Qt::Key_Down); // 0 -> 1, picked
    EXPECT_EQ(marrowby::startupSetting(marrowby::HoursIntervalKey), "1");
    EXPECT_EQ(w.Timer1->Interval(), 1) << "picking restarts the countdown at once";
    pass(1);
    EXPECT_EQ(captions.last(), "Run File Sweep (62m)");
}

TEST_F(BackFaceStartUp, TheSweepButtonSweepsAndTheCountdownStartsAgain)
{
    storePeriod("0", "10");
    BackFace &w = started();
    pass(1);
    passMinutes(4);
    EXPECT_EQ(captions.last(), "Run File Sweep (6m)");
    QTest::mouseClick(w.cmdRunServe, Qt::LeftButton);
    EXPECT_EQ(sweeps, 1);
    // The counted sweep does not set this time itself, so it must come from the code around
    // w.sweep. Without it the caption would go on from 6 instead of starting at 10.
    EXPECT_EQ(marrowby::Last_Sweep_Time, clock.now());
    pass(1);
    EXPECT_EQ(captions.last(), "Run File Sweep (10m)");
}

TEST_F(BackFaceStartUp, TheWindowKeepsCountingWhileAProgramRuns)
{
    storePeriod("0", "1");
    BackFace &w = started();
    pass(1);
    // The program sleeps for 30 seconds, so the limit ends the wait, not the program. The
    // countdown stood at 1 minute before, so the sweeps counted below fell within the wait.
    const platform::shell::RunOutcome out = w.ShellandWait(
        QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("sleep 30")}, 150);
    EXPECT_TRUE(out.timedOut);
    EXPECT_GE(sweeps, 2) << "the countdown ran during the wait";
    // A program that cannot be started is reported through started, without waiting.
    EXPECT_EQ(w.ShellandWait("/nonexistent/program", {}, 0).started, false);
}

// The window as its user sees it, saved beside the test: counting down in e-mail mode
// with the SMS folder found and the last alarm sent, and in web mode after a failed
// posting. Every text is whole.
TEST_F(BackFaceStartUp, Screenshots)
{
    using platform::fs::Paths;
    // Looks for cut texts before it saves, so a picture with a clipped label fails the test by
    // name.
    const auto save = [](QWidget &w, const char *name) {
        const std::vector<testsupport::TextCut> cuts = testsupport::textCuts(w);
        EXPECT_TRUE(cuts.empty()) << name << ": " << testsupport::describe(cuts).toStdString();
        const QString file =
            QDir(QStringLiteral(MARROWBY_SCREENSHOT_DIR)).filePath(QString::fromLatin1(name));
        EXPECT_TRUE(w.grab().save(file)) << file.toStdString();
    };
    ASSERT_TRUE(QDir().mkpath(Paths::root() + "/SMS"));
    platform::settings::SaveSetting(calldb::CallerSettingsApp, calldb::CallerSettingsSection,
                                    calldb::SmsPathKey, "C:\\SMS\\");
    storePeriod("0", "15");
    marrowby::test::writeCallDatabase(marrowby::test::folderRows({"C:\\A", "C:\\B", "C:\\C"}));
    BackFace &w = started();
    pass(1);
    passMinutes(3);
    // Sets the outcome on the window directly; no mail is sent for the picture.
    w.showAlarmOutcome(true, marrowby::EmailSentText);
    ASSERT_EQ(w.cmdRunServe->text(), "Run File Sweep (12m)");
    save(w, "marrowby-email-mode.png");
    // Has to come before the second start: started() would otherwise get the loaded window, which
    // has already read its settings. The reference w is dead from here on.
    ui::Forms::unloadAll();

    const QString share = Paths::root() + "/sites";
    ASSERT_TRUE(QDir().mkpath(share + "/AB1"));
    marrowby::saveStartupSetting("SitesShare", share);
    marrowby::saveStartupSetting(marrowby::WebServicesKey, "6");
    marrowby::saveStartupSetting(marrowby::SiteCodeKey, "AB1");
    BackFace &web = started();
    pass(1);
    web.showPostingOutcome(false);
    web.showAlarmOutcome(false, QStringLiteral("451 try later"));
    ASSERT_EQ(web.lblUrgent->text(), "Web / Email Mode - posting failed");
    save(web, "marrowby-web-mode-posting-failed.png");
}

// The mail server down during a sweep: the status line says how many alarms wait and that
// they go at the next sweep, also in the user's language, until a sweep has sent them.
TEST_F(BackFaceStartUp, AlarmsTheMailServerDidNotTakeWaitOnTheStatusLineUntilSent)
{
    using marrowby::test::SweepCase;
    const QString folder = SweepCase::makeFolder("Alarm");
    // Two waveforms in one location make the two alarms that the status line counts below.
    marrowby::test::writeWaveform(folder, "12.VXZ", 12);
    marrowby::test::writeWaveform(folder, "13.VXZ", 13);
    SweepCase::writeDatabase(
        {SweepCase::location(SweepCase::windowsFolder("Alarm"), "ACME", "E", "0")},
        {marrowby::test::Customer("ACME", "Acme Quarry", "ann@a.test")});
    marrowby::saveStartupSetting("Mail Reply", "alarms@site.test");
    // Stores the mail server's address in the form the program reads it, encoded and scrambled.
    // Called twice, first for a port without a server and later for a running one.
    const auto mailTo = [](const QString &address) {
        ASSERT_TRUE(marrowby::Scramble_Logon(marrowby::MWFunctions::Base64Encode(address),
                                             QString(), QString()));
    };
    int downPort = 0;
    {
        // Starts a server just to be given a free port. It ends with this block, so the port is
        // known and nothing answers on it.
        testsupport::SmtpTestServer gone;
        ASSERT_TRUE(gone.running());
        downPort = gone.port();
    }
    mailTo(QStringLiteral("127.0.0.1:%1").arg(downPort));
    const auto yellow = ui::RGB(255, 255, 0), green = ui::RGB(0, 255, 0);
    storePeriod("0", "15");
    BackFace &w = started();
    // started() installs the counting sweep, so the real one has to be put in afterwards.
    w.sweep = marrowby::Serve_Files;
    pass(1);
    // The first tick does not sweep, as 15 minutes are left. The click does, and the tick after it
    // puts the result on the status line.
    QTest::mouseClick(w.cmdRunServe, Qt::LeftButton);
    pass(1);
    EXPECT_EQ(w.txtStatus->text(),
              "Alarms waiting for the mail server: 2. They are sent at the next sweep.");
    EXPECT_EQ(ui::backColor(w.txtStatus), yellow);
    const auto shownWhole = [&w] {
        QApplication::processEvents();
        const std::vector<testsupport::TextCut> cuts = testsupport::textCuts(w);
        EXPECT_TRUE(cuts.empty()) << testsupport::describe(cuts).toStdString();
    };
    shownWhole();
    w.grab().save(QDir(QStringLiteral(MARROWBY_SCREENSHOT_DIR))
                      .filePath(QStringLiteral("marrowby-alarms-waiting.png")));
    texts::setTableLanguage(texts::Language::German);
    // The line is written anew at a tick, so the German text needs one. With 14 minutes left no
    // sweep runs, and both alarms still wait.
    passMinutes(1);
    EXPECT_EQ(w.txtStatus->text(),
              "Alarme warten auf den Mailserver: 2. Sie werden beim nächsten Durchlauf gesendet.");
    shownWhole();
    texts::setTableLanguage(texts::Language::English);

    testsupport::SmtpTestServer server;
    ASSERT_TRUE(server.running());
    mailTo(server.address());
    QTest::mouseClick(w.cmdRunServe, Qt::LeftButton);
    pass(1);
    // Exactly two messages: the alarms kept from the failed sweep go out, and the second sweep
    // over the same folder adds no duplicates.
    EXPECT_EQ(server.messages().size(), 2) << "each waiting alarm sent once";
    EXPECT_EQ(w.txtStatus->text(), "Ready - File Locations = 1");
    EXPECT_EQ(ui::backColor(w.txtStatus), green);
}

TEST_F(BackFaceStartUp, ClosingTheWindowEndsTheRun)
{
    BackFace &w = started();
    w.cmdEmail_Click();
    // Makes sure the mail window was open, or finding it gone after Unload would prove nothing.
    ASSERT_NE(ui::formIfLoaded<frmEmail>(), nullptr);
    ASSERT_TRUE(w.Unload());
    EXPECT_EQ(ui::formIfLoaded<frmEmail>(), nullptr) << "the other windows close with it";
    // With no window loaded pass() takes the two minutes in one step. The reference w must not be
    // used any more.
    pass(120000);
    EXPECT_EQ(sweeps, 0);
}

} // namespace
