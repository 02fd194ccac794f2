// The download window against the instrument simulator on a real
// pseudo-terminal, in virtual time.

#include "link/VxFrames.h"
#include "quillon/browse/KRPPresentVX300.h"
#include "quillon/comms/KRPAddressBook.h"
#include "quillon/comms/KRPComms.h"
#include "quillon/comms/KRPDialog.h"
#include "quillon/comms/KRPPresentVX300Data.h"
#include "quillon/printing/KRPExportSL.h"
#include "quillon/startup/ConfigDatabase.h"

#include "common/DownloadLog.h"
#include "common/Downloads.h"
#include "common/EventRecord.h"
#include "common/LinkBuffers.h"
#include "common/SettingsCache.h"
#include "platform/fs/Paths.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Twips.h"
#include "platform/ui/VbColor.h"
#include "platform/ui/VbTimer.h"
#include "sim/SimEvents.h"
#include "sim/SimSession.h"
#include "support/CaseSandbox.h"
#include "support/QtTestSupport.h"
#include "tests/quillon/comms/LinkWindowSim.h"
#include "texts/Texts.h"
#include "vxfile/vexal.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFontMetrics>
#include <QLocale>

#include "support/TextFit.h"
#include "tests/quillon/comms/ProgramLinkFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

namespace {

namespace fx = vxfile::fixture;
using platform::fs::Paths;

struct SimSetup {
    vxsim::Model model = vxsim::Model::VX300;
    vxsim::Form form = vxsim::Form::Binary;
};

class LinkE2E : protected testsupport::WithProgramLink, public ::testing::Test {
protected:
    void start(SimSetup s = {})
    {
        // Cases of this file may run at the same time: each has its own
        // root folder and its own device. A device an earlier case left
        // port 1 mapped onto may be another program's simulator by now.
        EXPECT_EQ(serial::CommPort::devicePathFor(1), serial::CommPort::defaultDevicePath(1))
            << "an earlier case left port 1 mapped onto a device";
        settingstest::useCaseRoot(QStringLiteral("root-"));
        // The settings as a fresh program has them: no folder an earlier case browsed.
        common::Settings_Cache = common::SettingsCache{};
        QDir().mkpath(Paths::workFolder());
        dest = Paths::join(Paths::root(), QStringLiteral("Site1"));
        QDir(dest).removeRecursively();
        QDir().mkpath(dest);
        QFile::remove(common::downloadLogPath());
        sim = std::make_unique<vxsim::SimSession>();
        server = sim->server.get();
        server->with([&](vxsim::Instrument &in) {
            in.config.model = s.model;
            in.config.form = s.form;
            in.config.modelName = s.model == vxsim::Model::VX400 ? "VX400" : "VX300";
            const fx::Model fm =
                s.model == vxsim::Model::VX400 ? fx::Model::VX400 : fx::Model::VX300;
            for (int n = 1; n <= 3; ++n) {
                events.push_back(vxsim::shortEvent(n, fm));
                in.addEvent(events.back());
            }
            fx::BarSpec b;
            b.model = fm;
            b.eventNumber = 4;
            b.eventTime = fx::Stamp{21, 3, 9, 9, 0, 0};
            events.push_back(fx::makeBarGraph(b));
            in.addEvent(events.back(), true);
            return 0;
        });
        testsupport::hostOnLinkWindow(*sim);
        ASSERT_TRUE(sim->start());
        testsupport::pointLinkPortAtSimulator(QStringLiteral("Serial"));
        auto &c = common::Settings_Cache;
        c.TDelay = QStringLiteral("5");
        c.Units = QStringLiteral("IN");
        c.DisplayTime = false;
        ASSERT_TRUE(Forms::KRPPresentVX300().moveListsTo(dest));
        common::Abort_Flag = QStringLiteral("No");
    }

    // Runs what once, in the middle of the running dialogue, as soon as
    // when() holds: a click or a close that comes in meanwhile.
    void during(std::function<bool()> when, std::function<void()> what)
    {
        sim->during(std::move(when), std::move(what));
    }
    static void closeByUser(QWidget &w)
    {
        QCloseEvent e;
        QApplication::sendEvent(&w, &e);
    }
    // Every entry of the destination folder, hidden and temporary ones too.
    QStringList entries()
    {
        return QDir(dest).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                    QDir::Name);
    }
    void expectSameEvent(const QString &file, size_t n)
    {
        const QString flat = Paths::join(Paths::workFolder(), QStringLiteral("check.tmp"));
        ASSERT_EQ(vexal_ReadVexalCreateTmp(QFile::encodeName(Paths::join(dest, file)).constData(),
                                           QFile::encodeName(flat).constData()),
                  0);
        EXPECT_EQ(fx::readFile(flat.toStdString()), fx::flatFile(events[n]));
    }

    void TearDown() override
    {
        ui::Forms::unloadAll();
        if (sim)
            sim->stop();
    }

    // Opens the download window as the browser's contact command does.
    KRPPresentVX300Data &connect()
    {
        testsupport::answerButton(
            platform::dialogs::vbOK); // "Graph must be showing 'VEXAL MAIN MENU'"
        KRPPresentVX300Data &w = Forms::KRPPresentVX300Data();
        ui::setBackColor(w.text5, 65535);
        w.Form_Activate();
        return w;
    }

    std::string raw()
    {
        return server->with([](vxsim::Instrument &in) { return in.rawInput(); });
    }
    std::vector<vxsim::Request> requests()
    {
        return server->with([](vxsim::Instrument &in) { return in.requests(); });
    }
    int count(const std::string &m)
    {
        int n = 0;
        for (const auto &r : requests())
            n += r.mnemonic == m;
        return n;
    }
    void expectAllAccepted()
    {
        for (const auto &r : requests())
            EXPECT_TRUE(r.accepted) << r.raw << ": " << r.problem;
    }
    QStringList files() { return QDir(dest).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
    QStringList logLines()
    {
        QFile f(common::downloadLogPath());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
    void fault(vxsim::Fault f)
    {
        server->with([&](vxsim::Instrument &in) {
            in.addFault(f);
            return 0;
        });
    }

    // Downloads all events and checks that every file the log calls a
    // success holds exactly the event of its row, and that no other file
    // was stored. Returns the rows logged "Success".
    int downloadAllAndCheckFiles(KRPPresentVX300Data &w)
    {
        testsupport::answerButton(platform::dialogs::vbOK); // the download log
        w.DLAll_Click();
        const QStringList lines = logLines();
        EXPECT_EQ(lines.size(), 3); // one per complete event
        QStringList stored;
        const QString flat = Paths::join(Paths::workFolder(), QStringLiteral("check.tmp"));
        const QString success = QStringLiteral("Success -----> ");
        for (int row = 0; row < lines.size() && row < 3; ++row) {
            if (!lines[row].startsWith(success))
                continue;
            const QString path = lines[row].mid(success.size());
            stored << QFileInfo(path).fileName();
            EXPECT_TRUE(stored.last().startsWith(
                QStringLiteral("%1").arg(row + 1, 5, 10, QLatin1Char('0'))))
                << path.toStdString();
            EXPECT_EQ(vexal_ReadVexalCreateTmp(QFile::encodeName(path).constData(),
                                               QFile::encodeName(flat).constData()),
                      0);
            EXPECT_EQ(fx::readFile(flat.toStdString()), fx::flatFile(events[size_t(row)]))
                << path.toStdString();
        }
        stored.sort();
        EXPECT_EQ(files(), stored);
        return int(stored.size());
    }

    std::unique_ptr<vxsim::SimSession> sim;
    vxsim::PtyServer *server = nullptr;
    std::vector<fx::Event> events;
    QString dest;
};

TEST_F(LinkE2E, UnlockAndQuickSummaryFillTheGrid)
{
    start();
    KRPPresentVX300Data &w = connect();
    EXPECT_EQ(raw().substr(0, 30), std::string("UNL6194B\r\r\nDQMx0000000016FF\r"));
    expectAllAccepted();
    EXPECT_EQ(common::Instrument_Code, QStringLiteral("VX3"));
    EXPECT_EQ(Forms::KRPPresentVX300().BinCompText->text(), QStringLiteral(".VXC"));
    EXPECT_EQ(ui::backColor(w.text5), 65280);
    EXPECT_EQ(w.text5->text(), texts::LoadResString(1616) + QStringLiteral(" = 4"));
    EXPECT_EQ(w.VXText->text(), QStringLiteral("VX300"));
    ui::FlexGrid &g = *w.KRPDataDetail;
    EXPECT_EQ(g.Rows(), 5);
    EXPECT_EQ(g.TextMatrix(1, 1), QStringLiteral("W"));
    EXPECT_EQ(g.TextMatrix(2, 2), QStringLiteral("2"));
    EXPECT_EQ(g.TextMatrix(3, 3), QStringLiteral("03-Mar-21"));
    EXPECT_EQ(g.TextMatrix(3, 4), QStringLiteral("14:07"));
    EXPECT_EQ(g.TextMatrix(4, 1), QStringLiteral("B"));
    EXPECT_EQ(g.TextMatrix(4, 3), QStringLiteral("INC"));
    EXPECT_EQ(g.cellBackColorAt(4, 3), 255);
    EXPECT_EQ(count("DSM"), 0);
    w.adjustSize(); // laid out as it shows, without showing (which would contact again)
    const auto cuts = testsupport::textCuts(w); // the listed events' texts show whole
    EXPECT_TRUE(cuts.empty()) << testsupport::describe(cuts).toStdString();
}

// Month names follow the user's language; the event type, number, date and
// time columns fit the widest text they show, their headings too, in the
// grid's own font (a cut "W" reads "V").
TEST_F(LinkE2E, DateAndTimeColumnsFitTheTextShownInEveryLanguage)
{
    struct LocaleGuard {
        ~LocaleGuard() { QLocale::setDefault(QLocale::system()); }
    } guard;
    const struct {
        const char *locale;
        const char *march;
    } cases[] = {{"de_DE", "03-M\u00e4rz-21"}, {"fr_FR", "03-mars-21"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.locale);
        QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
        start();
        testsupport::answerButton(
            platform::dialogs::vbOK); // "Graph must be showing 'VEXAL MAIN MENU'"
        KRPPresentVX300Data &w = Forms::KRPPresentVX300Data();
        QFont large = w.KRPDataDetail->font();
        large.setPointSize(18);
        w.KRPDataDetail->setFont(large);
        ui::setBackColor(w.text5, 65535);
        w.Form_Activate();
        const ui::FlexGrid &g = *w.KRPDataDetail;
        ASSERT_EQ(g.Rows(), 5);
        EXPECT_EQ(g.TextMatrix(3, 3), QString::fromUtf8(c.march));
        const QFontMetrics fm(large);
        for (int col = 1; col <= 4; ++col)
            for (int row = 0; row < g.Rows(); ++row)
                EXPECT_LE(ui::toTwipsX(fm.horizontalAdvance(g.TextMatrix(row, col))),
                          g.ColWidth(col))
                    << g.TextMatrix(row, col).toStdString();
        TearDown();
        events.clear();
    }
}

TEST_F(LinkE2E, UnlockInBothFormsAndModels)
{
    struct Case {
        vxsim::Model model;
        vxsim::Form form;
        const char *code;
        const char *mode;
        int unlocks;
    };
    const Case cases[] = {
        {vxsim::Model::VX400, vxsim::Form::Binary, "VX4", ".VXC", 1},
        {vxsim::Model::VX400, vxsim::Form::Hex, "VX4", ".VXH", 6},
        {vxsim::Model::VX300, vxsim::Form::Hex, "VX3", ".VXH", 6},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        start({c.model, c.form});
        KRPPresentVX300Data &w = connect();
        EXPECT_EQ(count("UNL"), c.unlocks);
        EXPECT_EQ(common::Instrument_Code, QString::fromLatin1(c.code));
        EXPECT_EQ(Forms::KRPPresentVX300().BinCompText->text(), QString::fromLatin1(c.mode));
        EXPECT_EQ(w.text5->text(), texts::LoadResString(1616) + QStringLiteral(" = 4"));
        expectAllAccepted();
        TearDown();
        events.clear();
    }
}

// The unlock toggles: an unlock reply later than the silence allowance must
// not leave the instrument locked by the retry. Late once or every time, at
// both silence allowances, every contact connects and lists its events, and
// the last unlock reply the instrument sent says unlocked.
TEST_F(LinkE2E, LateUnlockRepliesStillConnect)
{
    for (const char *cdelay : {"1", "2"})
        for (const double late : {0.5, 1.5, 2.5, 4.0})
            for (const int times : {1, -1}) {
                SCOPED_TRACE(testing::Message() << "CDelay " << cdelay << ", " << late << " s late "
                                                << (times == 1 ? "once" : "every time"));
                start();
                common::Settings_Cache.CDelay = QString::fromLatin1(cdelay);
                fault({vxsim::FaultKind::Delay, "UNL", times, late});
                KRPPresentVX300Data &w = connect();
                EXPECT_EQ(w.text5->text(), texts::LoadResString(1616) + QStringLiteral(" = 4"));
                EXPECT_EQ(ui::backColor(w.text5), 65280);
                EXPECT_EQ(w.KRPDataDetail->Rows(), 5);
                EXPECT_TRUE(server->with([](vxsim::Instrument &in) { return in.unlocked; }));
                EXPECT_LE(count("UNL"), 10);
                for (const auto &m : testsupport::messages())
                    EXPECT_FALSE(m.text.contains(QStringLiteral("Summary not received")));
                TearDown();
                events.clear();
            }
}

TEST_F(LinkE2E, FullSummaryWhenQuickOneFails)
{
    start();
    server->with([](vxsim::Instrument &in) {
        in.config.answerDqm = false;
        return 0;
    });
    KRPPresentVX300Data &w = connect();
    EXPECT_EQ(count("DQM"), 3);
    EXPECT_EQ(count("DSM"), 1);
    EXPECT_NE(raw().find("DSMx0000000042MODEL123SN123456112233XX9999\r\n\r"), std::string::npos);
    EXPECT_EQ(w.VXText->text(), QStringLiteral("Tremlog"));
    EXPECT_EQ(w.KRPDataDetail->TextMatrix(4, 3), QStringLiteral("current"));
    EXPECT_EQ(w.KRPDataDetail->TextMatrix(4, 4), QStringLiteral("record"));
    expectAllAccepted();
}

TEST_F(LinkE2E, RefusedUnlockIsReportedAsAFailure)
{
    start();
    server->with([](vxsim::Instrument &in) {
        in.config.unlockCode = "1111";
        return 0;
    });
    testsupport::answerButton(platform::dialogs::vbOK); // the unlock failure
    KRPPresentVX300Data &w = connect();
    EXPECT_EQ(count("UNL"), 10);
    EXPECT_EQ(count("DQM"), 0);
    EXPECT_EQ(ui::backColor(w.text5), 255);
    EXPECT_EQ(common::Abort_Flag, QStringLiteral("Yes"));
    for (const auto &m : testsupport::messages())
        EXPECT_FALSE(m.text.contains(QStringLiteral("6194")));
}

TEST_F(LinkE2E, DownloadAllWritesOneFilePerCompleteEvent)
{
    start();
    KRPPresentVX300Data &w = connect();
    testsupport::answerButton(platform::dialogs::vbOK); // the download log
    w.DLAll_Click();
    EXPECT_EQ(files(), (QStringList{"00001.VXZ", "00002.VXZ", "00003.VXZ"}));
    EXPECT_EQ(logLines().size(), 3);
    EXPECT_EQ(count("DEM"), 3); // the incomplete event is not requested
    EXPECT_NE(raw().find(vxlink::demRequest(2).toStdString() + "\r"), std::string::npos);
    expectAllAccepted();
    // Each file holds exactly the event the instrument sent.
    const QString flat = Paths::join(Paths::workFolder(), QStringLiteral("check.tmp"));
    for (int n = 0; n < 3; ++n) {
        const QString path = Paths::join(dest, files()[n]);
        ASSERT_EQ(vexal_ReadVexalCreateTmp(QFile::encodeName(path).constData(),
                                           QFile::encodeName(flat).constData()),
                  0);
        EXPECT_EQ(fx::readFile(flat.toStdString()), fx::flatFile(events[size_t(n)]));
    }
    // A second download keeps the first files.
    testsupport::answerButton(platform::dialogs::vbOK);
    w.DLAll_Click();
    EXPECT_EQ(files().size(), 6);
    EXPECT_TRUE(files().contains(QStringLiteral("00001(1).VXZ")));
    // Closing the window lists the new files in the browser.
    ASSERT_TRUE(w.Unload());
    auto &listed = *Forms::KRPPresentVX300().lstfiles;
    QStringList names;
    for (int i = 0; i < listed.ListCount(); ++i)
        names << listed.List(i);
    EXPECT_EQ(names, files());
}

// The progress window loaded for a VX200 session names the VX300 once the
// settings hold it: the caption follows the model each time the window shows.
TEST_F(LinkE2E, AfterAVx200SessionTheProgressWindowNamesTheVx300)
{
    start();
    auto &model = common::Settings_Cache.VXType;
    // The other cases run with the model this case found.
    const struct Restore {
        QString &model;
        QString was;
        ~Restore() { model = was; }
    } restore{model, model};
    model = QStringLiteral("VX200");
    KRPDialog &dlg = Forms::KRPDialog(); // a VX200 directory read shows it, then hides it
    dlg.Show();
    ASSERT_EQ(dlg.Caption(), QStringLiteral("VX200 - ") + texts::LoadResString(1226));
    dlg.Hide();
    model = QStringLiteral("VX300");
    KRPPresentVX300Data &w = connect();
    QString shown;
    during([this] { return count("DEM") == 1; },
           [&shown] {
               if (auto *d = ui::formIfLoaded<KRPDialog>(); d && d->isVisible())
                   shown = d->Caption();
           });
    testsupport::answerButton(platform::dialogs::vbOK); // the download log
    w.DLAll_Click();
    EXPECT_EQ(shown, QStringLiteral("VX300 - ") + texts::LoadResString(1226));
}

TEST_F(LinkE2E, DownloadMarkedEventsInHexForm)
{
    start({vxsim::Model::VX400, vxsim::Form::Hex});
    KRPPresentVX300Data &w = connect();
    w.KRPDataDetail->setTextMatrix(2, 0, QStringLiteral("X"));
    testsupport::answerButton(platform::dialogs::vbOK);
    w.DLSelected_Click();
    EXPECT_EQ(files(), QStringList{QStringLiteral("00002.VX4")});
    EXPECT_EQ(count("DEM"), 1); // complete at the first try in hex form too
}

TEST_F(LinkE2E, FaultyRepliesLeaveNoFile)
{
    struct Case {
        vxsim::Fault fault;
        const char *logged;
    };
    const Case cases[] = {
        {{vxsim::FaultKind::WrongCrc, "DEM", -1}, "CRC"},
        {{vxsim::FaultKind::Silence, "DEM", -1}, "No reply"},
        {{vxsim::FaultKind::Truncate, "DEM", -1, 0, 900}, "Partially"},
        {{vxsim::FaultKind::Garble, "DEM", -1, 0, 800, 3}, "("},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.logged);
        start();
        KRPPresentVX300Data &w = connect();
        fault(c.fault);
        w.KRPDataDetail->setTextMatrix(1, 0, QStringLiteral("X"));
        testsupport::answerButton(platform::dialogs::vbOK);
        w.DLSelected_Click();
        EXPECT_TRUE(files().isEmpty());
        EXPECT_EQ(count("DEM"), 4);
        ASSERT_EQ(logLines().size(), 1);
        EXPECT_TRUE(logLines()[0].contains(QString::fromLatin1(c.logged)))
            << logLines()[0].toStdString();
        TearDown();
        events.clear();
    }
}

// Line faults on the event reply, once (the next try gets a good reply) or
// every time: no scenario may store a file that is not its row's event.
TEST_F(LinkE2E, FaultSweepStoresOnlyTheRowsOwnEvents)
{
    using K = vxsim::FaultKind;
    struct Case {
        const char *name;
        vxsim::Form form;
        K kind;
        int times;
        std::size_t at;
        std::size_t count;
        double seconds;
        int stored;
    };
    // Offsets count reply bytes (CR LF, frame, CR LF); "from the end" cases
    // are placed by the reply size below (at = 0 there means the CRC region).
    const Case cases[] = {
        {"late 0.5 s every time", vxsim::Form::Binary, K::Delay, -1, 0, 0, 0.5, 3},
        {"late 2.5 s every time", vxsim::Form::Binary, K::Delay, -1, 0, 0, 2.5, 3},
        {"late 2.5 s once", vxsim::Form::Binary, K::Delay, 1, 0, 0, 2.5, 3},
        {"late 4 s every time, hex", vxsim::Form::Hex, K::Delay, -1, 0, 0, 4, -1},
        {"CRC cut every time", vxsim::Form::Binary, K::CutCrc, -1, 0, 0, 0, 0},
        {"CRC cut every time, hex", vxsim::Form::Hex, K::CutCrc, -1, 0, 0, 0, 0},
        {"CRC cut once", vxsim::Form::Binary, K::CutCrc, 1, 0, 0, 0, 3},
    };
    auto run = [&](const Case &c, std::size_t at, std::size_t count) {
        SCOPED_TRACE(testing::Message() << c.name << " at " << at << " count " << count);
        start({vxsim::Model::VX300, c.form});
        common::Settings_Cache.CDelay = QStringLiteral("1");
        KRPPresentVX300Data &w = connect();
        fault({c.kind, "DEM", c.times, c.seconds, at, count});
        const int stored = downloadAllAndCheckFiles(w);
        if (c.stored >= 0) {
            EXPECT_EQ(stored, c.stored);
        }
        TearDown();
        events.clear();
    };
    for (const Case &c : cases)
        run(c, c.at, c.count);

    // Bytes lost at the start, in the samples and next to the CRC, in both
    // forms: 1 to 12 bytes (twice as many hex digits), once and every time.
    start();
    const std::size_t binaryReply =
        server->with([](vxsim::Instrument &in) { return in.replySize(1); });
    TearDown();
    events.clear();
    for (const vxsim::Form form : {vxsim::Form::Binary, vxsim::Form::Hex}) {
        const std::size_t scale = form == vxsim::Form::Hex ? 2 : 1;
        const std::size_t nearCrc = scale * (binaryReply - 4 - 4 - 6);
        for (const std::size_t at : {scale * 300, scale * 2000, nearCrc})
            for (const std::size_t n : {1, 3, 4, 7, 8, 12})
                for (const int times : {1, -1}) {
                    const Case c{"drop", form,      K::Drop, times,
                                 at,     scale * n, 0,       times == 1 ? 3 : 0};
                    run(c, at, scale * n);
                }
    }
}

TEST_F(LinkE2E, DroppedLineEndsTheDownload)
{
    start();
    KRPPresentVX300Data &w = connect();
    fault({vxsim::FaultKind::DropLine, "DEM", 1, 0, 500});
    testsupport::answerButton(platform::dialogs::vbOK);
    w.DLAll_Click();
    EXPECT_TRUE(files().isEmpty());
    EXPECT_FALSE(logLines().isEmpty());
}

TEST_F(LinkE2E, ClosingTheWindowMidDialogueAbortsAndKeepsWhatWasDone)
{
    enum class At { Unlock, BetweenEvents, InsideAReply };
    struct Case {
        At at;
        const char *name;
    };
    const Case cases[] = {{At::Unlock, "unlock"},
                          {At::BetweenEvents, "between events"},
                          {At::InsideAReply, "inside a reply"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        start();
        auto closeWhen = [&](std::function<bool()> when) {
            during(std::move(when), [] {
                if (auto *w = ui::formIfLoaded<KRPPresentVX300Data>())
                    closeByUser(*w);
            });
        };
        if (c.at == At::Unlock) {
            closeWhen([&] { return count("UNL") > 0; });
            connect();
            EXPECT_EQ(count("DQM"), 0);
        } else {
            KRPPresentVX300Data &w = connect();
            const std::uint64_t before = serial::CommPort::processBytesIn();
            if (c.at == At::InsideAReply) {
                // Every reply stops short, so part of the first one is in when the close comes.
                fault({vxsim::FaultKind::Truncate, "DEM", -1, 0, 300});
                closeWhen([&] {
                    return count("DEM") > 0 && serial::CommPort::processBytesIn() > before;
                });
            } else {
                closeWhen([&] { return files().size() == 1; }); // the first file is written
            }
            testsupport::answerButton(platform::dialogs::vbOK); // the download log
            w.DLAll_Click();
            const QStringList log = logLines();
            if (c.at == At::BetweenEvents) {
                EXPECT_EQ(entries(), QStringList{QStringLiteral("00001.VXZ")});
                expectSameEvent(QStringLiteral("00001.VXZ"), 0);
                ASSERT_EQ(log.size(), 2);
                EXPECT_TRUE(common::isDownloadSuccess(log[0])) << log[0].toStdString();
            } else {
                EXPECT_TRUE(entries().isEmpty());
                ASSERT_EQ(log.size(), 1);
            }
            EXPECT_TRUE(log.back().contains(QStringLiteral("Abort"))) << log.back().toStdString();
            EXPECT_EQ(count("DEM"), c.at == At::BetweenEvents ? 2 : 1);
        }
        EXPECT_EQ(ui::formIfLoaded<KRPPresentVX300Data>(), nullptr);
        EXPECT_EQ(common::Abort_Flag, QStringLiteral("Yes"));
        sim->settle();
        EXPECT_EQ(count("MRS"), 1); // the close still ends the call
        TearDown();
        events.clear();
    }
}

TEST_F(LinkE2E, ContactDuringADownloadOnlyShowsTheRunningWindow)
{
    start();
    KRPPresentVX300Data &w = connect();
    const int unlocks = count("UNL");
    // The second event comes late, so the click lands while the download waits for it.
    fault({vxsim::FaultKind::Delay, "DEM", 1, 0.5, 0, 1, 1});
    during([&] { return files().size() == 1; },
           [] { Forms::KRPPresentVX300().Toolbar1_ButtonClick(KRPPresentVX300::ContactButton); });
    testsupport::answerButton(platform::dialogs::vbOK);
    w.DLAll_Click();
    EXPECT_EQ(files().size(), 3);
    EXPECT_EQ(count("UNL"), unlocks);
    EXPECT_EQ(w.KRPDataDetail->Cols(), 5);
    EXPECT_EQ(ui::backColor(w.text5), 65280);
    testsupport::answerButton(platform::dialogs::vbOK);
    w.DLAll_Click();
    EXPECT_EQ(files().size(), 6);
}

TEST_F(LinkE2E, LostLineShowsRedAndTheNextDownloadIsRefused)
{
    struct Case {
        std::size_t dropAfter;
        const char *name;
    };
    const Case cases[] = {{0, "before the event's reply"}, {500, "inside the event's reply"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        start();
        KRPPresentVX300Data &w = connect();
        fault({vxsim::FaultKind::DropLine, "DEM", 1, 0, c.dropAfter});
        testsupport::answerButton(platform::dialogs::vbOK);
        w.DLAll_Click();
        EXPECT_TRUE(files().isEmpty());
        EXPECT_EQ(ui::backColor(w.text5), 255);
        const int tried = count("DEM");
        testsupport::answerButton(platform::dialogs::vbOK);
        w.DLAll_Click();
        EXPECT_EQ(testsupport::messages().back().text,
                  QStringLiteral(
                      "Your graph is not connected. Click OK then turn it on or re-connect it."));
        EXPECT_EQ(count("DEM"), tried);
        TearDown();
        events.clear();
    }
}

// The line goes while the window waits for a command: the port's event shows
// it at once, and a later download is refused without asking the instrument.
TEST_F(LinkE2E, LineLostWhileIdleShowsRedAndTheNextDownloadIsRefused)
{
    start();
    KRPPresentVX300Data &w = connect();
    ASSERT_EQ(ui::backColor(w.text5), 65280);
    const int asked = count("DEM");
    sim->stop(); // the instrument's end of the line closes
    ASSERT_TRUE(testsupport::waitFor(
        "the lost line to show red", [&] { return ui::backColor(w.text5) == 255; },
        testsupport::windowSystemDeadlineMs,
        [&] { return "colour " + std::to_string(ui::backColor(w.text5)); }));
    testsupport::answerButton(platform::dialogs::vbOK);
    w.DLAll_Click();
    ASSERT_FALSE(testsupport::messages().empty());
    EXPECT_EQ(
        testsupport::messages().back().text,
        QStringLiteral("Your graph is not connected. Click OK then turn it on or re-connect it."));
    EXPECT_EQ(count("DEM"), asked);
    EXPECT_TRUE(files().isEmpty());
}

TEST_F(LinkE2E, LogListing)
{
    start();
    server->with([](vxsim::Instrument &in) {
        vxsim::LogEntry e;
        e.eventCount = 3;
        e.firstEvent = 12;
        in.log = {e};
        return 0;
    });
    KRPPresentVX300Data &w = connect();
    w.DLLog_Click();
    EXPECT_NE(raw().find(std::string("VMLx0000000012FF\0\0\r\n\r", 21)), std::string::npos);
    const QString text = Forms::KRPExportSL().SLText->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("Event #'s: 12-14"))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("** End of Summary **")));
    EXPECT_EQ(Forms::KRPExportSL().Caption(), QStringLiteral("Log/Journal"));
    expectAllAccepted();
}

TEST_F(LinkE2E, HaltStartAndClock)
{
    start();
    server->with([](vxsim::Instrument &in) {
        in.config.clock = {9, 3, 5, 14, 7, 0};
        in.config.monitorStartDelaySeconds = 20; // within the 30 s the start may take
        return 0;
    });
    common::Settings_Cache.DisplayTime = true;
    KRPPresentVX300Data &w = connect();
    EXPECT_EQ(w.Text2->text(), QStringLiteral("05-Mar-09 14:07"));
    EXPECT_EQ(w.cmdSS->text(), QStringLiteral("Halt"));
    w.cmdSS_Click();
    EXPECT_EQ(w.cmdSS->text(), QStringLiteral("Start"));
    EXPECT_FALSE(server->with([](vxsim::Instrument &in) { return in.config.monitoring; }));
    w.cmdSS_Click();
    EXPECT_EQ(w.cmdSS->text(), QStringLiteral("Halt"));
    EXPECT_TRUE(server->with([](vxsim::Instrument &in) { return in.config.monitoring; }));
    EXPECT_NE(raw().find("\r\nHLTx0000000016FF\r\n\r"), std::string::npos);
    EXPECT_NE(raw().find("\r\nGMNx0000000018FF0A\r\n\r"), std::string::npos);
    EXPECT_NE(raw().find("DCMx0000000042FF\r\n\r"), std::string::npos);
    expectAllAccepted();
}

TEST_F(LinkE2E, ClosingTheWindowHangsUpOrLocksWhileTheAddressBookIsShown)
{
    for (const bool bookShown : {false, true}) {
        SCOPED_TRACE(bookShown ? "address book shown" : "no address book");
        start();
        QDir().mkpath(platform::fs::Paths::programFolder());
        ASSERT_TRUE(startup::Check_DB()); // the address book lists its rows from KRPCONFIG.mdb
        KRPPresentVX300Data &w = connect();
        if (bookShown)
            Forms::KRPAddressBook().Show();
        const int unlocks = count("UNL");
        ASSERT_TRUE(w.Unload());
        sim->settle(); // the hang-up notice is written without a wait for an answer
        EXPECT_EQ(count("MRS") == 1, !bookShown);
        EXPECT_EQ(count("UNL") > unlocks, bookShown);
        // The hang-up notice only returns to the main menu; the address book's
        // stay locks the instrument.
        EXPECT_EQ(server->with([](vxsim::Instrument &in) { return in.unlocked; }), !bookShown);
        // The call stays up for the address book: the link window is only hidden.
        auto *dlg = ui::formIfLoaded<KRPDialog>();
        EXPECT_EQ(dlg && dlg->VXInstrument->portOpen(), bookShown);
        EXPECT_EQ(Forms::KRPPresentVX300().LROW->text(), QStringLiteral("-1"));
        EXPECT_EQ(Forms::KRPPresentVX300().CROW->text(), QStringLiteral("1"));
        EXPECT_EQ(common::Settings_Cache.Folder, dest);
        TearDown();
        events.clear();
    }
}

// The browser shows the destination with an older event; after a download
// there, closing the download window brings the browser's grid up to date.
TEST_F(LinkE2E, ClosingTheWindowAfterADownloadListsEveryFileOfTheFolderOnShow)
{
    start();
    fx::writeFile(Paths::join(dest, QStringLiteral("00099.VXZ")).toStdString(),
                  fx::encode(fx::makeWaveform(fx::WaveformSpec{}), fx::Kind::Vxz));
    KRPPresentVX300 &browser = Forms::KRPPresentVX300();
    browser.Show();
    ASSERT_TRUE(browser.moveListsTo(dest));
    browser.lstfolders_Change();
    ASSERT_EQ(common::Event_List_Count, 1);
    testsupport::answerButton(platform::dialogs::vbOK); // "Graph must be showing 'VEXAL MAIN MENU'"
    browser.Toolbar1_ButtonClick(10); // contact: the download window opens and connects
    KRPPresentVX300Data &w = Forms::KRPPresentVX300Data();
    ASSERT_EQ(w.text5->text(), texts::LoadResString(1616) + QStringLiteral(" = 4"));
    testsupport::answerButton(platform::dialogs::vbOK); // the download log
    w.DLAll_Click();
    ASSERT_EQ(files().size(), 4);  // three new events and the old one
    ui::Screen::setActiveForm(&w); // the click on its close button
    closeByUser(w);
    QStringList listed;
    for (int r = 1; r <= common::Event_List_Count; ++r)
        listed << browser.KRPDataDetail->TextMatrix(r, 2);
    listed.sort();
    EXPECT_EQ(listed, files());
}

// The unlock code is in no file of the work folder, and every file there (the scratch
// files event and e.txt, the library's outputs, the logs) is the user's alone.
TEST_F(LinkE2E, UnlockCodeStaysOutOfFiles)
{
    start();
    KRPPresentVX300Data &w = connect();
    testsupport::answerButton(platform::dialogs::vbOK);
    w.DLAll_Click();
    EXPECT_EQ(Forms::KRPDialog().UnlockCode->echoMode(), QLineEdit::Password);
    QDirIterator it(Paths::workFolder(), QDir::Files, QDirIterator::Subdirectories);
    QStringList names;
    while (it.hasNext()) {
        QFile f(it.next());
        names << it.fileName();
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_FALSE(f.readAll().contains("UNL6194")) << f.fileName().toStdString();
        EXPECT_EQ(f.permissions() & ~(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                      QFileDevice::ReadUser | QFileDevice::WriteUser),
                  QFileDevice::Permissions{})
            << f.fileName().toStdString();
    }
    EXPECT_TRUE(names.contains("event")) << names.join(' ').toStdString();
}

} // namespace
