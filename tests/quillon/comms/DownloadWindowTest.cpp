// The download window's destination picker and pointer hints, the download
// log message, the hand-over of modem calls to the address book, the link
// window's inactivity watchdog and its Abort button's focus.

#include "quillon/browse/KRPPresentVX300.h"
#include "quillon/comms/KRPAddressBook.h"
#include "quillon/comms/KRPComms.h"
#include "quillon/comms/KRPDialog.h"
#include "quillon/comms/KRPPresentVX300Data.h"
#include "quillon/instrument/KRPQNConfig.h"
#include "quillon/instrument/KRPUpdater.h"
#include "quillon/startup/ConfigDatabase.h"

#include "common/Downloads.h"
#include "common/LinkBuffers.h"
#include "common/SettingsCache.h"
#include "platform/clock/Clock.h"
#include "platform/fs/Paths.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Twips.h"
#include "platform/ui/VbColor.h"
#include "sim/PtyServer.h"
#include "support/CaseSandbox.h"
#include "support/QtTestSupport.h"
#include "tests/quillon/comms/LinkWindowSim.h"
#include "tests/quillon/comms/ProgramLinkFixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QMouseEvent>

#include <functional>
#include <utility>

#include <gtest/gtest.h>

namespace {

using platform::fs::Paths;

class DownloadWindow : protected testsupport::WithProgramLink, public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(testsupport::noLinkLeftByAnEarlierCase());
        // Cases may run at the same time: each has a root folder of its own.
        settingstest::useCaseRoot(QStringLiteral("dw-"));
        QDir(Paths::root()).removeRecursively();
        QDir().mkpath(Paths::workFolder());
        site = Paths::join(Paths::root(), QStringLiteral("Site1"));
        QDir().mkpath(site);
        ASSERT_TRUE(Forms::KRPPresentVX300().moveListsTo(site));
        common::Settings_Cache.comType = QStringLiteral("Serial");
        common::Abort_Flag = QStringLiteral("No");
    }
    // A case's mapping of the ports ends with it: the terminal it named may
    // be another program's next.
    void TearDown() override { serial::CommPort::setDeviceResolver({}); }

    static int twips(int pixels) { return ui::toTwipsX(pixels); }

    QString site;
};

TEST_F(DownloadWindow, UnavailableDriveAsksRetryOrCancelAndKeepsTheFolder)
{
    KRPPresentVX300Data &w = Forms::KRPPresentVX300Data();
    ASSERT_EQ(w.OutFolders->Path(), site);
    testsupport::answerButton(platform::dialogs::vbRetry);
    testsupport::answerButton(platform::dialogs::vbCancel);
    w.OutDrives->setDrive(QStringLiteral("d:")); // no folder stands for drive d:
    const auto &m = testsupport::messages();
    ASSERT_EQ(m.size(), 2u); // asked again after Retry
    for (const auto &r : m) {
        EXPECT_EQ(r.text, QStringLiteral("d: is not accessible "));
        EXPECT_EQ(r.style, platform::dialogs::vbRetryCancel | platform::dialogs::vbCritical);
    }
    EXPECT_EQ(w.OutDrives->Drive(), QStringLiteral("d:"));
    EXPECT_EQ(w.OutFolders->Path(), site);

    // Once the drive is there, choosing it opens its folder.
    const QString d = Paths::join(Paths::root(), QStringLiteral("D"));
    QDir().mkpath(d);
    w.OutDrives->setDrive(QStringLiteral("c:"));
    w.OutDrives->setDrive(QStringLiteral("d:"));
    EXPECT_EQ(w.OutFolders->Path(), QDir::cleanPath(d));
    EXPECT_EQ(m.size(), 2u);
    // A folder change moves the drive list along without a drive change.
    ASSERT_TRUE(w.OutFolders->setPath(site));
    w.OutFolders_Change();
    EXPECT_EQ(w.OutDrives->Drive(), QStringLiteral("c:"));
    EXPECT_EQ(w.OutFolders->Path(), site);
}

TEST_F(DownloadWindow, DriveThatIsNoFolderGivesUnexpectedError)
{
    KRPPresentVX300Data &w = Forms::KRPPresentVX300Data();
    QFile e(
        Paths::join(Paths::root(), QStringLiteral("E"))); // a file where drive e:'s folder would be
    ASSERT_TRUE(e.open(QIODevice::WriteOnly));
    e.close();
    testsupport::answerButton(platform::dialogs::vbOK);
    w.OutDrives->setDrive(QStringLiteral("e:"));
    ASSERT_EQ(testsupport::messages().size(), 1u);
    EXPECT_EQ(testsupport::messages()[0].text,
              QStringLiteral("Unexpected Error 75 : Path/File access error"));
    EXPECT_EQ(testsupport::messages()[0].style, platform::dialogs::vbOKOnly);
    EXPECT_EQ(w.OutFolders->Path(), site);
    EXPECT_EQ(w.OutDrives->Drive(), QStringLiteral("e:"));
}

TEST_F(DownloadWindow, SystemDriveRootIsMarkedRedAndNewFoldersAreMade)
{
    KRPPresentVX300Data &w = Forms::KRPPresentVX300Data();
    EXPECT_EQ(ui::backColor(w.text5), 0x8000000B); // neither yellow nor green: no connection starts
    EXPECT_EQ(w.Label1->text(), QStringLiteral("Events stored in this graph - click to select"));
    ASSERT_TRUE(w.OutFolders->setPath(Paths::root()));
    w.OutFolders_Change();
    EXPECT_EQ(ui::foreColor(w.OutFolders), 255);
    EXPECT_EQ(ui::foreColor(w.FFiles), 255);
    ASSERT_TRUE(w.OutFolders->setPath(site));
    w.OutFolders_Change();
    EXPECT_EQ(ui::foreColor(w.OutFolders), 0);
    EXPECT_EQ(ui::foreColor(w.FFiles), ui::vbButtonText);

    // New folder: created and opened after Yes; nothing without a name or after No.
    testsupport::answerText(QStringLiteral("Blast7"));
    testsupport::answerButton(platform::dialogs::vbYes);
    w.MakeDir_Click();
    const QString made = Paths::join(site, QStringLiteral("Blast7"));
    EXPECT_TRUE(QFileInfo(made).isDir());
    EXPECT_EQ(w.OutFolders->Path(), made);
    EXPECT_EQ(testsupport::messages()[1].text,
              QStringLiteral("Create ") + made + QStringLiteral("?"));
    EXPECT_EQ(testsupport::messages()[1].title, QStringLiteral("Confirm"));
    testsupport::answerCancel();
    w.MakeDir_Click();
    testsupport::answerText(QStringLiteral("Other"));
    testsupport::answerButton(platform::dialogs::vbNo);
    w.MakeDir_Click();
    EXPECT_FALSE(QFileInfo::exists(Paths::join(made, QStringLiteral("Other"))));
    EXPECT_EQ(testsupport::messages().size(), 5u);
    // A folder that is there already cannot be made again.
    ASSERT_TRUE(w.OutFolders->setPath(site));
    testsupport::answerText(QStringLiteral("Blast7"));
    testsupport::answerButton(platform::dialogs::vbYes);
    testsupport::answerButton(platform::dialogs::vbOK);
    w.MakeDir_Click();
    EXPECT_EQ(testsupport::messages().back().text, QStringLiteral("Invalid request"));
    EXPECT_EQ(testsupport::messages().back().title, QStringLiteral("Error!"));
    EXPECT_EQ(w.OutFolders->Path(), site);
}

TEST_F(DownloadWindow, PointerHintsWidenTheFolderListAndHideTheAlert)
{
    KRPPresentVX300Data &w = Forms::KRPPresentVX300Data();
    EXPECT_EQ(twips(w.OutFolders->maximumWidth()), twips(ui::toPixelsX(1695)));
    struct Case {
        QWidget *over;
        int widthTwips;
    };
    const Case cases[] = {
        {w.OutFolders, 5000}, {w.DLAll, 5000},  {w.KRPDataDetail, 5000}, {w.MakeDir, 1695},
        {w.OutFolders, 5000}, {w.FFiles, 1695}, {w.OutFolders, 5000},    {&w, 1695},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.over->objectName().toStdString());
        w.txtDing->show();
        w.MouseMove(c.over);
        EXPECT_FALSE(w.txtDing->isVisibleTo(&w));
        EXPECT_EQ(w.OutFolders->maximumWidth(), ui::toPixelsX(c.widthTwips));
    }
    // The hints follow real pointer moves: over the list's own area.
    w.Show();
    w.txtDing->show();
    QWidget *area = w.OutFolders->viewport();
    const QPoint at(2, 2);
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(area->mapToGlobal(at)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(area, &move);
    EXPECT_EQ(w.OutFolders->maximumWidth(), ui::toPixelsX(5000));
    EXPECT_FALSE(w.txtDing->isVisibleTo(&w));
}

TEST_F(DownloadWindow, DownloadLogAsksToDownloadAgainOnlyAfterAFailure)
{
    platform::clock::VirtualClock clock; // the 2-second pause after the message
    platform::clock::ScopedClock scoped(clock);
    struct Case {
        QStringList lines;
        bool again;
    };
    const QString ok = common::downloadLogLine(0, Paths::join(site, QStringLiteral("00001.VXZ")));
    const Case cases[] = {
        {{ok, common::downloadLogLine(0, Paths::join(site, QStringLiteral("00002.VXZ")))}, false},
        {{ok, common::downloadLogLine(4, QStringLiteral("2"))}, true},
        {{QStringLiteral("No reply -----> Event # 3")}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.lines.join(QLatin1Char('|')).toStdString());
        QFile f(common::downloadLogPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write((c.lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
        f.close();
        testsupport::clearMessages();
        testsupport::answerButton(platform::dialogs::vbOK);
        QString shown = QStringLiteral("N");
        comms::Show_Download_Log(shown);
        EXPECT_EQ(shown, QStringLiteral("Y"));
        ASSERT_EQ(testsupport::messages().size(), 1u);
        const auto &m = testsupport::messages()[0];
        EXPECT_EQ(m.title, QStringLiteral("Important"));
        EXPECT_EQ(m.text.startsWith(
                      QStringLiteral("Please download again.\r\n\r\nStart of Summary\r\n\r\n")),
                  c.again);
        if (!c.again) {
            EXPECT_TRUE(m.text.startsWith(QStringLiteral("Start of Summary\r\n\r\n")));
        }
        for (const QString &line : c.lines)
            EXPECT_TRUE(m.text.contains(line + QStringLiteral("\r\n")));
        EXPECT_TRUE(m.text.endsWith(QStringLiteral("\r\n\r\nEnd of Summary")));
    }
}

TEST_F(DownloadWindow, ModemLinkHandsTheCallToTheAddressBook)
{
    QDir().mkpath(platform::fs::Paths::programFolder());
    ASSERT_TRUE(startup::Check_DB()); // the address book lists its rows from KRPCONFIG.mdb
    common::Settings_Cache.comType = QStringLiteral("Modem");
    vxsim::PtyServer server;
    ASSERT_TRUE(server.start());
    const QString device = QString::fromStdString(server.slavePath());
    serial::CommPort::setDeviceResolver([device](int) { return device; });
    KRPPresentVX300Data &w = Forms::KRPPresentVX300Data();
    KRPDialog &dlg = Forms::KRPDialog();

    w.Connect_Graph();
    KRPAddressBook &book = Forms::KRPAddressBook();
    EXPECT_TRUE(book.Visible());
    EXPECT_EQ(book.DLorRCorFU->text(), QStringLiteral("DL"));
    EXPECT_FALSE(book.DLorRCorFU->isVisibleTo(&book));

    // The download commands on an unconnected modem link close the port and
    // hand over again; nothing is sent.
    for (auto click : {&KRPPresentVX300Data::DLAll_Click, &KRPPresentVX300Data::DLLog_Click}) {
        book.Hide();
        book.DLorRCorFU->clear();
        ASSERT_TRUE(dlg.VXInstrument->setPortOpen(true));
        (w.*click)();
        EXPECT_FALSE(dlg.VXInstrument->portOpen());
        EXPECT_TRUE(book.Visible());
        EXPECT_EQ(book.DLorRCorFU->text(), QStringLiteral("DL"));
    }
    EXPECT_EQ(server.bytesIn(), 0u);

    Forms::KRPQNConfig().Connect_Graph();
    EXPECT_EQ(book.DLorRCorFU->text(), QStringLiteral("RC"));
    server.stop();
}

TEST_F(DownloadWindow, WatchdogHangsUpAfterSevenMinuteBoundariesAndClosesTheActiveWindow)
{
    platform::clock::VirtualClock clock(QDateTime(QDate(2024, 1, 1), QTime(12, 0, 0)));
    platform::clock::ScopedClock scoped(clock);
    vxsim::PtyServer server;
    ASSERT_TRUE(server.start());
    const QString device = QString::fromStdString(server.slavePath());
    serial::CommPort::setDeviceResolver([device](int) { return device; });
    common::Settings_Cache.comType = QStringLiteral("Serial");
    KRPDialog &dlg = Forms::KRPDialog();

    // 12:00:10 to 12:06:59 crosses 6 minute boundaries: no hang-up.
    ASSERT_TRUE(dlg.VXInstrument->setPortOpen(true));
    dlg.TimerReceive->setEnabled(true);
    common::Last_Receive_Time = QDateTime(QDate(2024, 1, 1), QTime(12, 0, 10));
    clock.set(QDateTime(QDate(2024, 1, 1), QTime(12, 6, 59)));
    Forms::KRPUpdater().Show();
    dlg.TimerReceive_Timer();
    EXPECT_TRUE(dlg.VXInstrument->portOpen());
    EXPECT_TRUE(testsupport::messages().empty());

    // 12:00:59 to 12:07:00 crosses 7.
    common::Last_Receive_Time = QDateTime(QDate(2024, 1, 1), QTime(12, 0, 59));
    clock.set(QDateTime(QDate(2024, 1, 1), QTime(12, 7, 0)));
    testsupport::answerButton(platform::dialogs::vbOK);
    dlg.TimerReceive_Timer();
    ASSERT_EQ(testsupport::messages().size(), 1u);
    EXPECT_EQ(testsupport::messages()[0].text, QStringLiteral("Online Timeout:"));
    EXPECT_EQ(common::Abort_Flag, QStringLiteral("Yes"));
    EXPECT_EQ(ui::formIfLoaded<KRPUpdater>(), nullptr);
    // the updater's unload takes the link window, its port closed, with it
    EXPECT_EQ(ui::formIfLoaded<KRPDialog>(), nullptr);
    server.stop();
}

// Each way out of the download window frees the device: another program (a
// second port object here) can open it at once.
TEST_F(DownloadWindow, EveryWayOutClosesThePort)
{
    vxsim::PtyServer server;
    ASSERT_TRUE(server.start());
    const QString device = QString::fromStdString(server.slavePath());
    serial::CommPort::setDeviceResolver([device](int) { return device; });
    const auto deviceIsFree = [] {
        serial::CommPort other;
        return other.setPortOpen(true);
    };
    const std::pair<const char *, std::function<void(KRPPresentVX300Data &)>> waysOut[] = {
        {"configuration button",
         [](KRPPresentVX300Data &w) {
             // The configuration window's own connection finds no port configured here.
             testsupport::answerButton(platform::dialogs::vbOK);
             w.Command2_Click();
             testsupport::clearMessages();
         }},
        {"unload", [](KRPPresentVX300Data &w) { w.Unload(); }},
        {"program end", [](KRPPresentVX300Data &) { ui::Forms::unloadAll(); }},
    };
    for (const auto &[name, leave] : waysOut) {
        SCOPED_TRACE(name);
        KRPPresentVX300Data &w = Forms::KRPPresentVX300Data();
        w.Show();
        ASSERT_TRUE(Forms::KRPDialog().VXInstrument->setPortOpen(true));
        ASSERT_FALSE(deviceIsFree());
        leave(w);
        EXPECT_TRUE(deviceIsFree());
        ui::Forms::unloadAll();
    }
    EXPECT_TRUE(testsupport::messages().empty());
    server.stop();
}

// The link's port is the link window's serial control while the window is
// loaded. The unload closes it and puts a new one in its place (port 1 at
// 9600,N,8,1, as the first load found it); the window hears the port's events
// again only once it has loaded again.
TEST_F(DownloadWindow, TheLinkWindowLendsTheLinksPortWhileLoadedAndItsUnloadResetsIt)
{
    common::Settings_Cache.comType = QStringLiteral("Serial");
    KRPPresentVX300Data &w = Forms::KRPPresentVX300Data();
    KRPDialog &dlg = Forms::KRPDialog();
    comms::WorkbenchLink &link = programLink.link();
    ASSERT_EQ(dlg.VXInstrument.data(), &link.port());
    // The window's carrier event on the download window's box: whether a drop
    // on the link's port reaches the link window.
    const auto carrierDropReachesTheWindow = [&] {
        vxsim::PtyServer server;
        if (!server.start())
            return false;
        const QString device = QString::fromStdString(server.slavePath());
        serial::CommPort::setDeviceResolver([device](int) { return device; });
        ui::setBackColor(w.text5, ui::vbGreen);
        serial::CommPort &port = link.port();
        EXPECT_TRUE(port.setPortOpen(true));
        server.stop();
        EXPECT_TRUE(testsupport::waitFor("the port to hear the carrier drop", [&port] {
            port.pollNow();
            return !port.cdHolding();
        }));
        QCoreApplication::processEvents(); // the port's event
        port.setPortOpen(false);
        return ui::backColor(w.text5) == ui::vbRed;
    };
    EXPECT_TRUE(carrierDropReachesTheWindow());

    vxsim::PtyServer server;
    ASSERT_TRUE(server.start());
    const QString device = QString::fromStdString(server.slavePath());
    serial::CommPort::setDeviceResolver([device](int) { return device; });
    ASSERT_TRUE(dlg.VXInstrument->setCommPort(3));
    ASSERT_TRUE(dlg.VXInstrument->setSettings(QStringLiteral("38400,N,8,1")));
    ASSERT_TRUE(dlg.VXInstrument->setPortOpen(true));
    dlg.Unload();
    EXPECT_EQ(dlg.VXInstrument.data(), nullptr);
    EXPECT_FALSE(link.port().portOpen());
    EXPECT_EQ(link.port().commPort(), 1);
    EXPECT_EQ(link.port().settings(), QStringLiteral("9600,N,8,1"));
    serial::CommPort other;
    EXPECT_TRUE(other.setPortOpen(true)) << "the device is free";
    other.setPortOpen(false);
    server.stop();
    EXPECT_FALSE(carrierDropReachesTheWindow()) << "unloaded";

    EXPECT_EQ(Forms::KRPDialog().VXInstrument.data(), &link.port());
    EXPECT_TRUE(carrierDropReachesTheWindow()) << "loaded again";
    EXPECT_TRUE(testsupport::messages().empty());
}

// Delivers the window system's late activations, then what they scheduled.
void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// The link window shown over the download window, the focus on its Abort
// button; the user has just gone to the download window.
KRPDialog &linkWindowOverDownloadWindow()
{
    KRPPresentVX300Data &downloads = Forms::KRPPresentVX300Data();
    downloads.Show();
    KRPDialog &dlg = Forms::KRPDialog();
    dlg.Show();
    dlg.Abort->setFocus();
    settle();
    ui::Screen::setActiveForm(&downloads);
    return dlg;
}

TEST_F(DownloadWindow, FocusMovedOffAbortByTheUserBringsTheLinkWindowBack)
{
    const std::pair<Qt::FocusReason, bool> moves[] = {
        {Qt::TabFocusReason, true}, {Qt::MouseFocusReason, true}, {Qt::OtherFocusReason, false}};
    for (const auto &[reason, comesBack] : moves) {
        SCOPED_TRACE(reason);
        KRPDialog &dlg = linkWindowOverDownloadWindow();
        QFocusEvent out(QEvent::FocusOut, reason);
        QApplication::sendEvent(dlg.Abort, &out);
        settle();
        EXPECT_EQ(ui::Screen::ActiveForm() == &dlg, comesBack);
        ui::Forms::unloadAll();
        settle();
    }
}

// The Abort button goes while it has the focus: the filter sees its last
// events (the focus leaving as the window hides, then its destruction), and
// nothing it schedules acts once the window is gone.
TEST_F(DownloadWindow, LinkWindowGoesWithTheFocusOnAbort)
{
    const std::pair<const char *, std::function<void()>> waysOut[] = {
        {"unload", [] { Forms::KRPDialog().Unload(); }},
        {"program end", [] { ui::Forms::destroyAll(); }},
    };
    for (const auto &[name, leave] : waysOut) {
        SCOPED_TRACE(name);
        KRPDialog &dlg = linkWindowOverDownloadWindow();
        ASSERT_EQ(QApplication::focusWidget(), dlg.Abort.data());
        const QPointer<QPushButton> abort(dlg.Abort);
        const QPointer<KRPDialog> window(&dlg);
        const QPointer<KRPPresentVX300Data> downloads(ui::formIfLoaded<KRPPresentVX300Data>());
        leave();
        settle();
        EXPECT_TRUE(abort.isNull());
        EXPECT_EQ(ui::formIfLoaded<KRPDialog>(), nullptr);
        EXPECT_FALSE(window && window->isVisible());
        // The download window, where one is left, stays in front.
        EXPECT_EQ(ui::Screen::ActiveForm(), downloads.data());
        ui::Forms::unloadAll();
        settle();
    }
    EXPECT_TRUE(testsupport::messages().empty());
}

} // namespace
