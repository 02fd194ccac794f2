// The VX300 browser's life: loading on the stored folder or the command line,
// the activation rule, and closing, which stores the window's place and the
// sort and ends the program without any other window's closing steps.

#include "quillon/browse/KRPPresentVX300.h"
#include "quillon/comms/KRPDialog.h"
#include "quillon/comms/KRPPresentVX300Data.h"
#include "quillon/startup/WindowPlacement.h"

#include "common/AnalysisState.h"
#include "common/EventRecord.h"
#include "common/LinkBuffers.h"
#include "platform/fs/Paths.h"
#include "platform/serial/CommPort.h"
#include "platform/settings/Settings.h"
#include "platform/ui/VbColor.h"
#include "quillon/browse/BrowserMessages.h"
#include "quillon/browse/CommandLine.h"
#include "sim/SimSession.h"
#include "tests/quillon/browse/BrowserWindowFixture.h"
#include "tests/quillon/comms/LinkWindowSim.h"
#include "tests/support/QtTestSupport.h"
#include "texts/Texts.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QSignalBlocker>
#include <QtTest/QTest>

namespace {

using platform::fs::Paths;
using startuptest::setting;
namespace fx = vxfile::fixture;

// A waveform event file of the given number in folder.
void writeWaveform(const QString &folder, const QString &name, int eventNumber)
{
    fx::WaveformSpec spec = browsetest::waveform(std::uint16_t(eventNumber), {});
    ASSERT_TRUE(fx::writeFile(Paths::join(folder, name).toStdString(),
                              fx::encode(fx::makeWaveform(spec), fx::Kind::Vxz)));
}

// The browser with no command line, on folders of waveform events. A case
// begins with nothing of an earlier case's link left, and ends once its
// link window, ports and simulators have gone.
class BrowserLife : public browsetest::BrowserWithoutCommandLine {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(testsupport::noLinkLeftByAnEarlierCase());
        BrowserWithoutCommandLine::SetUp();
    }
    void TearDown() override
    {
        testsupport::endLinkCase(nullptr); // a case stops its own simulator
        BrowserWithoutCommandLine::TearDown();
    }

    // A folder (a path of this system or with a drive letter) holding waveform
    // events of these names, numbered 1, 2, ... in that order.
    static QString eventFolder(const QString &path, std::initializer_list<const char *> names)
    {
        const QString folder = QDir::cleanPath(Paths::fromWindows(path));
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        int n = 0;
        for (const char *name : names)
            writeWaveform(folder, QString::fromLatin1(name), ++n);
        return folder;
    }
};

// The folder the test program started in, taken as the program takes its own.
const QString StartFolder = QDir::currentPath();

// The user comes back to the window from another one.
void activate(KRPPresentVX300 &w)
{
    ui::Forms::activate(nullptr);
    ui::Forms::activate(&w);
}

void closeByUser(QWidget &w)
{
    QCloseEvent e;
    QApplication::sendEvent(&w, &e);
}

// Loading -------------------------------------------------------------------

TEST_F(BrowserLife, CommandLineNamesTheFolderAndTheRowToShow)
{
    const QString site =
        eventFolder(QStringLiteral("D:\\DATA"), {"00011.VXZ", "00012.VXZ", "00013.VXZ"});
    struct Case {
        const char *name;
        QString commandLine;
    };
    const Case cases[] = {
        {"drive-letter path", QStringLiteral("\"D:\\DATA\\00012.VXZ\"")},
        {"path of this system", site + QStringLiteral("/00012.VXZ")},
        {"relative to the start folder",
         QDir(StartFolder).relativeFilePath(site) + QStringLiteral("/00012.VXZ")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        browse::setCommandLineForTests(c.commandLine);
        common::Analysis_Zoomed = true;
        KRPPresentVX300 &w = Forms::KRPPresentVX300();
        EXPECT_FALSE(common::Analysis_Zoomed);
        EXPECT_EQ(w.lstfolders->Path(), site);
        EXPECT_EQ(w.lstfiles->Path(), site);
        EXPECT_EQ(w.lstdrives->Drive(), QStringLiteral("d:"));
        EXPECT_EQ(w.KRPDataDetail->TextMatrix(w.CROW->text().toInt(), 2),
                  QStringLiteral("00012.VXZ"));
        EXPECT_EQ(common::Current_File, Paths::join(site, QStringLiteral("00012.VXZ")));
        EXPECT_TRUE(common::Command_File.isEmpty());
        ui::Forms::destroyAll();
    }
}

TEST_F(BrowserLife, BareNameOnTheCommandLineStartsNormally)
{
    browse::setCommandLineForTests(QStringLiteral("00012.VXZ"));
    testsupport::answerButton(platform::dialogs::vbOK);
    KRPPresentVX300 &w = Forms::KRPPresentVX300();
    ASSERT_EQ(testsupport::messages().size(), 1u);
    EXPECT_EQ(testsupport::messages()[0].text,
              QStringLiteral("Command line failed. Starting normally."));
    EXPECT_EQ(testsupport::messages()[0].title, texts::LoadResString(1353));
    EXPECT_EQ(w.lstfolders->Path(), QDir::cleanPath(QDir::currentPath()));
    EXPECT_TRUE(common::Command_File.isEmpty());
}

// A folder that cannot be entered, stored or named: the stored folder goes
// back to the work folder.
TEST_F(BrowserLife, LostFolderIsReportedAndTheStoredFolderReset)
{
    const QString work = QStringLiteral("c:\\Quillon.TMP");
    for (const bool fromCommandLine : {false, true}) {
        SCOPED_TRACE(fromCommandLine ? "command line" : "stored folder");
        startuptest::saveSetting("Folder", QStringLiteral("C:\\Gone"));
        common::Settings_Cache.Folder = QStringLiteral("C:\\Gone");
        browse::setCommandLineForTests(fromCommandLine ? QStringLiteral("E:\\Gone\\00001.VXZ")
                                                       : QString());
        testsupport::answerButton(platform::dialogs::vbOK);
        KRPPresentVX300 &w = Forms::KRPPresentVX300();
        ASSERT_EQ(testsupport::messages().size(), 1u);
        EXPECT_EQ(testsupport::messages()[0].text, texts::LoadResString(1333));
        EXPECT_EQ(testsupport::messages()[0].title, texts::LoadResString(1257));
        EXPECT_EQ(setting("Folder"), work);
        EXPECT_EQ(setting("Drive"), QStringLiteral("c:"));
        EXPECT_EQ(w.lstfolders->Path(), Paths::fromWindows(work)); // the lists revert to it
        testsupport::clearMessages();
        ui::Forms::destroyAll();
    }
}

TEST_F(BrowserLife, OtherModelKeepsTheWindowAsBuilt)
{
    common::Settings_Cache.VXType = QStringLiteral("VX200");
    common::Settings_Cache.Folder = QStringLiteral("C:\\Gone"); // not even looked at
    common::Analysis_Zoomed = true;
    KRPPresentVX300 &w = Forms::KRPPresentVX300();
    EXPECT_FALSE(common::Analysis_Zoomed);
    EXPECT_TRUE(w.LROW->text().isEmpty());
    EXPECT_TRUE(testsupport::messages().empty());
}

// A menu separator is a line only: no text for a style to draw beside it.
TEST_F(BrowserLife, MenuSeparatorsCarryNoText)
{
    KRPPresentVX300 &w = Forms::KRPPresentVX300();
    int separators = 0;
    for (QMenu *menu : w.findChildren<QMenu *>())
        for (QAction *a : menu->actions())
            if (a->isSeparator()) {
                ++separators;
                EXPECT_TRUE(a->text().isEmpty()) << a->objectName().toStdString();
            }
    EXPECT_GE(separators, 5);
}

// A stored folder that is the one the lists start on is listed all the same.
TEST_F(BrowserLife, StoredFolderThatTheListsStartOnIsListed)
{
    const QString site = eventFolder(QStringLiteral("C:\\Start"), {"00001.VXZ", "00002.VXZ"});
    ASSERT_TRUE(QDir::setCurrent(site));
    common::Settings_Cache.Folder = site;
    KRPPresentVX300 &w = Forms::KRPPresentVX300();
    EXPECT_EQ(w.lstfolders->Path(), site);
    EXPECT_EQ(common::Event_List_Count, 2);
    EXPECT_TRUE(common::Settings_Cache.Folder.isEmpty()); // used once
}

// The pointer over the window's free area narrows the folder list back; the
// help menu's about entry shows the about box.
TEST_F(BrowserLife, WindowSurfaceAndAboutEntry)
{
    KRPPresentVX300 &w = Forms::KRPPresentVX300();
    w.Show();
    w.lstfolders->resize(ui::toPixelsX(5000), w.lstfolders->height());
    emit w.FormSurface->MouseMove(0, 0, 100, 100);
    EXPECT_EQ(w.lstfolders->width(), w.FFiles->width() - ui::toPixelsX(200));
    testsupport::answerButton(platform::dialogs::vbOK);
    w.AQLN->trigger();
    ASSERT_EQ(testsupport::messages().size(), 1u);
    EXPECT_EQ(testsupport::messages()[0].text, browse::aboutText());
}

// Activation ------------------------------------------------------------------

TEST_F(BrowserLife, ActivationRebuildsOnRequestAndFollowsTheSelection)
{
    const QString site = eventFolder(QStringLiteral("C:\\Site"), {"00001.VXZ", "00002.VXZ"});
    common::Settings_Cache.Folder = site;
    KRPPresentVX300 &w = Forms::KRPPresentVX300();
    w.Show();
    ASSERT_EQ(common::Event_List_Count, 2);

    // "-1" asks for a fresh listing: a file downloaded meanwhile shows up.
    writeWaveform(site, QStringLiteral("00003.VXZ"), 3);
    w.LROW->setText(QStringLiteral("-1"));
    w.CROW->setText(QStringLiteral("1"));
    common::Abort_Flag = QStringLiteral("Yes");
    activate(w);
    EXPECT_EQ(common::Abort_Flag, QStringLiteral("No"));
    EXPECT_EQ(common::Event_List_Count, 3);
    EXPECT_EQ(w.LROW->text(), QStringLiteral("1"));

    // A row chosen while the window was not active is shown now.
    {
        const QSignalBlocker quiet(w.KRPDataDetail);
        w.KRPDataDetail->setRow(2);
    }
    w.CROW->setText(QStringLiteral("2"));
    activate(w);
    EXPECT_EQ(w.LROW->text(), QStringLiteral("2"));
    EXPECT_EQ(common::Current_File, Paths::join(site, w.KRPDataDetail->TextMatrix(2, 2)));
}

// While the link window or a chart shows, activation changes nothing.
TEST_F(BrowserLife, ActivationWaitsWhileTheLinkWindowOrAChartShows)
{
    KRPPresentVX300 &w = Forms::KRPPresentVX300();
    w.Show();
    for (const bool link : {true, false}) {
        SCOPED_TRACE(link ? "link window" : "chart");
        if (link)
            Forms::KRPDialog().Show();
        else
            w.Show_ALT_Screen(QStringLiteral("BOM"));
        w.LROW->setText(QStringLiteral("-1"));
        common::Abort_Flag = QStringLiteral("Yes");
        activate(w);
        EXPECT_EQ(w.LROW->text(), QStringLiteral("-1"));
        EXPECT_EQ(common::Abort_Flag, QStringLiteral("Yes"));
        if (link)
            Forms::KRPDialog().Hide();
    }
    // The chart's close icon shows its picture (a red cross) and uncovers the event display.
    const QImage icon = w.BOMIcon->image();
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.pixelColor(icon.width() / 2, icon.height() / 2), QColor(Qt::red));
    w.BOMIcon_Click();
    EXPECT_TRUE(w.BOMPIC->isHidden());
    w.LROW->clear();
    activate(w);
    EXPECT_EQ(common::Abort_Flag, QStringLiteral("No"));
    EXPECT_EQ(w.LROW->text(), QStringLiteral("0"));
}

// Closing -----------------------------------------------------------------------

TEST_F(BrowserLife, ClosingStoresTheFolderPlaceAndSort)
{
    const QString site = eventFolder(QStringLiteral("D:\\Blasts"), {"00001.VXZ"});
    struct Case {
        int state;
        QString storedState; // WindowState afterwards
    };
    const Case cases[] = {{ui::vbNormal, QStringLiteral("0")},
                          {ui::vbMaximized, QStringLiteral("2")},
                          {ui::vbMinimized, QStringLiteral("2")}}; // the state stored before stays
    for (const Case &c : cases) {
        SCOPED_TRACE(c.state);
        startuptest::saveSetting("WindowState", QStringLiteral("2"));
        common::Settings_Cache.Folder = site;
        KRPPresentVX300 &w = Forms::KRPPresentVX300();
        w.Show();
        w.Move(600, 450, 12900, 7500);
        w.setVbWindowState(c.state);
        w.ColToSort->setText(QStringLiteral("4"));
        w.GridSortUD->setText(QStringLiteral("4"));
        closeByUser(w);
        EXPECT_FALSE(w.isLoaded());
        EXPECT_EQ(setting("Folder"), site);
        EXPECT_EQ(setting("Drive"), QStringLiteral("d:"));
        EXPECT_EQ(setting("WindowState"), c.storedState);
        // The size and place the window has when normal.
        const startup::WindowPlacement p = startup::readWindowPlacement();
        EXPECT_EQ(p.left, 600);
        EXPECT_EQ(p.top, 450);
        EXPECT_EQ(p.width, 12900);
        EXPECT_EQ(p.height, 7500);
        // Ascending by date, stored so that the next start's first sort gives it again.
        EXPECT_EQ(setting("ColToSort"), QStringLiteral("4"));
        EXPECT_EQ(setting("GridSortUD"), QStringLiteral("-6"));
        ui::Forms::destroyAll();
    }
}

TEST_F(BrowserLife, ClosingEndsTheProgramWithoutTheOtherWindowsClosingSteps)
{
    KRPPresentVX300 &w = Forms::KRPPresentVX300();
    w.Show();
    KRPPresentVX300Data &download = Forms::KRPPresentVX300Data();
    const QPointer<ui::Form> browser(&w), other(&download);
    for (const char *name : {"VANTAIN.TMP", "VANTAOUT.TMP", "VANTAFILE.TMP"}) {
        QFile f(startuptest::workFile(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    common::Settings_Cache.Folder = QStringLiteral("as it was");
    common::Abort_Flag = QStringLiteral("No");
    closeByUser(w);
    EXPECT_EQ(common::Abort_Flag, QStringLiteral("Yes")); // a running job stops at its next test
    EXPECT_TRUE(ui::Forms::programEnding());
    // The download window's closing steps (they hand its folder to the
    // browser and end the call) did not run; it goes as it is.
    EXPECT_TRUE(download.isLoaded());
    EXPECT_EQ(common::Settings_Cache.Folder, QStringLiteral("as it was"));
    for (const char *name : {"VANTAIN.TMP", "VANTAOUT.TMP", "VANTAFILE.TMP"})
        EXPECT_FALSE(QFile::exists(startuptest::workFile(name))) << name;
    testsupport::waitFor("the ended program's windows to go", [&] { return !browser && !other; });
}

// Closing the browser while the download window is connected to an
// instrument: neither the call's end nor a lock goes out, during a download
// the job stops at its next test, and the port closes with its window.
TEST_F(BrowserLife, ClosingWhileConnectedSendsNothingMoreToTheInstrument)
{
    for (const bool downloading : {false, true}) {
        SCOPED_TRACE(downloading ? "during a download" : "connected");
        const QString site = eventFolder(QStringLiteral("C:\\Site"), {});
        common::Settings_Cache.Folder = site;
        auto sim = std::make_unique<vxsim::SimSession>();
        sim->server->with([](vxsim::Instrument &in) {
            for (int n = 1; n <= 3; ++n) {
                fx::WaveformSpec spec;
                spec.eventNumber = std::uint16_t(n);
                spec.recordSeconds = 1;
                in.addEvent(fx::makeWaveform(spec));
            }
            return 0;
        });
        testsupport::hostOnLinkWindow(*sim);
        ASSERT_TRUE(sim->start());
        testsupport::pointLinkPortAtSimulator(QStringLiteral("Serial"));
        auto &c = common::Settings_Cache;
        c.TDelay = QStringLiteral("5");
        auto requests = [&] {
            return sim->server->with([](vxsim::Instrument &in) { return in.requests().size(); });
        };

        KRPPresentVX300 &w = Forms::KRPPresentVX300();
        w.Show();
        testsupport::answerButton(
            platform::dialogs::vbOK); // "Graph must be showing 'VEXAL MAIN MENU'"
        w.Toolbar1_ButtonClick(KRPPresentVX300::ContactButton);
        ASSERT_TRUE(sim->server->with([](vxsim::Instrument &in) { return in.unlocked; }));
        const QPointer<KRPDialog> link(ui::formIfLoaded<KRPDialog>());
        ASSERT_TRUE(link && link->VXInstrument->portOpen());
        serial::CommPort another; // another program's try at the port
        EXPECT_FALSE(another.setPortOpen(true)) << "the link window holds the port";

        std::size_t atClose = 0;
        auto close = [&] {
            atClose = requests();
            closeByUser(w);
        };
        if (downloading) {
            const QDir folder(site);
            // The second event comes late: the close lands while the download waits for it.
            sim->addFault({vxsim::FaultKind::Delay, "DEM", 1, 0.5, 0, 1, 1});
            sim->during([&] { return folder.entryList(QDir::Files).size() == 1; }, close);
            testsupport::answerButton(
                platform::dialogs::vbOK); // the log: the first event stored, the rest aborted
            Forms::KRPPresentVX300Data().DLAll_Click();
            EXPECT_EQ(QDir(site).entryList(QDir::Files).size(), 1u);
        } else {
            close();
        }
        sim->settle();
        testsupport::waitFor("the link window to go", [&] { return !link; });
        sim->settle();
        EXPECT_EQ(requests(), atClose);
        EXPECT_TRUE(sim->server->with(
            [](vxsim::Instrument &in) { return in.unlocked; })); // no lock, no call end
        // The port went with its window: another program opens it now.
        EXPECT_TRUE(another.setPortOpen(true)) << another.lastErrorText().toStdString();
        another.setPortOpen(false);
        sim->stop();
        testsupport::clearMessages();
        ui::Forms::destroyAll();
    }
}

// The contact command opens the download window with its indicator yellow;
// the download window's activation then opens the configured port, and a port
// that cannot be opened is reported and shown red.
TEST_F(BrowserLife, ContactCommandOpensTheDownloadWindow)
{
    platform::settings::SaveSetting(QStringLiteral("Quillon"), QStringLiteral("Ports"),
                                    QStringLiteral("COM1"),
                                    qEnvironmentVariable("QUILLON_TEST_SANDBOX") + "/no-such-port");
    common::Settings_Cache.comType = QStringLiteral("Serial");
    common::Settings_Cache.comPort = QStringLiteral("1");
    common::Settings_Cache.comSpeed = QStringLiteral("38400");
    common::Abort_Flag = QStringLiteral("Yes");
    testsupport::answerButton(platform::dialogs::vbOK);

    KRPPresentVX300 &w = Forms::KRPPresentVX300();
    w.Show();
    w.Toolbar1Button(KRPPresentVX300::ContactButton)->trigger();

    EXPECT_EQ(common::Abort_Flag, QStringLiteral("No"));
    auto &download = Forms::KRPPresentVX300Data();
    EXPECT_TRUE(download.Visible());
    EXPECT_EQ(ui::backColor(download.text5), 255);
    ASSERT_EQ(testsupport::messages().size(), 1u);
    EXPECT_EQ(testsupport::messages()[0].text, texts::LoadResString(1303));
}

} // namespace
