// The VX200 browser's contact command and the VX200 download window against
// the VX200 simulator on a real pseudo-terminal, in virtual time: the grid
// from the instrument's directory, the .VXB files of a run read back by the
// VX200 reader, the marks a run leaves, and what goes out on the line.

#include "quillon/browse/KRPPresentVX200.h"
#include "quillon/comms/KRPDialog.h"
#include "quillon/comms/KRPPresentVX200Data.h"
#include "quillon/comms/KRPTerm.h"

#include "common/EventRecord.h"
#include "common/LinkBuffers.h"
#include "common/SettingsCache.h"
#include "common/Vx200Reader.h"
#include "platform/clock/Clock.h"
#include "platform/fs/Paths.h"
#include "platform/settings/Settings.h"
#include "platform/ui/VbTimer.h"
#include "sim/SimSession.h"
#include "sim/Vx200Instrument.h"
#include "support/CaseSandbox.h"
#include "support/QtTestSupport.h"
#include "tests/quillon/comms/LinkWindowSim.h"
#include "tests/quillon/comms/ProgramLinkFixture.h"
#include "texts/Texts.h"
#include "vxfile/fixture/Vx200Fixture.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTime>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

namespace fx = vxfile::fixture;
using platform::fs::Paths;
using vxsim::Vx200Instrument;

class Vx200DownloadE2E : protected testsupport::WithProgramLink, public ::testing::Test {
protected:
    void start(int events, std::function<void(Vx200Instrument &)> script = {})
    {
        settingstest::useCaseRoot(QStringLiteral("e2e-"));
        QDir(Paths::root()).removeRecursively();
        dest = Paths::join(Paths::root(), QStringLiteral("Site1"));
        QDir().mkpath(dest);
        sim = std::make_unique<vxsim::SimSession>(std::make_unique<Vx200Instrument>());
        sim->server->with<Vx200Instrument>([&](Vx200Instrument &in) {
            in.name = "NORTH QUARRY";
            in.addNumberedEvents(events);
            if (script)
                script(in);
            return 0;
        });
        testsupport::hostOnLinkWindow(*sim);
        ASSERT_TRUE(sim->start());
        auto &c = common::Settings_Cache;
        c.comType = QStringLiteral("Serial");
        c.comPort = QStringLiteral("1");
        c.comSpeed = QStringLiteral("9600");
        c.TDelay = QStringLiteral("5");
        c.VXType = QStringLiteral("VX200");
        c.Units = QStringLiteral("IN");
        common::Abort_Flag = QStringLiteral("No");
        platform::settings::SaveSetting(QStringLiteral("Quillon"), QStringLiteral("Ports"),
                                        QStringLiteral("Trace"), tracePath());
    }

    void TearDown() override { finish(); }
    void finish()
    {
        texts::setTableLanguage(texts::Language::English);
        if (ui::formIfLoaded<KRPPresentVX200Data>())
            testsupport::answerButton(platform::dialogs::vbOK); // "Please turn the unit OFF."
        ui::Forms::unloadAll();
        if (sim)
            sim->stop();
    }

    // The contact command of the browser, with the user's OK once the
    // instrument is ready; the download window it opens, its files going to
    // the test's folder.
    KRPPresentVX200Data &contact()
    {
        testsupport::answerButton(platform::dialogs::vbOK);
        Forms::KRPPresentVX200().Toolbar1_ButtonClick(KRPPresentVX200::ContactButton);
        KRPPresentVX200Data *w = ui::formIfLoaded<KRPPresentVX200Data>();
        EXPECT_TRUE(w && w->Visible());
        if (w) {
            EXPECT_TRUE(w->lstfolders->setPath(dest));
        }
        return Forms::KRPPresentVX200Data();
    }

    template <class F> auto instrument(F &&fn)
    {
        return sim->server->with<Vx200Instrument>(std::forward<F>(fn));
    }
    // The whole download commands the instrument ran, in order (a line typed
    // only in part is run too, by the CR that begins the next try).
    std::vector<std::string> downloads()
    {
        return instrument([](Vx200Instrument &in) {
            std::vector<std::string> out;
            for (const auto &c : in.commands())
                if (c.line.rfind("OUTD ", 0) == 0 && c.line.size() == 13)
                    out.push_back(c.line);
            return out;
        });
    }
    static std::string outd(int n)
    {
        return "OUTD " + Vx200Instrument::listedName("EVENT00" + std::to_string(n));
    }

    QStringList files() const
    {
        return QDir(dest).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    static QStringList marks(const KRPPresentVX200Data &w)
    {
        QStringList m;
        for (int r = 1; r < w.KRPDataDetail->Rows(); ++r)
            m << w.KRPDataDetail->TextMatrix(r, 0);
        return m;
    }

    // The message that ends a run which did not store every event asked
    // for: each event left with why.
    static QString notDownloaded(const QStringList &events)
    {
        return QStringLiteral("These events were not downloaded; they stay marked and must be "
                              "downloaded again:\n") +
               events.join(QLatin1Char('\n'));
    }
    // What the box adds once the link is closed.
    static QString reconnectLine()
    {
        return QStringLiteral(
            "The link to the instrument is closed: press Exit, then Contact, to connect again.");
    }
    static void expectNotDownloaded(const platform::dialogs::DialogRecord &m,
                                    const QStringList &events)
    {
        EXPECT_EQ(m.text.toStdString(), notDownloaded(events).toStdString());
        EXPECT_EQ(m.title, QStringLiteral("Download incomplete"));
        EXPECT_EQ(m.style, platform::dialogs::vbOKOnly | platform::dialogs::vbExclamation);
    }
    // Closing the window on a serial link: the title says whether every
    // event asked for was stored.
    void closeWindow(KRPPresentVX200Data &w, const QString &title)
    {
        testsupport::clearMessages();
        testsupport::answerButton(platform::dialogs::vbOK);
        w.close();
        ASSERT_EQ(testsupport::messages().size(), 1u);
        EXPECT_EQ(testsupport::messages()[0].text, QStringLiteral("Please turn the unit OFF."));
        EXPECT_EQ(testsupport::messages()[0].title, title);
        EXPECT_FALSE(w.isLoaded());
    }

    // The file holds the instrument's reply less its first 6 characters:
    // the record, the prompt, then CR LF; the VX200 reader reads the event.
    void expectEventFile(const QString &file, int number)
    {
        SCOPED_TRACE(file.toStdString());
        const fx::Vx200Event e = fx::numberedVx200Event(number);
        const fx::Bytes record = fx::vx200Record(e);
        QFile f(Paths::join(dest, file));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray(reinterpret_cast<const char *>(record.data()),
                                          qsizetype(record.size())) +
                                   "TQD>\r\n");
        common::Current_File = f.fileName();
        common::Summary_Only = QStringLiteral("No");
        common::Gain_Changed = QStringLiteral("No");
        ASSERT_EQ(common::Read_VX200_Event(), 0);
        const fx::Vx200Reading want = fx::vx200Reading(e);
        EXPECT_EQ(common::Event_Header.Event_Number.toStdString(), want.eventNumber);
        EXPECT_EQ(common::Event_Header.Event_Date.toStdString(), want.date);
        EXPECT_DOUBLE_EQ(common::Event_Peaks.Peak_Max, want.peakMax);
        EXPECT_EQ(common::Event_Header.Sample_Count, want.sampleCount);
    }

    // What the host wrote, as its port's trace shows it: the time (ms of
    // the day) and the bytes in hex of each write.
    struct Write {
        qint64 ms;
        QString hex;
    };
    std::vector<Write> hostWrites() const
    {
        QFile f(tracePath());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        static const QRegularExpression written(QStringLiteral(
            R"(^\d{4}-\d\d-\d\d (\d\d:\d\d:\d\d\.\d{3}) \S+ > \d+ bytes  ([0-9a-f ]+?)  \|)"));
        std::vector<Write> out;
        for (const QByteArray &line : f.readAll().split('\n')) {
            const QRegularExpressionMatch m = written.match(QString::fromUtf8(line));
            if (m.hasMatch())
                out.push_back({QTime::fromString(m.captured(1), QStringLiteral("HH:mm:ss.zzz"))
                                   .msecsSinceStartOfDay(),
                               m.captured(2)});
        }
        return out;
    }
    QString tracePath() const
    {
        return Paths::join(qEnvironmentVariable("QUILLON_TEST_SANDBOX"),
                           QStringLiteral("port.trace"));
    }

    QString dest;
    std::unique_ptr<vxsim::SimSession> sim;
};

TEST_F(Vx200DownloadE2E, ContactFillsTheGridInBothFirmwareLanguages)
{
    for (auto firmware : {Vx200Instrument::Firmware::English, Vx200Instrument::Firmware::French}) {
        SCOPED_TRACE(firmware == Vx200Instrument::Firmware::French ? "French" : "English");
        start(3, [firmware](Vx200Instrument &in) { in.firmware = firmware; });
        KRPPresentVX200Data &w = contact();
        const auto &m = testsupport::messages();
        ASSERT_FALSE(m.empty());
        EXPECT_EQ(m[0].text, QStringLiteral("When graph is in ready state, click OK."));
        EXPECT_EQ(m[0].title, QStringLiteral("Power on the graph"));
        EXPECT_EQ(m[0].style, platform::dialogs::vbOKOnly | platform::dialogs::vbExclamation);
        EXPECT_EQ(m.size(), 1u);
        EXPECT_EQ(w.vxtext->text(), QStringLiteral("NORTH QUARRY   "));
        EXPECT_EQ(w.EventCount->text(), QStringLiteral("3"));
        ASSERT_EQ(w.KRPDataDetail->Rows(), 4);
        for (int r = 1; r <= 3; ++r) {
            const auto listed =
                instrument([r](Vx200Instrument &in) { return in.events[size_t(r - 1)]; });
            EXPECT_EQ(w.KRPDataDetail->TextMatrix(r, 1).toStdString(),
                      Vx200Instrument::listedName(listed.name));
            EXPECT_EQ(w.KRPDataDetail->TextMatrix(r, 2).toStdString(), listed.date);
            EXPECT_EQ(w.KRPDataDetail->TextMatrix(r, 3).toStdString(), listed.time);
        }
        EXPECT_FALSE(Forms::KRPDialog().Visible());
        finish();
        testsupport::clearMessages();
    }
}

TEST_F(Vx200DownloadE2E, AllEventsAreSavedAndASecondRunGetsNewNames)
{
    start(3);
    KRPPresentVX200Data &w = contact();
    instrument([](Vx200Instrument &in) {
        in.clearRecord();
        return 0;
    });
    testsupport::clearMessages();
    testsupport::answerButton(platform::dialogs::vbOK);
    w.DLAll_Click();
    // The run ends with what it did.
    ASSERT_EQ(testsupport::messages().size(), 1u);
    EXPECT_EQ(testsupport::messages()[0].text, QStringLiteral("3 event(s) downloaded to ") + dest);
    EXPECT_EQ(testsupport::messages()[0].title, QStringLiteral("Success"));
    EXPECT_EQ(Forms::KRPDialog().Caption(), QStringLiteral("VX200 - Quillon Communications"));
    EXPECT_EQ(downloads(), (std::vector<std::string>{outd(1), outd(2), outd(3)}));
    EXPECT_EQ(files(), QStringList({"EVENT001.VXB", "EVENT002.VXB", "EVENT003.VXB"}));
    for (int n = 1; n <= 3; ++n)
        expectEventFile(QStringLiteral("EVENT00%1.VXB").arg(n), n);
    EXPECT_EQ(marks(w), QStringList(3, QString()));
    EXPECT_FALSE(Forms::KRPDialog().Visible());
    EXPECT_TRUE(w.isLoaded()); // a serial link stays up

    // Before each command the wake-up, CR, LF, CR, LF a quarter second
    // apart, then a quarter second later the command's first try.
    const std::vector<Write> out = hostWrites();
    const QStringList wake = {"0d", "0a", "0d", "0a", "0a 0d"};
    int wakeUps = 0;
    for (std::size_t i = 0; i + wake.size() <= out.size(); ++i) {
        bool match = true;
        for (qsizetype k = 0; k < wake.size(); ++k)
            match = match && out[i + size_t(k)].hex == wake[k];
        if (!match)
            continue;
        ++wakeUps;
        for (std::size_t k = 1; k < size_t(wake.size()); ++k)
            EXPECT_EQ(out[i + k].ms - out[i + k - 1].ms, 250) << i;
        EXPECT_EQ(out[i + size_t(wake.size())].hex, QStringLiteral("4f"))
            << i; // "OUTD" is being typed
    }
    EXPECT_EQ(wakeUps, 3);

    testsupport::answerButton(platform::dialogs::vbOK);
    w.DLAll_Click();
    EXPECT_EQ(files(), QStringList({"EVENT001(1).VXB", "EVENT001.VXB", "EVENT002(1).VXB",
                                    "EVENT002.VXB", "EVENT003(1).VXB", "EVENT003.VXB"}));
    expectEventFile(QStringLiteral("EVENT002(1).VXB"), 2);
    EXPECT_EQ(testsupport::messages().size(), 2u);
}

TEST_F(Vx200DownloadE2E, SelectedRowsAloneAreAskedFor)
{
    start(5);
    KRPPresentVX200Data &w = contact();
    testsupport::clickCell(*w.KRPDataDetail, 2, 1);
    testsupport::clickCell(*w.KRPDataDetail, 4, 1);
    testsupport::answerButton(platform::dialogs::vbOK); // 2 event(s) downloaded
    w.DLSelected_Click();
    EXPECT_EQ(downloads(), (std::vector<std::string>{outd(2), outd(4)}));
    EXPECT_EQ(files(), QStringList({"EVENT002.VXB", "EVENT004.VXB"}));
    expectEventFile(QStringLiteral("EVENT004.VXB"), 4);
    EXPECT_EQ(marks(w), QStringList({"", "", "", "", ""}));
}

// An event whose dialogue fails keeps its mark and the run goes on; the
// marked events are then exactly those still to fetch.
TEST_F(Vx200DownloadE2E, AFailedEventKeepsItsMarkForTheNextRun)
{
    // A wrong echo of the command's last character, on every line typed that
    // may still become it: event 1's line, and event 2's three tries.
    start(3, [](Vx200Instrument &in) {
        in.addFault({Vx200Instrument::FaultKind::WrongEcho, outd(2), 4, 12});
    });
    KRPPresentVX200Data &w = contact();
    testsupport::clearMessages();
    testsupport::answerButton(platform::dialogs::vbOK);
    w.DLAll_Click();
    ASSERT_EQ(testsupport::messages().size(), 1u);
    expectNotDownloaded(testsupport::messages()[0],
                        {"EVENT002: the instrument did not take the command"});
    EXPECT_EQ(files(), QStringList({"EVENT001.VXB", "EVENT003.VXB"}));
    EXPECT_EQ(marks(w), QStringList({"", "X", ""}));
    // Event 2's lines were typed in full but never ran on their own CR.
    EXPECT_EQ(downloads(), (std::vector<std::string>{outd(1), outd(2), outd(2), outd(2), outd(3)}));

    instrument([](Vx200Instrument &in) {
        in.clearRecord();
        return 0;
    });
    testsupport::answerButton(platform::dialogs::vbOK); // 1 event(s) downloaded
    w.DLSelected_Click();
    EXPECT_EQ(downloads(), (std::vector<std::string>{outd(2)}));
    expectEventFile(QStringLiteral("EVENT002.VXB"), 2);
    EXPECT_EQ(marks(w), QStringList(3, QString()));

    // A destination that cannot be written: every event keeps its mark and
    // the user is told once.
    QDir(dest).removeRecursively();
    QFile blocker(dest); // a file where the folder was
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    testsupport::clearMessages();
    testsupport::answerButton(platform::dialogs::vbOK);
    testsupport::answerButton(platform::dialogs::vbOK);
    w.DLAll_Click();
    ASSERT_EQ(testsupport::messages().size(), 2u);
    EXPECT_EQ(testsupport::messages()[0].text, dest + QStringLiteral(" is not accessible"));
    expectNotDownloaded(testsupport::messages()[1],
                        {"EVENT001, EVENT002, EVENT003: the file could not be written"});
    EXPECT_EQ(marks(w), QStringList(3, QStringLiteral("X")));
    closeWindow(w, QStringLiteral("Download incomplete"));
}

// Bytes lost inside an answer, at several offsets: such a reply is never
// stored, its event keeps its mark and is named at the run's end, and the
// run goes on; every file stored is the record byte for byte.
TEST_F(Vx200DownloadE2E, AReplyThatLostBytesIsRefusedAndKeepsItsMark)
{
    using K = Vx200Instrument::FaultKind;
    // Offsets count from the echo of the CR: 6 characters, then the record.
    start(6, [](Vx200Instrument &in) {
        in.addFault({K::Drop, outd(2), 1, 2, 0, 1});     // in "OK"
        in.addFault({K::Drop, outd(3), 1, 20, 0, 16});   // the record's head
        in.addFault({K::Drop, outd(4), 1, 2000, 0, 64}); // its samples
        in.addFault({K::Drop, outd(5), 1, 6 + common::VxbRecordSize - 1, 0, 1}); // its last byte
    });
    KRPPresentVX200Data &w = contact();
    testsupport::clearMessages();
    testsupport::answerButton(platform::dialogs::vbOK);
    w.DLAll_Click();
    EXPECT_EQ(downloads(),
              (std::vector<std::string>{outd(1), outd(2), outd(3), outd(4), outd(5), outd(6)}));
    EXPECT_EQ(files(), QStringList({"EVENT001.VXB", "EVENT006.VXB"}));
    expectEventFile(QStringLiteral("EVENT001.VXB"), 1);
    expectEventFile(QStringLiteral("EVENT006.VXB"), 6);
    EXPECT_EQ(marks(w), QStringList({"", "X", "X", "X", "X", ""}));
    ASSERT_EQ(testsupport::messages().size(), 1u);
    expectNotDownloaded(testsupport::messages()[0],
                        {"EVENT002, EVENT003, EVENT004, EVENT005: the reply was incomplete"});

    // The faults are spent: the marked events come whole now.
    testsupport::clearMessages();
    instrument([](Vx200Instrument &in) {
        in.clearRecord();
        return 0;
    });
    testsupport::answerButton(platform::dialogs::vbOK);
    w.DLSelected_Click();
    EXPECT_EQ(downloads(), (std::vector<std::string>{outd(2), outd(3), outd(4), outd(5)}));
    for (int n = 1; n <= 6; ++n)
        expectEventFile(QStringLiteral("EVENT00%1.VXB").arg(n), n);
    EXPECT_EQ(files().size(), 6);
    EXPECT_EQ(marks(w), QStringList(6, QString()));
    ASSERT_EQ(testsupport::messages().size(), 1u);
    EXPECT_EQ(testsupport::messages()[0].text, QStringLiteral("4 event(s) downloaded to ") + dest);
    testsupport::clearMessages();
    closeWindow(w, QStringLiteral("Completed"));
}

// An answer to event 2 of 3 that never reaches its prompt, on a line that stays up:
// the reply time-out ends the run as Abort does, and the event is named by what came
// of its reply, not by the link the time-out closed; the event after it was not asked
// for.
TEST_F(Vx200DownloadE2E, AReplyTheTimeOutEndedIsNamedByWhatCame)
{
    using K = Vx200Instrument::FaultKind;
    const struct {
        const char *name;
        Vx200Instrument::Fault fault;
        const char *reason;
    } cases[] = {
        // The record's last 2 bytes and the prompt's first: offsets 15004-15006.
        {"bytes lost at the end",
         {K::Drop, outd(2), 1, 6 + common::VxbRecordSize - 2, 0, 3},
         "the reply was incomplete"},
        {"no prompt", {K::NoPrompt, outd(2)}, "the reply was incomplete"},
        {"silence", {K::Silence, outd(2)}, "there was no reply"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        start(3, [&c](Vx200Instrument &in) { in.addFault(c.fault); });
        KRPPresentVX200Data &w = contact();
        testsupport::clearMessages();
        testsupport::answerButton(platform::dialogs::vbOK); // the time-out
        testsupport::answerButton(platform::dialogs::vbOK);
        w.DLAll_Click();
        EXPECT_EQ(downloads(), (std::vector<std::string>{outd(1), outd(2)}));
        EXPECT_EQ(files(), QStringList({"EVENT001.VXB"}));
        EXPECT_EQ(marks(w), QStringList({"", "X", "X"}));
        const auto &m = testsupport::messages();
        ASSERT_EQ(m.size(), 2u);
        EXPECT_EQ(m[0].title, QStringLiteral("Timeout:"));
        expectNotDownloaded(m[1],
                            {QStringLiteral("EVENT002: ") + QLatin1String(c.reason),
                             QStringLiteral("EVENT003: the link was closed"), reconnectLine()});
        closeWindow(w, QStringLiteral("Download incomplete"));
        finish();
    }
}

// The line drops once event 2 of 5 is asked for, before any answer or in the
// middle of it: the run ends at once (no wait for the reply time-out), names
// the four events left and keeps their marks; a second run on the dead line
// sends nothing and names all five.
TEST_F(Vx200DownloadE2E, ALostLineEndsTheRunAndNamesTheEventsLeft)
{
    for (const std::size_t dropAfter : {0, 3000}) {
        SCOPED_TRACE(dropAfter);
        start(5, [dropAfter](Vx200Instrument &in) {
            in.addFault({Vx200Instrument::FaultKind::DropLine, outd(2), 1, dropAfter});
        });
        KRPPresentVX200Data &w = contact();
        testsupport::clearMessages();
        testsupport::answerButton(platform::dialogs::vbOK);
        w.DLAll_Click();
        EXPECT_EQ(downloads(), (std::vector<std::string>{outd(1), outd(2)}));
        EXPECT_EQ(files(), QStringList({"EVENT001.VXB"}));
        expectEventFile(QStringLiteral("EVENT001.VXB"), 1);
        EXPECT_EQ(marks(w), QStringList({"", "X", "X", "X", "X"}));
        ASSERT_EQ(testsupport::messages().size(), 1u);
        expectNotDownloaded(testsupport::messages()[0],
                            {"EVENT002, EVENT003, EVENT004, EVENT005: the line was lost"});

        // In German this time.
        texts::setTableLanguage(texts::Language::German);
        testsupport::clearMessages();
        testsupport::answerButton(platform::dialogs::vbOK);
        const qint64 before = platform::clock::current().steadyMs();
        w.DLAll_Click();
        EXPECT_LT(platform::clock::current().steadyMs() - before, 1000);
        ASSERT_EQ(testsupport::messages().size(), 1u);
        EXPECT_EQ(
            testsupport::messages()[0].text,
            QStringLiteral(
                "Diese Ereignisse wurden nicht heruntergeladen; sie bleiben markiert und müssen "
                "erneut heruntergeladen werden:\nEVENT001, EVENT002, EVENT003, EVENT004, "
                "EVENT005: die Leitung ist abgebrochen"));
        EXPECT_EQ(testsupport::messages()[0].title, QStringLiteral("Download unvollständig"));
        EXPECT_EQ(marks(w), QStringList(5, QStringLiteral("X")));
        EXPECT_EQ(files(), QStringList({"EVENT001.VXB"}));
        texts::setTableLanguage(texts::Language::English);
        closeWindow(w, QStringLiteral("Download incomplete"));
        finish();
    }
}

// Closing the window in the middle of a run ends the run: nothing more is
// asked or stored, the events left are named, and the closing message does
// not say the download is completed. Closed 5 s into the run (event 1 still
// being typed) or once event 2 was asked for.
TEST_F(Vx200DownloadE2E, ClosingTheWindowDuringARunNamesTheEventsLeft)
{
    const struct {
        bool early;
        std::vector<std::string> asked;
        QStringList files;
        QString left;
    } cases[] = {
        {true, {}, {}, "EVENT001, EVENT002, EVENT003, EVENT004, EVENT005: the link was closed"},
        {false,
         {outd(1), outd(2)},
         {"EVENT001.VXB"},
         "EVENT002, EVENT003, EVENT004, EVENT005: the link was closed"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.early ? "5 s in" : "event 2 asked for");
        start(5);
        KRPPresentVX200Data &w = contact();
        const qint64 runStart = platform::clock::current().steadyMs();
        sim->during(
            [this, &c, runStart] {
                if (c.early)
                    return platform::clock::current().steadyMs() - runStart >= 5000;
                return instrument([](Vx200Instrument &in) {
                    return !in.commands().empty() && in.commands().back().line == outd(2);
                });
            },
            [&w] { w.close(); });
        testsupport::clearMessages();
        testsupport::answerButton(platform::dialogs::vbOK);
        testsupport::answerButton(platform::dialogs::vbOK);
        w.DLAll_Click();
        EXPECT_FALSE(w.isLoaded());
        EXPECT_FALSE(Forms::KRPDialog().Visible());
        EXPECT_EQ(downloads(), c.asked);
        EXPECT_EQ(files(), c.files);
        const auto &m = testsupport::messages();
        ASSERT_EQ(m.size(), 2u);
        expectNotDownloaded(m[0], {c.left});
        EXPECT_EQ(m[1].text, QStringLiteral("Please turn the unit OFF."));
        EXPECT_EQ(m[1].title, QStringLiteral("Download incomplete"));
        finish();
    }
}

// Abort during the second event: the box names the Abort and says how the
// link comes back; a later All asks nothing and says so at once; Exit and
// Contact connect again and the events left are downloaded.
TEST_F(Vx200DownloadE2E, AbortDuringTheSecondEventEndsTheRun)
{
    start(5);
    KRPPresentVX200Data &w = contact();
    sim->during(
        [this] {
            return instrument([](Vx200Instrument &in) {
                return !in.commands().empty() && in.commands().back().line == outd(2);
            });
        },
        [] { Forms::KRPDialog().Abort_Click(); });
    testsupport::clearMessages();
    testsupport::answerButton(platform::dialogs::vbOK);
    w.DLAll_Click();
    EXPECT_EQ(downloads(), (std::vector<std::string>{outd(1), outd(2)}));
    EXPECT_EQ(files(), QStringList({"EVENT001.VXB"}));
    EXPECT_EQ(marks(w), QStringList({"", "X", "X", "X", "X"}));
    EXPECT_EQ(common::Abort_Flag, QStringLiteral("Yes"));
    EXPECT_EQ(ui::formIfLoaded<KRPDialog>(), nullptr);
    const QString reconnect = reconnectLine();
    ASSERT_EQ(testsupport::messages().size(), 1u);
    expectNotDownloaded(testsupport::messages()[0],
                        {"EVENT002, EVENT003, EVENT004, EVENT005: Aborted", reconnect});

    testsupport::clearMessages();
    testsupport::answerButton(platform::dialogs::vbOK);
    w.DLAll_Click();
    ASSERT_EQ(testsupport::messages().size(), 1u);
    EXPECT_EQ(testsupport::messages()[0].text, reconnect);
    EXPECT_EQ(testsupport::messages()[0].title, QStringLiteral("Download incomplete"));
    EXPECT_EQ(downloads().size(), 2u) << "nothing asked on the closed link";
    EXPECT_EQ(marks(w), QStringList({"", "X", "X", "X", "X"}));

    closeWindow(w, QStringLiteral("Download incomplete"));
    KRPPresentVX200Data &again = contact();
    testsupport::clearMessages();
    testsupport::answerButton(platform::dialogs::vbOK);
    again.DLAll_Click();
    EXPECT_EQ(downloads().size(), 7u);
    EXPECT_TRUE(files().contains(QStringLiteral("EVENT005.VXB")))
        << files().join(' ').toStdString();
}

// The terminal's directory button reads the instrument again and shows the
// fresh listing in the download window already open, marks cleared; the
// terminal reads nothing of that dialogue meanwhile.
TEST_F(Vx200DownloadE2E, TerminalBringsBackAFreshDirectory)
{
    start(3);
    KRPPresentVX200Data &w = contact();
    w.KRPDataDetail->setTextMatrix(2, 0, QStringLiteral("X"));
    w.cmdTerm_Click();
    KRPTerm &t = Forms::KRPTerm();
    t.InputMode();
    instrument([](Vx200Instrument &in) {
        in.name = "SOUTH PIT";
        in.events.clear();
        in.addNumberedEvents(5);
        return 0;
    });
    t.DL_Click();
    EXPECT_EQ(Forms::KRPDialog().Caption(), QStringLiteral("KRP - VX200 Communications"));
    EXPECT_EQ(ui::formIfLoaded<KRPPresentVX200Data>(), &w);
    EXPECT_TRUE(w.Visible());
    EXPECT_EQ(w.vxtext->text(), QStringLiteral("SOUTH PIT      "));
    EXPECT_EQ(w.EventCount->text(), QStringLiteral("5"));
    EXPECT_EQ(w.KRPDataDetail->TextMatrix(5, 1).toStdString(),
              Vx200Instrument::listedName("EVENT005"));
    EXPECT_EQ(marks(w), QStringList(5, QString()));
    EXPECT_EQ(t.terminalText(), QStringLiteral("Begin your Commands:\r\n"));
    EXPECT_EQ(testsupport::messages().size(), 1u);
}

// After a download the terminal's directory button still reads the
// instrument again and returns to the download window.
TEST_F(Vx200DownloadE2E, AfterADownloadTheTerminalBringsBackTheDirectory)
{
    start(2);
    KRPPresentVX200Data &w = contact();
    testsupport::answerButton(platform::dialogs::vbOK); // the download's end
    w.DLAll_Click();
    ASSERT_EQ(files().size(), 2);
    w.cmdTerm_Click();
    KRPTerm &t = Forms::KRPTerm();
    instrument([](Vx200Instrument &in) {
        in.events.clear();
        in.addNumberedEvents(4);
        return 0;
    });
    testsupport::clearMessages();
    t.DL_Click();
    EXPECT_TRUE(w.Visible());
    EXPECT_EQ(w.EventCount->text(), QStringLiteral("4"));
    for (const auto &m : testsupport::messages())
        ADD_FAILURE() << m.text.toStdString();
}

// A name from the instrument never leads out of the destination folder; the
// command still carries it as listed.
TEST_F(Vx200DownloadE2E, AnEventNameWithAPathStaysInTheFolder)
{
    start(1, [](Vx200Instrument &in) {
        in.addEvent("../A/B", "05-Jan-21", "10:20:30", fx::numberedVx200Event(2));
    });
    KRPPresentVX200Data &w = contact();
    ASSERT_EQ(w.KRPDataDetail->TextMatrix(2, 1), QStringLiteral("../A/B  "));
    testsupport::answerButton(platform::dialogs::vbOK); // 2 event(s) downloaded
    w.DLAll_Click();
    EXPECT_EQ(downloads(), (std::vector<std::string>{outd(1), "OUTD ../A/B  "}));
    EXPECT_EQ(files(), QStringList({"EVENT001.VXB", "___A_B  .VXB"}));
    expectEventFile(QStringLiteral("___A_B  .VXB"), 2);
    EXPECT_EQ(QDir(Paths::root()).entryList(QDir::Files), QStringList());
    EXPECT_EQ(marks(w), QStringList(2, QString()));
}

} // namespace
