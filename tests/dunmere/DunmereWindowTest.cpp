// The caller's windows under the offscreen platform with scripted dialogs: the start-up
// (defaults, site code, ports), the "Path" prompt, the configuration view, the maximise
// rule, viewing and erasing the log, every rule of the call record editor, the status and
// browse window in its three modes, screenshots and one run in German. The call steps
// (modem test, start and halt, reset, call list) are stubs that record their calls.
#include "dunmere/CallEditor.h"
#include "dunmere/CallerSettings.h"
#include "dunmere/ui/DNMain.h"
#include "dunmere/ui/PullCustomer.h"

#include "common/calldb/CallDb.h"
#include "platform/clock/Clock.h"
#include "platform/db/Database.h"
#include "platform/fs/Paths.h"
#include "platform/serial/CommPort.h"
#include "platform/settings/Settings.h"
#include "platform/shell/ShellOpen.h"
#include "platform/ui/DataControl.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/VbColor.h"
#include "platform/ui/VbTimer.h"
#include "texts/Texts.h"

#include "support/CaseSandbox.h"
#include "support/QtTestSupport.h"

#include <map>

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

using platform::db::Database;

namespace {

using platform::fs::Paths;

// A pseudo-terminal whose device stands for a port that opens.
struct Pty {
    // A descriptor of -1 means not open. When openpty fails, both stay at -1, path stays empty and
    // the destructor closes nothing.
    int master = -1, slave = -1;
    QString path;
    // The slave side is kept open as well as the master, and both last as long as the object. A
    // test therefore keeps its Pty as a local variable until the window has finished with the
    // port.
    Pty()
    {
        char name[256];
        if (openpty(&master, &slave, name, nullptr, nullptr) == 0)
            path = QString::fromLocal8Bit(name);
    }
    ~Pty()
    {
        if (master >= 0)
            close(master);
        if (slave >= 0)
            close(slave);
    }
};

// Runs the main window with its outside effects replaced: the call steps and the document opener
// append to calls and opened, ports are looked up in an empty folder, and the clock stands still.
// A test stores what it needs, calls start(), works the controls, then compares controls, recorded
// steps, database and log file. The replacements are static settings of DNMain and CommPort, so
// TearDown has to put them back for the next test.
class DunmereWindow : public ::testing::Test {
protected:
    // All of this has to be in place before start(), because showing the window already reads the
    // settings, tries the ports and runs the modem step. A failed ASSERT here makes GoogleTest
    // skip the test body, while TearDown still runs.
    void SetUp() override
    {
        QDir().mkpath(Paths::programFolder());
        ASSERT_TRUE(Paths::makeWorkFolder());
        serial::CommPort::setSettingsApplication(dunmere::SettingsApp);
        ASSERT_TRUE(noDevices.isValid());
        // With an empty folder as the device root, serial devices of the machine running the tests
        // do not turn up in the port list. A test that wants a port that opens maps one with
        // mapPort().
        serial::CommPort::setDeviceRoot(noDevices.path());
        // The steps are given by position: modem test, start or halt, reset, call list, end of
        // calls. The first one also returns modemAnswers, which the window takes over into
        // Modem_Found. Since the lambdas hold this, they must not outlive the fixture.
        DNMain::setCallerSteps({[this] {
                                    calls << "Test_Modem";
                                    return modemAnswers;
                                },
                                [this](bool on) { calls << QStringLiteral("OffOn %1").arg(on); },
                                [this] { calls << "Reset_Modem"; },
                                [this] { calls << "BuildCallArray"; },
                                [this] { calls << "endCalls"; }});
        // Nothing is really opened: the path is noted and openResult is returned, so a test picks
        // the outcome by setting openResult before it clicks.
        DNMain::setDocumentOpener([this](const QString &path) {
            opened << path;
            return openResult;
        });
    }
    // The windows go first, because unloading the main window still runs the endCalls step, which
    // writes to calls. Only then can the steps and the opener, which point into this fixture, be
    // dropped. The table language is reset because a test that stops at a failed ASSERT may leave
    // it on German.
    void TearDown() override
    {
        ui::Forms::unloadAll();
        DNMain::setCallerSteps({});
        DNMain::setDocumentOpener({});
        serial::CommPort::setDeviceRoot(QStringLiteral("/dev"));
        texts::setTableLanguage(texts::Language::English);
    }

    // Show() runs the whole start-up, so settings, ports, modemAnswers and database rows that the
    // start-up should see are stored before this call.
    DNMain &start()
    {
        DNMain &w = Forms::DNMain();
        w.Show();
        return w;
    }

    // A file that cannot be opened reads as "<missing>" and not as empty text, so a comparison
    // with "" passes only when the log exists and has been emptied.
    static QString logFile()
    {
        QFile f(dunmere::logFilePath());
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll())
                                           : QStringLiteral("<missing>");
    }

    // Links COMn to a device path in the caller's own settings. Call it before start(), which is
    // when the port list is filled.
    static void mapPort(int n, const QString &device)
    {
        platform::settings::SaveSetting(dunmere::SettingsApp, "Ports",
                                        QStringLiteral("COM%1").arg(n), device);
    }

    QTemporaryDir noDevices;
    QStringList calls, opened;
    // The stubbed modem test's answer. False gives a start-up without a modem: Modem_Found stays
    // false and the automated system is told to stay off ("OffOn 0").
    bool modemAnswers = false;
    int openResult = platform::shell::ShellOpened;
    // Sunday, 10 March 2024, 14:30:05. The clock does not move by itself, so tests can compare
    // whole date and time texts, seconds included.
    platform::clock::VirtualClock clock{QDateTime(QDate(2024, 3, 10), QTime(14, 30, 5))};
    // Has to be declared after clock: members are built in this order and destroyed in reverse, so
    // the clock exists for as long as it is installed.
    platform::clock::ScopedClock scoped{clock};
};

// A fixed picture of the first start with empty settings and no database: the defaults shown, the
// timers' intervals, the files created and the contents of the lists.
TEST_F(DunmereWindow, StartsWithTheDefaultsWhenNothingIsStored)
{
    DNMain &w = start();
    EXPECT_EQ(w.Caption(), "Dunmere");
    // The box is editable and shows the default "1" as plain text, although its list is empty
    // (count 0 below). The text of this box therefore does not prove that a port was found.
    EXPECT_EQ(w.AutoCOM->currentText(), "1");
    EXPECT_EQ(w.AutoSpeed->currentText(), "38400");
    EXPECT_EQ(w.RetryMin->currentText(), "5");
    EXPECT_EQ(w.ModemInInit->text(), "ATS0=1");
    EXPECT_FALSE(w.UseSerial->isChecked());
    EXPECT_EQ(w.AutoCOM->count(), 0) << "no port opens";
    EXPECT_FALSE(w.Label4->isVisible());
    EXPECT_FALSE(w.Check1->isEnabled());
    EXPECT_EQ(w.Label2->text(), "v. 1.0.0 ");
    EXPECT_EQ(w.txtAction->text(), "Idle");
    EXPECT_EQ(ui::backColor(w.txtAction), ui::RGB(255, 128, 0));
    EXPECT_EQ(w.GraphTimeSet->text(), "Sunday, March 10, 2024 @ 2:30 PM");
    EXPECT_EQ(w.Last_Reread_Time, clock.now());
    EXPECT_FALSE(w.Frame3->isVisible());
    EXPECT_TRUE(w.Timer2->Enabled());
    EXPECT_EQ(w.Timer2->Interval(), 65000);
    EXPECT_FALSE(w.TimerCall->Enabled());
    EXPECT_EQ(w.TimerCall->Interval(), 15000);
    EXPECT_EQ(w.TimerCarrier->Interval(), 10000);
    EXPECT_EQ(w.Timer1->Interval(), 0);
    // Order counts here: the modem is tested first, and its answer, false in this test, becomes
    // the argument of the start or halt step.
    EXPECT_EQ(calls, QStringList({"Test_Modem", "OffOn 0"}));
    EXPECT_FALSE(w.Modem_Found);
    EXPECT_TRUE(QFileInfo::exists(calldb::databasePath()));
    EXPECT_TRUE(QFileInfo(dunmere::callerTmpFolder()).isDir());
    EXPECT_TRUE(QFileInfo::exists(Paths::join(Paths::programFolder(), "VANTADLL.LOG")));
    EXPECT_EQ(w.Data1->Caption(), "Graph: NONE") << "the record view of the first record";
    EXPECT_EQ(w.Data1->RecordCount(), 1);
    const QStringList lists[] = {{"9600", "19200", "38400"},
                                 {"<Disabled>", "Hourly", "Daily", "Weekly", "Monthly"}};
    const QComboBox *boxes[] = {w.AutoSpeed, w.Combo1[0]};
    for (int i = 0; i < 2; ++i) {
        QStringList items;
        for (int k = 0; k < boxes[i]->count(); ++k)
            items << boxes[i]->itemText(k);
        EXPECT_EQ(items, lists[i]);
    }
    EXPECT_EQ(w.RetryMin->count(), 15);
    // The hours start at 0, so the list index equals the hour: index 23 is "23".
    EXPECT_EQ(w.Combo1[1]->itemText(23), "23");
    EXPECT_EQ(w.CDelay->itemText(w.CDelay->count() - 1), "90");
    EXPECT_EQ(w.DialRetries->count(), 9);
    EXPECT_EQ(w.Text1[6]->echoMode(), QLineEdit::Password);
}

TEST_F(DunmereWindow, SiteCodePortsAndStoredSettingsAreShown)
{
    platform::settings::SaveSetting("Marrowby", "Startup", "SiteCode", "ABC");
    platform::settings::SaveSetting("DUNMERE", "Startup", "COMPORT", "7");
    platform::settings::SaveSetting("DUNMERE", "Startup", "USESERIAL", "1");
    // Three ports that can be opened, two of which are expected in the list. COM17 has a working
    // device just like COM2 and COM5, so its absence shows that the list ends at some number below
    // 17.
    Pty two, five, seventeen;
    mapPort(2, two.path);
    mapPort(5, five.path);
    mapPort(17, seventeen.path);
    modemAnswers = true;
    // The first record has a customer, so the record view leaves "Web Posting" enabled.
    ASSERT_TRUE(calldb::Check_DB().ok);
    {
        // The inner block ends this connection's life before the window starts and works on the
        // same database.
        Database db;
        ASSERT_TRUE(db.open(calldb::databasePath(), false));
        ASSERT_TRUE(db.execute("UPDATE \"Remote Tremlogs\" SET CustCode = 'ACME'"));
    }
    DNMain &w = start();
    EXPECT_EQ(w.Label4->text(), "Marrowby Site Code: ABC");
    EXPECT_TRUE(w.Label4->isVisible());
    EXPECT_TRUE(w.Check1->isEnabled());
    ASSERT_EQ(w.AutoCOM->count(), 2);
    EXPECT_EQ(w.AutoCOM->itemText(0), "2");
    EXPECT_EQ(w.AutoCOM->itemText(1), "5");
    EXPECT_EQ(w.AutoCOM->currentText(), "7") << "a stored port not in the list is still shown";
    EXPECT_TRUE(w.UseSerial->isChecked());
    // Building the list tries the ports, and none may remain open afterwards.
    EXPECT_FALSE(w.VXInstrument->portOpen());
    EXPECT_EQ(calls, QStringList({"Test_Modem", "OffOn 1"}));
    EXPECT_TRUE(w.Modem_Found);
}

// A site code set (or removed) by the service's web set-up while the caller runs
// counts from the next opening of the editor.
TEST_F(DunmereWindow, TheEditorReadsTheSiteCodeEachTimeItOpens)
{
    ASSERT_TRUE(calldb::Check_DB().ok);
    {
        Database db;
        ASSERT_TRUE(db.open(calldb::databasePath(), false));
        ASSERT_TRUE(db.execute("UPDATE \"Remote Tremlogs\" SET CustCode = 'ACME'"));
    }
    DNMain &w = start();
    EXPECT_FALSE(w.Check1->isEnabled());
    EXPECT_FALSE(w.Label4->isVisible());

    platform::settings::SaveSetting("Marrowby", "Startup", "SiteCode", "ABC");
    w.cmdConfig->click();
    EXPECT_TRUE(w.Check1->isEnabled());
    EXPECT_EQ(w.Label4->text(), "Marrowby Site Code: ABC");
    EXPECT_TRUE(w.Label4->isVisible());
    EXPECT_EQ(w.Site_Code, "ABC");

    platform::settings::DeleteSetting("Marrowby", "Startup", "SiteCode");
    w.cmdReturn->click();
    w.cmdConfig->click();
    EXPECT_FALSE(w.Check1->isEnabled());
    EXPECT_FALSE(w.Label4->isVisible());
}

TEST_F(DunmereWindow, SettingsAreStoredByTheirHandlers)
{
    DNMain &w = start();
    w.AutoSpeed->setEditText("9600");
    // Text set from code is not a pick by the user, so the test runs the handler itself.
    w.AutoSpeed_Click();
    EXPECT_EQ(dunmere::readLineSettings().speed, "9600");
    QTest::keyClick(w.ModemInInit, Qt::Key_End); // a filled box shows its start
    QTest::keyClicks(w.ModemInInit, "X");
    EXPECT_EQ(dunmere::readLineSettings().modemInit, "ATS0=1X") << "every keystroke is stored";
    w.UseSerial->click();
    EXPECT_EQ(dunmere::readUseSerial(), 1);
    // The first call resets the modem. The second finds Outbound_Active set and leaves the modem
    // alone, so two calls give a count of 1.
    w.ModemInInit_LostFocus();
    w.Outbound_Active = true;
    w.ModemInInit_LostFocus();
    EXPECT_EQ(calls.count("Reset_Modem"), 1) << "no reset during a call";
}

TEST_F(DunmereWindow, PathPromptStoresTheFolderWithItsBackslash)
{
    DNMain &w = start();
    // Drive letters are folders below Paths::root(), so this makes a drive D:. There is no folder
    // for Q:, which is why the last case cannot create its path.
    QDir().mkpath(Paths::root() + "/D");
    const struct {
        const char *answer; // null: cancelled
        const char *text, *title, *stored;
    } cases[] = {
        {nullptr, "No action taken.", "Cancelled", ""},
        {"D:\\SMS", "Folder created and path saved.", "Success", "D:\\SMS\\"},
        {"D:\\SMS\\", "Path saved.", "Success", "D:\\SMS\\"},
        {"Q:\\NO\\SUCH", "Could not create a folder with that path format. Please try again.",
         "Path error!", "D:\\SMS\\"},
    };
    QString shownDefault;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        testsupport::clearMessages();
        // The answers are queued before the click, because both dialogs come up inside
        // Command3_Click. The first answer goes to the path prompt, the vbOK below to the message
        // that reports the outcome.
        if (c.answer)
            testsupport::answerText(c.answer);
        else
            testsupport::answerCancel();
        testsupport::answerButton(platform::dialogs::vbOK);
        w.Command3->setEnabled(true);
        w.Command3_Click();
        ASSERT_EQ(testsupport::messages().size(), 2u);
        EXPECT_EQ(testsupport::messages()[0].text, "Path for SMS files?");
        EXPECT_EQ(testsupport::messages()[0].title, "SMS File Creator");
        EXPECT_EQ(testsupport::messages()[0].defaultText, shownDefault);
        EXPECT_EQ(testsupport::messages()[1].text, c.text);
        EXPECT_EQ(testsupport::messages()[1].title, c.title);
        EXPECT_EQ(dunmere::readSmsPath(), c.stored);
        shownDefault = c.stored;
    }
    EXPECT_TRUE(QFileInfo(Paths::root() + "/D/SMS").isDir());
}

// Entering the configuration stops the call timer, clears both activity flags and closes the port.
// What happens on return depends on Modem_Found, so the test goes through it once without and once
// with a modem.
TEST_F(DunmereWindow, ConfigurationViewStopsCallsAndReturnsByTheModemOutcome)
{
    Pty one;
    mapPort(1, one.path);
    DNMain &w = start();
    w.TimerCall->setEnabled(true);
    w.Inbound_Active = w.Outbound_Active = true;
    w.cmdConfig->click();
    EXPECT_TRUE(w.Frame3->isVisible());
    EXPECT_FALSE(w.GraphTimeSet->isVisible());
    EXPECT_FALSE(w.Calendar1->isVisible());
    EXPECT_FALSE(w.TimerCall->Enabled());
    EXPECT_FALSE(w.Inbound_Active || w.Outbound_Active);
    EXPECT_TRUE(w.log.text().startsWith("Entered configuration: 3/10/2024 @ 2:30:05 PM\r\n"));
    EXPECT_TRUE(
        w.txtLog->toPlainText().startsWith("Entered configuration: 3/10/2024 @ 2:30:05 PM"));
    // The box and the file run in opposite directions: the box puts the newest entry on top, hence
    // startsWith above, while the file is appended to, hence endsWith here.
    EXPECT_TRUE(logFile().endsWith("Entered configuration: 3/10/2024 @ 2:30:05 PM\r\n"));

    // No modem found at start-up: the port stays closed and the list is not rebuilt.
    calls.clear();
    w.cmdReturn->click();
    EXPECT_FALSE(w.Frame3->isVisible());
    EXPECT_TRUE(w.GraphTimeSet->isVisible());
    EXPECT_FALSE(w.VXInstrument->portOpen());
    EXPECT_TRUE(calls.isEmpty());

    // With the modem found: the port opens on the settings shown, then the list and reset.
    w.Modem_Found = true;
    w.AutoCOM->setEditText("1");
    w.AutoSpeed->setEditText("9600");
    w.cmdConfig->click();
    // The port has to be open before the steps run, and the list is built before the modem is
    // reset. The settings text is put together from the speed box, so "9600" becomes "9600,N,8,1".
    w.cmdReturn->click();
    EXPECT_TRUE(w.VXInstrument->portOpen());
    EXPECT_EQ(w.VXInstrument->commPort(), 1);
    EXPECT_EQ(w.VXInstrument->settings(), "9600,N,8,1");
    EXPECT_EQ(calls, QStringList({"BuildCallArray", "Reset_Modem"}));
    w.cmdConfig->click();
    EXPECT_FALSE(w.VXInstrument->portOpen()) << "entering closes the port";
}

// Run again under de_DE.UTF-8 and fr_FR.UTF-8: the clock box and the log line, in the
// window and in the file, take the dates and times of the user's locale.
TEST_F(DunmereWindow, DatesAndTimesTakeTheUserLocaleForms)
{
    // This local type hides the global Forms inside the test, so the window can only be reached
    // through start() here.
    struct Forms {
        const char *clock, *logLine;
    };
    const std::map<QString, Forms> byLocale = {
        {"en_US", {"Sunday, March 10, 2024 @ 2:30 PM", "3/10/2024 @ 2:30:05 PM"}},
        {"de_DE", {"Sonntag, 10. M\u00e4rz 2024 @ 14:30", "10.03.2024 @ 14:30:05"}},
        {"fr_FR", {"dimanche 10 mars 2024 @ 14:30", "10/03/2024 @ 14:30:05"}},
    };
    // Under the C locale Qt reports language C and no country, and the American forms are
    // expected. Any other locale is looked up by its name, and one that is not in the map fails
    // the test instead of passing unchecked.
    const QString locale = QLocale::system().language() == QLocale::C ? QStringLiteral("en_US")
                                                                      : QLocale::system().name();
    const auto forms = byLocale.find(locale);
    ASSERT_NE(forms, byLocale.end()) << "no forms for " << locale.toStdString();

    DNMain &w = start();
    EXPECT_EQ(w.GraphTimeSet->text(), QString::fromUtf8(forms->second.clock));
    w.cmdConfig->click();
    const QString line =
        QStringLiteral("Entered configuration: ") + QString::fromUtf8(forms->second.logLine);
    EXPECT_TRUE(w.txtLog->toPlainText().startsWith(line)) << w.txtLog->toPlainText().toStdString();
    EXPECT_TRUE(logFile().endsWith(line + QStringLiteral("\r\n"))) << logFile().toStdString();
}

TEST_F(DunmereWindow, MaximisingReenablesThePortAndRestoresTheSize)
{
    DNMain &w = start();
    EXPECT_EQ(w.Height(), 11550) << "as it opens";
    EXPECT_EQ(w.Width(), 7665);
    w.AutoCOM->setEnabled(false);
    w.AutoSpeed->setEnabled(false);
    w.setVbWindowState(ui::vbMaximized);
    // The window state changes through events, so the test polls for up to 200 times 10 ms, about
    // two seconds. It waits for both state and height, since the size may come back later than the
    // state.
    for (int i = 0; i < 200 && (w.WindowState() != ui::vbNormal || w.Height() != 11550); ++i)
        QTest::qWait(10);
    EXPECT_EQ(w.WindowState(), ui::vbNormal);
    EXPECT_TRUE(w.AutoCOM->isEnabled());
    EXPECT_TRUE(w.AutoSpeed->isEnabled());
    EXPECT_EQ(w.Height(), 11550);
    EXPECT_EQ(w.Width(), 7665);
    w.AutoCOM->setEnabled(false);
    // The window is now in its normal state, so this resize must not run the maximise rule: the
    // box disabled above stays disabled once the event has been handled.
    w.setWidth(9000); // another resize does nothing
    QCoreApplication::processEvents();
    EXPECT_FALSE(w.AutoCOM->isEnabled());
}

// Viewing hands the opener a copy of the log, never the log's own path. The message boxes are
// answered from a queue, so each click that should bring one up has its answer queued beforehand.
TEST_F(DunmereWindow, ViewLogOpensTheCopyAndErasingAsksFirst)
{
    DNMain &w = start();
    QFile::remove(dunmere::logFilePath());
    testsupport::answerButton(platform::dialogs::vbOK);
    w.cmdViewLog->click();
    EXPECT_EQ(testsupport::messages().back().text, "Could not find: " + dunmere::logFilePath());
    EXPECT_EQ(testsupport::messages().back().title, "Contact Service");
    EXPECT_TRUE(opened.isEmpty());

    // The file was removed above, so this also shows that logging creates it again: the copy holds
    // just this one line.
    w.Log("Modem OK 2:30:05 PM");
    w.cmdViewLog->click();
    ASSERT_EQ(opened, QStringList({dunmere::logReadCopyPath()}));
    QFile copy(dunmere::logReadCopyPath());
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), "Modem OK 2:30:05 PM\r\n");

    // Each row pairs a result of the opener with the numbers of the message and title it should
    // bring up. The expected words are read from the table in the current language, and the
    // literal English text further down guards against a wrong entry in the table itself.
    const struct {
        int result;
        int text, title;
        bool withPath;
    } results[] = {{platform::shell::ShellNoAssociation, 1597, 1598, true},
                   {platform::shell::ShellFileNotFound, 1352, 1353, true}};
    // Filled in the order of the loops: entries 0 and 1 are the English texts, 2 and 3 the German
    // ones for the same two results. That is why 2 is compared with 0 and 3 with 1.
    QStringList shown;
    for (auto language : {texts::Language::English, texts::Language::German}) {
        texts::setTableLanguage(language);
        for (const auto &r : results) {
            openResult = r.result;
            testsupport::answerButton(platform::dialogs::vbOK);
            w.cmdViewLog->click();
            const QString expected = texts::LoadResString(r.text) +
                                     (r.withPath ? ": " + dunmere::logReadCopyPath() : QString());
            EXPECT_EQ(testsupport::messages().back().text, expected);
            EXPECT_EQ(testsupport::messages().back().title, texts::LoadResString(r.title));
            shown << expected;
        }
    }
    EXPECT_EQ(shown[0], "No viewer for text files is set on this system. The copy of the log is: " +
                            dunmere::logReadCopyPath());
    EXPECT_NE(shown[2], shown[0]) << "the German table's text";
    EXPECT_NE(shown[3], shown[1]);
    texts::setTableLanguage(texts::Language::English);

    // No must leave the box as it was. Yes empties the box and the file, and the file must still
    // exist, because logFile() would otherwise return "<missing>".
    testsupport::answerButton(platform::dialogs::vbNo);
    w.cmdKillLog->click();
    EXPECT_EQ(testsupport::messages().back().text, "Kill the log on DISK & SCREEN?");
    EXPECT_EQ(testsupport::messages().back().title, "Remove log trace");
    EXPECT_EQ(testsupport::messages().back().style, platform::dialogs::vbYesNo);
    EXPECT_FALSE(w.txtLog->toPlainText().isEmpty());
    testsupport::answerButton(platform::dialogs::vbYes);
    w.cmdKillLog->click();
    EXPECT_EQ(w.txtLog->toPlainText(), "");
    EXPECT_EQ(logFile(), "");
    w.Log("Next");
    EXPECT_EQ(logFile(), "Next\r\n");
}

// The hour box takes an hour of the day, written with two digits.
TEST_F(DunmereWindow, TheHourBoxTakesOnlyAnHourOfTheDay)
{
    DNMain &w = start();
    QLineEdit *hour = w.Combo1[1]->lineEdit();
    ASSERT_NE(hour, nullptr);
    const struct {
        // A key that would make something other than an hour from 0 to 23 is dropped, and one
        // digit gets a leading zero. From "810" only the 8 stays, since 81 and 80 are no hours,
        // giving "08". From "24" the 2 stays, giving "02". The x of "x1" is ignored.
        const char *typed, *kept;
    } cases[] = {{"810", "08"}, {"14", "14"}, {"23", "23"},
                 {"24", "02"},  {"7", "07"},  {"x1", "01"}};
    for (const auto &c : cases) {
        hour->clear();
        QTest::keyClicks(hour, c.typed);
        // Return finishes the entry, so the comparison sees the two-digit form.
        QTest::keyClick(hour, Qt::Key_Return);
        EXPECT_EQ(hour->text(), c.kept) << c.typed;
    }
}

TEST_F(DunmereWindow, LogBoxKeepsTheNewestEntries)
{
    DNMain &w = start();
    for (int i = 0; i < dunmere::CallerLog::MaxEntries + 5; ++i)
        w.Log(QStringLiteral("line %1").arg(i));
    const QStringList lines = w.log.text().split("\r\n", Qt::SkipEmptyParts);
    EXPECT_EQ(lines.size(), dunmere::CallerLog::MaxEntries);
    EXPECT_EQ(lines.first(), QStringLiteral("line %1").arg(dunmere::CallerLog::MaxEntries + 4));
    EXPECT_EQ(logFile().count("\r\n"), dunmere::CallerLog::MaxEntries + 5)
        << "the file keeps everything";
}

TEST_F(DunmereWindow, UnloadKeepsTheSettingsAndEndsTheCalls)
{
    DNMain &w = start();
    // Only the text is changed and no handler is called, so the 9 can reach the settings only
    // through the unload.
    w.RetryMin->setEditText("9");
    calls.clear();
    w.Unload();
    EXPECT_EQ(calls, QStringList({"endCalls"}));
    EXPECT_EQ(dunmere::readLineSettings().retryMin, "9");
}

// ---------------------------------------------------------------------------------------
// The call record editor

class EditorWindow : public DunmereWindow {
protected:
    // Each editor test begins with the configuration view open on the first record. The database
    // is opened after the window has started, because the start-up creates it. This second
    // connection sees what the window has really written, not what its boxes show.
    void SetUp() override
    {
        DunmereWindow::SetUp();
        DNMain &w = start();
        w.cmdConfig->click();
        main = &w;
        ASSERT_TRUE(db.open(calldb::databasePath(), false));
    }
    // The field name is put into the statement because SQL cannot bind a column name; the rowid is
    // bound. Rowid 1 is the record the database starts with, and records added by a test follow as
    // 2, 3 and so on.
    QString stored(const QString &field, int rowid = 1)
    {
        return db
            .scalar(
                QStringLiteral("SELECT \"%1\" FROM \"Remote Tremlogs\" WHERE rowid = ?").arg(field),
                {rowid})
            .toString();
    }
    // Types text into box index as the user does: focus in, the text, focus out.
    void type(int index, const QString &text)
    {
        // The boxes by index: 0 serial, 1 folder, 2 call date, 3 phone, 4 customer, 5 location
        // title, 6 unlock code. Leaving a box is what checks and corrects its text, so skipping
        // the last call would leave raw text in it.
        main->Text1_GotFocus(index);
        main->Text1[index]->setText(text);
        main->Text1_LostFocus(index);
    }
    // Inserts behind the window's back: the editor can move to the new record only after
    // Data1->Refresh(). Columns not named here keep what the table gives them.
    void addRecord(const QString &serial, const QString &folder, const QString &cust)
    {
        ASSERT_TRUE(db.execute(
            "INSERT INTO \"Remote Tremlogs\" (GraphSerial, GraphFolder, CustCode, Notifications) "
            "VALUES (?, ?, ?, 'NONE')",
            {serial, folder, cust}));
    }
    // Set by SetUp and not owned here: the base class's TearDown unloads the window.
    DNMain *main = nullptr;
    Database db;
};

TEST_F(EditorWindow, RecordViewShowsTheFirstRecord)
{
    EXPECT_EQ(main->Data1->Caption(), "Graph: NONE");
    EXPECT_EQ(main->Text1[1]->text(), "C:\\QUILLON.TMP\\TMP");
    EXPECT_EQ(main->Combo1[0]->currentText(), "<Disabled>");
    EXPECT_EQ(main->Text1[6]->text(), calldb::defaultUnlockCode());
    EXPECT_TRUE(main->CheckFirmware->isChecked());
    EXPECT_TRUE(main->cmdHangYN->isChecked());
    EXPECT_EQ(main->txtPostings->text(), "XX") << "NONE is shown as XX";
    EXPECT_FALSE(main->Text1[5]->isEnabled()) << "no customer: the group is disabled";
    EXPECT_FALSE(main->Check1->isEnabled());
}

TEST_F(EditorWindow, DuplicateSerialIsReplacedByAPlaceholder)
{
    addRecord("GR100", "C:\\A", "NONE");
    testsupport::answerButton(platform::dialogs::vbOK);
    // Typed in lower case on purpose: it must still clash with the stored GR100.
    type(0, "gr100");
    ASSERT_EQ(testsupport::messages().size(), 1u);
    EXPECT_EQ(testsupport::messages()[0].title, "Duplicate serial number!");
    EXPECT_EQ(testsupport::messages()[0].text,
              "Click to key another serial number, or accept a newly calculated one.");
    // NONE is this record's own serial, not a placeholder of the NONEn form.
    EXPECT_EQ(main->Text1[0]->text(), "NONE0");
    type(0, "NONE0"); // its own unchanged serial: no message
    // Entering a box locks the record control and leaving it in order unlocks it. Were it still
    // locked, the user could not move to another record.
    EXPECT_TRUE(main->Data1->isEnabled());
}

TEST_F(EditorWindow, FolderIsCorrectedCreatedAndLinked)
{
    // The correction adds the drive, turns slashes into backslashes and puts the path in capitals.
    // The folder is then created below Paths::root(), which stands for C:, and a location with the
    // default title and customer NONE is added.
    type(1, "data/site1");
    EXPECT_EQ(main->Text1[1]->text(), "C:\\DATA\\SITE1");
    EXPECT_TRUE(QFileInfo(Paths::root() + "/DATA/SITE1").isDir());
    const auto loc = dunmere::findLocation("C:\\DATA\\SITE1");
    ASSERT_TRUE(loc);
    EXPECT_EQ(loc->title, "No Location Title");
    EXPECT_EQ(loc->custCode, "NONE");

    // A folder of another customer is refused once a customer is set; the folder stays on disk.
    dunmere::addLocation("C:\\OTHER", "Other", "ACME");
    // Set directly and not through type(), so MINE is neither stored nor linked. The folder rule
    // compares the owner of the location with the text in the box.
    main->Text1[4]->setText("MINE");
    testsupport::answerButton(platform::dialogs::vbOK);
    type(1, "c:\\other");
    EXPECT_EQ(testsupport::messages().back().title, "Linking error!");
    EXPECT_EQ(testsupport::messages().back().text,
              "This location is already assigned to customer: ACME");
    // The refusal puts back the folder the box held before. The check comes after the folder has
    // been created, so C:\OTHER exists on disk even though it was turned down.
    EXPECT_EQ(main->Text1[1]->text(), "C:\\DATA\\SITE1");
    EXPECT_TRUE(QFileInfo(Paths::root() + "/OTHER").isDir());
    // With customer NONE the folder is accepted.
    main->Text1[4]->setText("NONE");
    type(1, "C:\\OTHER");
    EXPECT_EQ(main->Text1[1]->text(), "C:\\OTHER");
}

TEST_F(EditorWindow, CustomerCodeRules)
{
    testsupport::answerButton(platform::dialogs::vbOK);
    type(4, "north pit");
    EXPECT_EQ(main->Text1[4]->text(), "NONE");
    EXPECT_EQ(testsupport::messages().back().title, "Error!");
    EXPECT_EQ(
        testsupport::messages().back().text,
        "Customer/User names must be one word without spaces (i.e. 'TREMLOG' not 'TREM LOG'.");
    type(4, "");
    EXPECT_EQ(main->Text1[4]->text(), "NONE");
    EXPECT_EQ(testsupport::messages().size(), 1u) << "an empty code gives no message";

    // A new code: this record gets it at once, a customer row and its location follow.
    type(4, "acme");
    EXPECT_EQ(stored("CustCode"), "ACME");
    EXPECT_EQ(db.scalar("SELECT count(*) FROM Customers WHERE CustCode = 'ACME' AND CustINMM = ''")
                  .toInt(),
              1);
    EXPECT_EQ(dunmere::findLocation("C:\\QUILLON.TMP\\TMP")->custCode, "ACME");
    EXPECT_TRUE(main->Text1[5]->isEnabled());

    // Another instrument of ACME stores into the same folder: a change is refused.
    addRecord("OTHER", "C:\\QUILLON.TMP\\TMP", "ACME");
    testsupport::answerButton(platform::dialogs::vbOK);
    type(4, "BETA");
    EXPECT_EQ(testsupport::messages().back().text,
              "Customer BETA cannot be assigned - this location stores additional graphs for "
              "customer: ACME");
    EXPECT_EQ(main->Text1[4]->text(), "ACME");
    EXPECT_EQ(stored("CustCode"), "ACME");

    // Units go to the customer row; the record view shows them.
    main->Option2[0]->click();
    EXPECT_EQ(dunmere::customerUnits("ACME"), "IN");
    main->Option2[1]->click();
    EXPECT_EQ(dunmere::customerUnits("ACME"), "MM");
    // An emptied title does not stay empty but falls back to the default one, and a typed title is
    // put in capitals.
    type(5, "");
    EXPECT_EQ(dunmere::findLocation("C:\\QUILLON.TMP\\TMP")->title, "No Location Title");
    type(5, "north pit");
    EXPECT_EQ(dunmere::findLocation("C:\\QUILLON.TMP\\TMP")->title, "NORTH PIT");
}

TEST_F(EditorWindow, PickedCustomerCodeIsLinkedWithTheCodeFromBefore)
{
    type(4, "OLD");
    // The pick writes the box and the flag; the next focus gain keeps the previous code.
    main->txtPrevCust->setText("OLD");
    main->Text1[4]->setText("NEWCO");
    // The flag says that the box already holds the new code. Without it, gaining focus would note
    // NEWCO as the previous code and OLD would be lost to the linking step. The flag works once:
    // gaining focus clears it.
    main->txtPCCheck->setText("Y");
    main->Text1_GotFocus(4);
    EXPECT_EQ(main->txtPrevCust->text(), "OLD");
    EXPECT_EQ(main->txtPCCheck->text(), "");
    EXPECT_FALSE(main->Data1->isEnabled());
    main->Text1_LostFocus(4);
    EXPECT_TRUE(main->Data1->isEnabled());
    EXPECT_EQ(stored("CustCode"), "NEWCO");
}

TEST_F(EditorWindow, NotificationBoxesFollowMouseAndKeyboard)
{
    main->Site_Code = "ABC";
    type(4, "ACME");
    main->Check2[0]->setFocus();
    QTest::keyClick(main->Check2[0], Qt::Key_Space); // the keyboard runs the same step
    // The first letter is W with web posting and X without; the second is S or E for the two
    // notification boxes, or X for neither. The steps below go from XS to XE to WE. Command3, the
    // button for the SMS path, is enabled only while the second letter is S.
    EXPECT_EQ(main->txtPostings->text(), "XS");
    EXPECT_TRUE(main->Command3->isEnabled());
    QTest::mouseClick(main->Check2[1], Qt::LeftButton);
    EXPECT_EQ(main->txtPostings->text(), "XE");
    EXPECT_FALSE(main->Check2[0]->isChecked());
    EXPECT_FALSE(main->Command3->isEnabled());
    // click() does nothing on a disabled Qt button, so the box is enabled first.
    main->Check1->setEnabled(true);
    main->Check1->click();
    EXPECT_EQ(main->txtPostings->text(), "WE");

    // Leaving the row stores the code; a NONE record after a ticked one shows NX.
    addRecord("SECOND", "C:\\QUILLON.TMP\\TMP", "NONE");
    // SECOND was inserted through the test's own connection, so the record control has to read
    // again before it can move there. The move then writes the row being left.
    main->Data1->Refresh();
    main->Data1->MoveNext();
    EXPECT_EQ(stored("Notifications"), "WE");
    EXPECT_EQ(main->txtPostings->text(), "NX");
    EXPECT_FALSE(main->Check1->isChecked());
    main->Data1->MovePrevious();
    EXPECT_TRUE(main->Check1->isChecked());
    EXPECT_TRUE(main->Check2[1]->isChecked());
}

TEST_F(EditorWindow, AddGivesTheNewRecordItsDefaults)
{
    main->cmdAdd->click();
    EXPECT_EQ(main->Data1->RecordCount(), 2);
    // The first record already has the serial NONE, so the new one gets the first numbered
    // placeholder.
    EXPECT_EQ(main->Text1[0]->text(), "NONE0");
    EXPECT_EQ(main->Text1[1]->text(), "C:\\QUILLON.TMP");
    EXPECT_EQ(main->Text1[4]->text(), "NONE");
    EXPECT_FALSE(main->Text1[5]->isEnabled());
    EXPECT_EQ(main->txtPostings->text(), "XX");
    EXPECT_TRUE(main->CheckFirmware->isChecked());
    EXPECT_TRUE(main->cmdHangYN->isChecked());
    EXPECT_EQ(stored("UnlockCode", 2), calldb::defaultUnlockCode());
    // "Next Call:" shows the stored default, and leaving the row keeps it; the calendar
    // opens on today, and a date picked there is stored.
    EXPECT_EQ(main->Text1[2]->text(), "20060101");
    // Moving away is what writes a record. Each MoveFirst here therefore stores the new record so
    // that its call date can be read back from the database.
    main->Data1->MoveFirst();
    EXPECT_EQ(stored("CallDate", 2), "20060101");
    main->Data1->MoveLast();
    main->cmdNextCall->click();
    ASSERT_FALSE(main->Calendar1->isHidden());
    EXPECT_EQ(main->Calendar1->selectedDate(), QDate(2024, 3, 10));
    main->Calendar1_Click();
    main->Data1->MoveFirst();
    EXPECT_EQ(stored("CallDate", 2), "20240310");
    // The default folder is only a starting value: adding a record makes no location for it.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM Locations WHERE LocPath = 'C:\\QUILLON.TMP'").toInt(),
              0);
}

// The record an inbound call made while the window ran and one added by hand: each shows
// its own fields, is edited in place, and a value the record must not hold is answered
// with its box's message (in the user's language), never losing another record.
TEST_F(EditorWindow, RecordsMadeByACallOrByHandShowTheirOwnFieldsAndAreEditedInPlace)
{
    // The record is created while the normal view is shown, as it is when a call comes in. Opening
    // the configuration again is what brings it into the editor.
    main->cmdReturn->click();
    QString serial = "VX1234";
    ASSERT_TRUE(calldb::Create_Missing_Graph_Entry(serial).created); // the inbound call's path
    main->cmdConfig->click();
    const auto buttons = main->Data1->findChildren<QPushButton *>();
    // The navigation buttons are used by position: 0 leads back to the first record and 2 to the
    // next one.
    ASSERT_EQ(buttons.size(), 4);
    buttons[2]->click(); // ">"
    EXPECT_EQ(main->Data1->Caption(), "Graph: VX1234");
    EXPECT_EQ(main->Text1[0]->text(), "VX1234");
    EXPECT_EQ(main->Text1[1]->text(), "c:\\quillon.tmp\\tmp");
    EXPECT_EQ(main->Text1[3]->text(), "N/A");
    EXPECT_EQ(main->DialRetries->currentText(), "1");
    type(3, "5550101");
    buttons[2]->click(); // ">" on the last record stays there and writes it
    EXPECT_EQ(main->Text1[0]->text(), "VX1234");
    EXPECT_EQ(stored("GraphPhone", 2), "5550101");
    EXPECT_EQ(stored("GraphSerial", 2), "VX1234");
    EXPECT_EQ(stored("GraphSerial", 1), "NONE");

    // Picked in "Browse Graphs" from the first record.
    buttons[0]->click();
    main->Command4->click();
    // Grid rows count from 0, so row 1 is the second record, VX1234.
    Forms::PullCustomer().DBGrid1_RowChosen(1);
    EXPECT_EQ(main->Text1[0]->text(), "VX1234");
    EXPECT_EQ(main->Text1[3]->text(), "5550101");

    // Added by hand: every field has its default, the ones the form does not show too.
    main->cmdAdd->click();
    EXPECT_TRUE(testsupport::messages().empty());
    EXPECT_EQ(main->Text1[0]->text(), "NONE0");
    const std::pair<const char *, const char *> defaults[] = {
        {"Firmware", "Yes"}, {"EventDelay", "20"}, {"LastSuccess", "00/00/00 @ 00:00"},
        {"LeftDL", "0"},     {"LastDL", "0"},      {"LastStored", "0"}};
    for (auto [field, value] : defaults)
        EXPECT_EQ(stored(field, 3), value) << field;

    // An emptied serial is not saved: its box's message, the editor stays open.
    texts::setTableLanguage(texts::Language::German);
    // Emptying the box brings no message yet. The record is checked when it is saved, which
    // cmdReturn does, so exactly one message is expected after that click.
    type(0, "");
    testsupport::answerButton(platform::dialogs::vbOK);
    main->cmdReturn->click();
    ASSERT_EQ(testsupport::messages().size(), 1u);
    EXPECT_EQ(testsupport::messages()[0].text, texts::LoadResString(1580).arg("Serial #:"));
    EXPECT_TRUE(testsupport::messages()[0].text.startsWith("Der Datensatz"));
    EXPECT_FALSE(main->Frame3->isHidden());
    // The refused save changed nothing: the third record still has NONE0 in the database and the
    // other two keep their serials.
    EXPECT_EQ(
        db.scalar("SELECT group_concat(GraphSerial, ' ') FROM \"Remote Tremlogs\"").toString(),
        "NONE VX1234 NONE0");
    // With a valid serial the same click saves the record and closes the editor, so a refused
    // record can be put right in place.
    type(0, "GR9");
    main->cmdReturn->click();
    EXPECT_TRUE(main->Frame3->isHidden());
    EXPECT_EQ(
        db.scalar(
              "SELECT group_concat(GraphSerial || '=' || GraphPhone, ' ') FROM \"Remote Tremlogs\"")
            .toString(),
        "NONE=NONE VX1234=5550101 GR9=NONE");
}

TEST_F(EditorWindow, RemoveNeedsTwoRecordsAndFreesAnUnusedLocation)
{
    main->cmdRemove->click();
    EXPECT_EQ(main->Data1->RecordCount(), 1) << "the only record stays";
    addRecord("A1", "C:\\SITE", "ACME");
    addRecord("A2", "C:\\SITE", "ACME");
    dunmere::addLocation("C:\\SITE", "Site", "ACME");
    // Without this the control would not know A1 and A2, and MoveLast would stay on the first
    // record.
    main->Data1->Refresh();
    main->Data1->MoveLast();
    main->cmdRemove->click();
    EXPECT_EQ(main->Text1[0]->text(), "A1") << "the previous record is shown";
    EXPECT_EQ(dunmere::findLocation("C:\\SITE")->custCode, "ACME") << "A1 still stores there";
    // Removing A2 left the location with ACME because A1 still stored there. A1 is the last record
    // using C:\SITE, so the location now goes back to NONE; its row stays, which lets another
    // customer take the folder.
    main->cmdRemove->click();
    EXPECT_EQ(main->Text1[0]->text(), "NONE");
    EXPECT_EQ(dunmere::findLocation("C:\\SITE")->custCode, "NONE");
    EXPECT_EQ(db.scalar("SELECT count(*) FROM \"Remote Tremlogs\"").toInt(), 1);
}

TEST_F(EditorWindow, FolderChooserWritesTheDriveLetterForm)
{
    QDir().mkpath(Paths::root() + "/Sites/North");
    testsupport::answerPath(Paths::root() + "/Sites/North");
    main->Command2->click();
    EXPECT_EQ(testsupport::messages().back().title, "Select a Folder");
    EXPECT_EQ(testsupport::messages().back().defaultText, Paths::root());
    // The chooser only turns the real path into the drive-letter form and keeps its upper and
    // lower case. A typed folder comes out in capitals because leaving the box corrects it, and
    // that step has not run here.
    EXPECT_EQ(main->Text1[1]->text(), "C:\\Sites\\North");
    testsupport::answerCancel();
    main->Command2->click();
    EXPECT_EQ(main->Text1[1]->text(), "C:\\Sites\\North") << "cancel keeps the text";
}

TEST_F(EditorWindow, CalendarWritesTheCallDate)
{
    main->cmdNextCall->click();
    EXPECT_TRUE(main->Calendar1->isVisible());
    main->Calendar1->setSelectedDate(QDate(2024, 12, 31));
    // Selecting a date from code is not a click, so the handler is called directly. It hides the
    // calendar and writes year, month and day without separators.
    main->Calendar1_Click();
    EXPECT_FALSE(main->Calendar1->isVisible());
    EXPECT_EQ(main->Text1[2]->text(), "20241231");
}

// ---------------------------------------------------------------------------------------
// The status and browse window

TEST_F(EditorWindow, CustomerPickerChoosesValidCodesOnly)
{
    // These become rows 1 and 2 of the grid, below the customer row already there. The first is
    // valid apart from its case, the second is not a valid code because of the hyphen.
    db.execute("INSERT INTO Customers (CustCode) VALUES ('north1'), ('A-B')");
    const struct {
        int row;
        const char *box, *prev;
    } picks[] = {{1, "NORTH1", "OLDCO"}, {2, "NONE", ""}};
    for (const auto &p : picks) {
        SCOPED_TRACE(p.box);
        // Each round starts from the same state, because the main window lives on between picks. A
        // valid pick puts NORTH1 in the box and OLDCO, the former text in capitals, in
        // txtPrevCust. The invalid one sets the box to NONE and leaves txtPrevCust empty.
        main->Text1[4]->setText("oldco");
        main->txtPrevCust->clear();
        main->txtPCCheck->clear();
        main->Command1->click();
        PullCustomer *pick = ui::formIfLoaded<PullCustomer>();
        ASSERT_NE(pick, nullptr);
        EXPECT_EQ(pick->Caption(), "Select/Maintain Customers");
        EXPECT_FALSE(pick->StatusGrid->isVisible());
        EXPECT_TRUE(pick->DBGrid1->AllowAddNew());
        EXPECT_EQ(pick->DBGrid1->cellText(p.row, 0), p.row == 1 ? "north1" : "A-B");
        pick->DBGrid1_RowChosen(p.row);
        EXPECT_EQ(main->Text1[4]->text(), p.box);
        EXPECT_EQ(main->txtPrevCust->text(), p.prev);
        // The picker is gone only after the pending events have run, so checking straight after
        // the choice would be too early.
        QCoreApplication::processEvents();
        EXPECT_EQ(ui::formIfLoaded<PullCustomer>(), nullptr) << "the picker closes";
    }
}

// A customer double-clicked in the picker is entered as a typed code is when its box is
// left: the record and the location take it, the customer group is enabled at once and
// the customer keeps the units it has.
TEST_F(EditorWindow, ADoubleClickedCustomerIsEnteredAtOnce)
{
    ASSERT_TRUE(db.execute("INSERT INTO Customers (CustCode, CustINMM) VALUES ('MET', 'MM')"));
    // Starts from the units MET does not have, so the check on Option2[1] at the end can pass only
    // if the customer's own units were read. setChecked does not count as a click, so no units are
    // stored by it.
    main->Option2[0]->setChecked(true); // the view shows Imperial until a customer is entered
    const std::initializer_list<QWidget *> group{
        main->Text1[5],   main->Check2[0], main->Check2[1], main->Option2[0],
        main->Option2[1], main->Text2[0],  main->Text2[1]};
    for (QWidget *w : group)
        ASSERT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    main->Command1->click();
    PullCustomer *pick = ui::formIfLoaded<PullCustomer>();
    ASSERT_NE(pick, nullptr);
    // The double click below goes to a place on the screen. Until the window is exposed and the
    // grid has laid out its rows, visualRect would not give the cell's real position.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pick));
    QCoreApplication::processEvents(); // the grid lays out its rows
    int row = -1;
    // Looks the row up by its code, so the test does not depend on the order in which the grid
    // lists customers. If MET is absent, row stays at -1 and the next check stops the test.
    for (int r = 0; r < pick->DBGrid1->RowCount() && row < 0; ++r)
        if (pick->DBGrid1->cellText(r, 0) == "MET")
            row = r;
    ASSERT_GE(row, 0);
    // The code's cell (the model's first column is the record selector).
    const QRect cell = pick->DBGrid1->visualRect(pick->DBGrid1->model()->index(row, 1));
    QTest::mouseDClick(pick->DBGrid1->viewport(), Qt::LeftButton, {}, cell.center());
    QCoreApplication::processEvents();
    EXPECT_EQ(ui::formIfLoaded<PullCustomer>(), nullptr) << "the picker closes";

    EXPECT_EQ(main->Text1[4]->text(), "MET");
    for (QWidget *w : group)
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_EQ(stored("CustCode"), "MET");
    EXPECT_EQ(dunmere::findLocation(main->Text1[1]->text())->custCode, "MET");
    EXPECT_TRUE(main->Option2[1]->isChecked()) << "the customer's own units are shown";
    EXPECT_EQ(dunmere::customerUnits("MET"), "MM") << "and kept";

    // Leaving the box afterwards changes nothing more.
    main->Text1_GotFocus(4);
    main->Text1_LostFocus(4);
    EXPECT_EQ(stored("CustCode"), "MET");
    EXPECT_EQ(dunmere::customerUnits("MET"), "MM");
    EXPECT_TRUE(main->Text2[0]->isEnabled());
}

TEST_F(EditorWindow, GraphBrowserMasksCodesAndMovesTheEditor)
{
    addRecord("GR7", "C:\\SITE", "ACME");
    db.execute("UPDATE \"Remote Tremlogs\" SET UnlockCode = '4321', Notifications = 'WS' WHERE "
               "GraphSerial = 'GR7'");
    main->Data1->Refresh();
    main->Command4->click();
    PullCustomer &pick = Forms::PullCustomer();
    EXPECT_EQ(pick.Caption(), "Browse/Select a Remote Graph");
    EXPECT_FALSE(pick.DBGrid1->AllowUpdate());
    EXPECT_FALSE(pick.DBGrid1->AllowAddNew());
    // The grid shows the record's fields in their own order, so the position of the field name is
    // also the grid's column.
    const int unlock = main->Data1->fieldNames().indexOf("UnlockCode");
    EXPECT_EQ(pick.DBGrid1->cellText(1, unlock), "****");
    pick.DBGrid1_RowChosen(1);
    EXPECT_EQ(main->Data1->AbsolutePosition(), 1);
    EXPECT_EQ(main->Data1->Caption(), "Graph: GR7");
    // The grid holds only asterisks. If the pick copied the grid's text into the box, "****" would
    // be stored as the unlock code as soon as the record was left.
    EXPECT_EQ(main->Text1[6]->text(), "4321") << "the code comes from the record";
    EXPECT_TRUE(main->Check1->isChecked());
    EXPECT_TRUE(main->Check2[0]->isChecked());
    QCoreApplication::processEvents();
    EXPECT_EQ(ui::formIfLoaded<PullCustomer>(), nullptr);
    main->Data1->MoveFirst();
    EXPECT_EQ(stored("UnlockCode", 2), "4321") << "the write-back keeps the code";
}

TEST_F(EditorWindow, StatusWindowListsEveryInstrument)
{
    // Runs before GR7 is added, so only the first record gets these figures and GR7's cell in the
    // same column stays empty.
    db.execute("UPDATE \"Remote Tremlogs\" SET LastStored = '40', LastDL = '37', LeftDL = '3'");
    addRecord("GR7", "C:\\SITE", "ACME");
    dunmere::addLocation("C:\\SITE", "North pit", "ACME");
    main->cmdStatus->click();
    PullCustomer &status = Forms::PullCustomer();
    EXPECT_EQ(status.Caption(),
              "Browse Graph Status - Click row = Update Tooltip / dblClick grid to refresh Status");
    EXPECT_FALSE(status.DBGrid1->isVisible());
    EXPECT_EQ(status.Height(), main->Height());
    const char *headers[] = {"",          "GraphSerial", "Location Title", "Last Stored",
                             "Last DL'd", "# to DL",     "Last Success",   ""};
    // The first and last columns have width 0: they are part of the grid but not visible to the
    // user.
    const int widths[] = {0, 1500, 2500, 1300, 1000, 700, 2500, 0};
    for (int c = 0; c < 8; ++c) {
        EXPECT_EQ(status.StatusGrid->TextMatrix(0, c), headers[c]);
        EXPECT_NEAR(status.StatusGrid->ColWidth(c), widths[c], 15);
        EXPECT_EQ(status.StatusGrid->ColAlignment(c), 4);
    }
    // One heading row and two instruments. The first one's folder has no location, so its title
    // reads N/A, while GR7 finds "North pit" through C:\SITE.
    ASSERT_EQ(status.StatusGrid->Rows(), 3);
    EXPECT_EQ(status.StatusGrid->TextMatrix(1, 1), "NONE");
    EXPECT_EQ(status.StatusGrid->TextMatrix(1, 2), "N/A");
    EXPECT_EQ(status.StatusGrid->TextMatrix(1, 3), "40");
    EXPECT_EQ(status.StatusGrid->TextMatrix(1, 6), "00/00/00 @ 00:00");
    EXPECT_EQ(status.StatusGrid->TextMatrix(2, 2), "North pit");
    EXPECT_EQ(status.StatusGrid->TextMatrix(2, 3), "");
    EXPECT_FALSE(status.ProgressBar1->isVisible());
    EXPECT_EQ(status.Label2->text(), main->Label2->text());
    // The handler works on the grid's current row, so the row is set first. The tooltip then gives
    // that instrument's folder.
    status.StatusGrid->setRow(2);
    status.StatusGrid_MouseDown();
    EXPECT_EQ(status.StatusGrid->ToolTipText(), "C:\\SITE");
    // A refresh shows what is stored now; the status window stays when another is active.
    db.execute("UPDATE \"Remote Tremlogs\" SET LeftDL = '0'");
    // The grid holds a copy of the figures, so the changed value appears only after it is filled
    // again.
    status.Fill_StatusGrid();
    EXPECT_EQ(status.StatusGrid->TextMatrix(1, 5), "0");
    main->bringToFront();
    QCoreApplication::processEvents();
    EXPECT_NE(ui::formIfLoaded<PullCustomer>(), nullptr);
}

// The customer picker and the graph browser close when they lose the focus; the status window,
// tested above, stays open. This test uses the graph browser.
TEST_F(EditorWindow, BrowseModesCloseWhenAnotherWindowIsActive)
{
    main->Command4->click();
    ASSERT_NE(ui::formIfLoaded<PullCustomer>(), nullptr);
    main->bringToFront();
    QCoreApplication::processEvents();
    EXPECT_EQ(ui::formIfLoaded<PullCustomer>(), nullptr);
}

TEST_F(EditorWindow, Screenshots)
{
    // Nothing is compared with a stored picture: the test fails only when a file cannot be
    // written. The target folder has to exist, since saving an image does not create it.
    const auto save = [](QWidget &w, const char *name) {
        const QString file =
            QDir(QStringLiteral(DUNMERE_SCREENSHOT_DIR)).filePath(QString::fromLatin1(name));
        EXPECT_TRUE(w.grab().save(file)) << file.toStdString();
    };
    save(*main, "dunmere-configuration.png");
    // The pictures follow the window's own path: the fixture leaves the configuration open, so
    // that is taken first, then the normal view with a log line to show, and last the status
    // window opened from it.
    main->cmdReturn->click();
    main->Log("Modem OK 2:30:05 PM");
    save(*main, "dunmere-normal.png");
    main->cmdStatus->click();
    save(Forms::PullCustomer(), "dunmere-status.png");
}

} // namespace
