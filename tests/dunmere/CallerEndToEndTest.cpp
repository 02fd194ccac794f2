// The caller's line, modem and instrument steps over a real pseudo-terminal against the
// simulated Hayes modem in front of a VX300 or VX400, in virtual time: the modem test,
// every dial result, the unlock in both forms, the identification and summary paths
// with their pulls, the saving of the events with their files and database fields, and
// the reset that ends a call. Each case checks the modem's record, the lines of
// dunmere.log and the database.
#include "dunmere/Caller.h"
#include "dunmere/CallerLog.h"
#include "dunmere/EventSave.h"
#include "tests/dunmere/RecordingView.h"

#include "common/calldb/CallDb.h"
#include "platform/db/Database.h"
#include "platform/fs/Paths.h"
#include "platform/serial/CommPort.h"
#include "sim/HayesModem.h"
#include "sim/Instrument.h"
#include "sim/SimSession.h"
#include "texts/Texts.h"
#include "vxfile/fixture/Fixture.h"

#include "platform/vb/ShownNumber.h"
#include "support/CaseSandbox.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <set>

using namespace dunmere;
using platform::fs::Paths;
using vxsim::DialOutcome;
using vxsim::DialResult;
using vxsim::HangUpCause;
using vxsim::HayesModem;
using vxsim::Instrument;

namespace fx = vxfile::fixture;

namespace {

constexpr const char *SiteNumber = "5551234";
// The path as the database and the log show it. On disk the cases look for it under the sandbox
// root, as Sites/North.
const QString SiteFolder = QStringLiteral("C:\\Sites\\North");

// The defaults describe a call that succeeds: the instrument holds events 38 to 40 and has 37 as
// its last downloaded, so three events are due. A case changes just the fields it is about.
struct Scenario {
    vxsim::Model model = vxsim::Model::VX300;
    vxsim::Form form = vxsim::Form::Binary;
    bool rawCrc = true;
    std::vector<int> events{38, 39, 40};
    std::set<int> recording; // still being recorded
    int lastDownloaded = 37;
    std::vector<DialOutcome> dial{{DialResult::Connect, 5, "9600"}};
    // The code the instrument accepts. The caller's record keeps 6194 whatever stands here, so
    // another value makes the unlock fail.
    std::string code = "6194";
    double modemAnswerSeconds = 0.05;
    bool useSerial = false;
    bool folderPresent = true;
};

// Joins a real Caller to a simulated modem and instrument. The rig holds the caller's side and sim
// the far side, and both are null until start() has run, so a case calls start() before it uses
// any helper. Cases with several scenarios call TearDown() themselves after each one, and the
// framework then calls it once more.
class CallerE2E : public ::testing::Test {
protected:
    // Builds the sandbox, database, instrument, modem and session in that order, then fills the
    // served record by hand, since no lookup runs here. Changes to the served record or to the
    // instrument must come after this call. A failed ASSERT inside it does not end the case that
    // called it.
    void start(const Scenario &s = {})
    {
        QDir(Paths::root()).removeRecursively(); // a case may start more than once
        rig = std::make_unique<Rig>();
        QDir().mkpath(Paths::programFolder());
        ASSERT_TRUE(Paths::makeWorkFolder());
        ASSERT_TRUE(calldb::Check_DB().ok);
        ASSERT_TRUE(rig->db.open(calldb::databasePath(), false));
        // LastSuccess, and LastMod below, get values that a real call would not write, so a case
        // can tell an update by the value having changed.
        ASSERT_TRUE(rig->db.execute(
            "INSERT INTO \"Remote Tremlogs\" (GraphSerial, GraphPhone, GraphFolder, UnlockCode, "
            "CDelay, TDelay, ModemINIT, SendHangYN, LastSuccess) VALUES (?,?,?,?,?,?,?,?,?)",
            {"S1", SiteNumber, SiteFolder, "6194", "2", "30", "ATE0", "Yes", "00/00/00 @ 00:00"}));
        ASSERT_TRUE(rig->db.execute("INSERT INTO Locations (LocPath, LastMod) VALUES (?, ?)",
                                    {SiteFolder, "NONE"}));
        siteFolder = Paths::join(Paths::root(), QStringLiteral("Sites/North"));
        if (s.folderPresent)
            QDir().mkpath(siteFolder);

        auto in = std::make_unique<Instrument>();
        in->config.model = s.model;
        in->config.form = s.form;
        in->config.hexRawCrc = s.rawCrc;
        in->config.unlockCode = s.code;
        in->config.serial = "S1";
        in->config.lastDownloaded = std::uint16_t(s.lastDownloaded);
        for (int n : s.events) {
            fx::WaveformSpec w;
            // The simulator and the file fixture have separate model enums, so the model is
            // translated here. A new model needs its own branch, or it would get VX300 waveforms.
            w.model = s.model == vxsim::Model::VX400 ? fx::Model::VX400 : fx::Model::VX300;
            w.eventNumber = std::uint16_t(n);
            w.recordSeconds = 1;
            // The event number serves as the minute, so event 38 is stamped 09:38 and events with
            // different numbers below 60 differ in time.
            w.eventTime = fx::Stamp{24, 3, 10, 9, std::uint8_t(n % 60), 0};
            in->addEvent(fx::makeWaveform(w), s.recording.count(n) > 0);
        }
        auto modem = std::make_unique<HayesModem>();
        modem->settings.answerDelaySeconds = s.modemAnswerSeconds;
        // The modem takes ownership of the instrument, and the session then takes the modem. From
        // here on both are reached through the modem() and instrument() helpers.
        modem->plan(SiteNumber, s.dial, std::move(in));
        sim = std::make_unique<vxsim::SimSession>(std::move(modem));
        // The port is looked up through rig at the time of the call, so rig must outlive the
        // session's use of it.
        sim->hostPort = [this] { return &rig->view.port(); };
        ASSERT_TRUE(sim->start());

        CallRecord &r = schedule().served;
        r.GraphSerial = "S1";
        r.GraphPhone = SiteNumber;
        r.GraphFolder = SiteFolder;
        r.UnlockCode = "6194";
        r.CDelay = "2";
        r.TDelay = "30";
        r.ModemINIT = "ATE0";
        r.SendHangYN = "Yes";
        view().use_serial = s.useSerial;
        // The watchdog does its work through this handler: when it fires, the abort flag is raised
        // as the window would raise it. Without it, a step that relies on the watchdog to end a
        // wait would not see the flag.
        view().timers[Timer::Watchdog].handler = [this] {
            caller().state.Abort_Flag = QStringLiteral("Yes");
        };
    }

    // The port is closed first, then the session is stopped and destroyed, and the rig goes last
    // because the session's hostPort callback reads it. The null checks make a second call
    // harmless, which the looping cases need.
    void TearDown() override
    {
        if (rig && view().port().portOpen())
            view().port().setPortOpen(false);
        if (sim)
            sim->stop();
        sim.reset();
        rig.reset();
    }

    // Runs the function on the modem through the session's server. Have it return copies, as
    // commands() does, and not references into the modem's state.
    template <class F> auto modem(F &&f)
    {
        return sim->server->with<HayesModem>(std::forward<F>(f));
    }
    template <class F> auto instrument(F &&f)
    {
        return modem([&](HayesModem &m) { return f(m.device<Instrument>(SiteNumber)); });
    }
    std::vector<std::string> commands()
    {
        return modem([](HayesModem &m) {
            std::vector<std::string> out;
            for (const auto &c : m.commands())
                out.push_back(c.line);
            return out;
        });
    }
    // Entries without a mnemonic, such as bare line ends, are left out, and line feeds ahead of a
    // request are cut: "\nUNL6194\r" is returned as "UNL6194\r". The mnemonic check comes first,
    // so the search has something to find and substr gets a valid position.
    std::vector<std::string> requests()
    {
        return instrument([](Instrument &in) {
            std::vector<std::string> out;
            for (const auto &r : in.requests())
                if (!r.mnemonic.empty())
                    out.push_back(r.raw.substr(r.raw.find_first_not_of('\n')));
            return out;
        });
    }

    // The log file's lines with their times replaced by "T" and their dates by "D", oldest
    // first. Times and dates take the user's forms: under the C locale US English, under
    // de_DE and fr_FR the 24-hour clock and day, month, year.
    static QStringList logLines()
    {
        QFile f(logFilePath());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromLatin1(f.readAll()).split("\r\n");
        // Splitting after the final CRLF leaves an empty piece, which is dropped here, so "Modem
        // OK 2:30:05 PM\r\n" becomes the single line "Modem OK T".
        lines.removeLast();
        const bool us = QLocale::system().language() == QLocale::C;
        const QString dayFirst = QLocale::system().language() == QLocale::German
                                     ? QStringLiteral("\\d\\d\\.\\d\\d\\.\\d{4}")
                                     : QStringLiteral("\\d\\d/\\d\\d/\\d{4}");
        const QRegularExpression time(us ? QStringLiteral("\\d{1,2}:\\d\\d:\\d\\d [AP]M")
                                         : QStringLiteral("\\d\\d:\\d\\d:\\d\\d"));
        const QRegularExpression date(us ? QStringLiteral("\\d{1,2}/\\d{1,2}/\\d{4}") : dayFirst);
        for (QString &l : lines)
            l.replace(time, "T").replace(date, "D");
        return lines;
    }
    QString stored(const QString &table, const QString &keyField, const QString &key,
                   const QString &field)
    {
        return rig->db
            .scalar(QStringLiteral("SELECT \"%1\" FROM \"%2\" WHERE \"%3\" = ?")
                        .arg(field, table, keyField),
                    {key})
            .toString();
    }
    // Hidden files are listed too, so a leftover of that kind in the site folder would also fail a
    // comparison. The names come sorted.
    QStringList siteFiles()
    {
        return QDir(siteFolder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    // The modem test, and the time a call tick takes to come (the modem reads its init
    // before the dial discards unsent output).
    void modemTest()
    {
        ASSERT_TRUE(caller().Test_Modem());
        caller().Wait_Seconds(1);
    }

    // Modem test, dial, the 3 s after CONNECT and the unlock, as a call does.
    void connectAndUnlock()
    {
        modemTest();
        caller().Dial_Remote_Graph();
        ASSERT_EQ(caller().state.Abort_Flag, "No");
        caller().Wait_Seconds(3);
        caller().Unlock_Graph();
    }

    // A fresh window, call list and caller for every start.
    struct Rig {
        test::RecordingView view;
        Schedule schedule;
        Caller caller{view, schedule};
        platform::db::Database db;
    };
    test::RecordingView &view() { return rig->view; }
    Caller &caller() { return rig->caller; }
    Schedule &schedule() { return rig->schedule; }

    QString siteFolder;
    std::unique_ptr<Rig> rig;
    std::unique_ptr<vxsim::SimSession> sim;
};

} // namespace

TEST_F(CallerE2E, ModemFoundAtOnceLateOrNever)
{
    struct Case {
        const char *name;
        double answerSeconds;
        bool found;
        int atCommands; // "AT" lines the modem saw
    };
    // An answer after 0.6 s misses the first try but costs no more AT lines than a prompt one.
    // Without an answer the test gives up after two.
    const Case cases[] = {
        {"at once", 0.05, true, 4},
        {"late, found on the second try", 0.6, true, 4},
        {"absent", 1000, false, 2},
    };
    for (const Case &c : cases) {
        Scenario s;
        s.modemAnswerSeconds = c.answerSeconds;
        start(s);
        // Clears what start() may have logged, so that the exact comparison below sees the modem
        // test alone.
        QFile::remove(logFilePath());
        EXPECT_EQ(caller().Test_Modem(), c.found) << c.name;
        caller().Wait_Seconds(0.1); // the modem reads the last line
        const auto cmds = commands();
        EXPECT_EQ(std::count(cmds.begin(), cmds.end(), "AT"), c.atCommands) << c.name;
        if (c.found) {
            EXPECT_EQ(logLines(), QStringList{"Modem OK T"}) << c.name;
            EXPECT_EQ(cmds.back(), "ATS0=1") << "the caller's own modem is set to answer";
            EXPECT_EQ(view().text(Box::Action), "Idle");
            EXPECT_EQ(view().colours[Box::Action], colour::White);
            EXPECT_FALSE(view().isEnabled(Control::AutoCOM)) << "the settings stay locked";
        } else {
            EXPECT_EQ(logLines(), QStringList{"Modem NOT FOUND! T"}) << c.name;
            EXPECT_EQ(view().text(Box::Next),
                      "Reset parameters, connect modem - press 'Test Modem'");
            EXPECT_EQ(view().text(Box::Action), "Cancelled.");
            EXPECT_EQ(view().colours[Box::Next], colour::Red);
            for (Control ctl :
                 {Control::AutoCOM, Control::TestModem, Control::RetryMin, Control::ModemInInit})
                EXPECT_TRUE(view().isEnabled(ctl)) << "nothing stays disabled";
        }
        for (Control ctl : {Control::Config, Control::KillLog, Control::ViewLog, Control::Status})
            EXPECT_TRUE(view().isEnabled(ctl)) << c.name;
        TearDown();
    }
}

TEST_F(CallerE2E, InvalidOptionsAndPortNotFound)
{
    start();
    // An empty speed is refused before a port is tried, and port 7 then fails at opening. Neither
    // attempt reaches the modem, so its command record stays empty. The second message carries no
    // time, hence no T in the expected line.
    view().speed_text.clear();
    EXPECT_FALSE(caller().Test_Modem());
    view().speed_text = "9600";
    view().port_text = "7"; // no device behind port 7
    EXPECT_FALSE(caller().Test_Modem());
    EXPECT_EQ(logLines(), (QStringList{"Invalid communications options! T",
                                       "The configured COM port is in use or not found!"}));
    EXPECT_EQ(view().colours[Box::Action], colour::Red);
    EXPECT_TRUE(view().isEnabled(Control::AutoCOM));
    EXPECT_TRUE(commands().empty());
}

TEST_F(CallerE2E, EveryDialResult)
{
    // These texts are taken from the same resources the program uses, so the comparison does not
    // depend on their wording.
    const QString noTone = texts::LoadResString(1314), busy = texts::LoadResString(1414);
    struct Case {
        DialOutcome outcome;
        QStringList lines;
    };
    // A CONNECT counts with or without a speed behind it, and both spellings of the missing dial
    // tone must lead to the same log line. A successful dial logs nothing of its own.
    const Case cases[] = {
        {{DialResult::Connect, 20, "9600"}, {}},
        {{DialResult::Connect, 20, ""}, {}},
        {{DialResult::Busy, 8, ""}, {busy + " @ T"}},
        {{DialResult::NoCarrier, 30, ""}, {"Carrier dropped @ T"}},
        {{DialResult::NoDialtone, 2, ""}, {noTone + " @ T"}},
        {{DialResult::NoDialTone, 2, ""}, {noTone + " @ T"}},
        {{DialResult::Silence, 0, ""}, {"No response from modem @ T"}},
    };
    for (const Case &c : cases) {
        Scenario s;
        s.dial = {c.outcome};
        start(s);
        modemTest();
        QFile::remove(logFilePath());
        // The slashes are dropped from the dial command, which reads ATDT5551234, while the status
        // text shows the number as it was entered.
        schedule().served.GraphPhone = "555//1234";
        const qint64 t0 = sim->clock.steadyMs();
        caller().Dial_Remote_Graph();
        const bool connect = c.outcome.result == DialResult::Connect;
        EXPECT_EQ(caller().state.Abort_Flag, connect ? "No" : "Yes") << int(c.outcome.result);
        EXPECT_EQ(logLines(), c.lines) << int(c.outcome.result);
        const auto cmds = commands();
        ASSERT_GE(cmds.size(), 3u);
        // The dial is preceded by a plain AT and the record's own init string. The size check
        // above keeps end() - 3 inside the vector.
        EXPECT_EQ(std::vector<std::string>(cmds.end() - 3, cmds.end()),
                  (std::vector<std::string>{"AT", "ATE0", "ATDT5551234"}));
        EXPECT_EQ(view().text(Box::Action), "Dialing S1 @ 555//1234 .... ");
        if (c.outcome.result == DialResult::Silence) {
            // Measured on the virtual clock from the start of the dial step, so the bounds leave 2
            // to 4 s on top of the 60 s for what comes before the dial command.
            const qint64 took = sim->clock.steadyMs() - t0;
            EXPECT_GT(took, 62000);
            EXPECT_LT(took, 64000) << "60 s after the dial command";
        }
        EXPECT_FALSE(view().enabled(Timer::Watchdog));
        TearDown();
    }
}

TEST_F(CallerE2E, RefusedPhoneSendsNothing)
{
    start();
    modemTest();
    // Counted after the modem test, whose own commands are in the record already.
    const size_t before = commands().size();
    // Slashes are stripped from a number, but a semicolon and letters make the whole number
    // refused. The call is aborted with CommandRefused set, and no part of the text may reach the
    // modem.
    schedule().served.GraphPhone = "555;ATZ";
    caller().Dial_Remote_Graph();
    EXPECT_EQ(caller().state.Abort_Flag, "Yes");
    EXPECT_TRUE(caller().state.CommandRefused);
    EXPECT_EQ(commands().size(), before);
    EXPECT_EQ(logLines().last(), "Invalid phone number or modem init for S1 - call not placed @ T");
}

TEST_F(CallerE2E, UnlockInEitherFormOrNot)
{
    struct Case {
        const char *name;
        vxsim::Model model;
        vxsim::Form form;
        std::string code;
        bool unlocked;
        const char *mode;
        int binaryRequests, hexRequests;
    };
    // The binary request is tried first, up to five times, and the hex request after that. An
    // instrument that answers in hex therefore sees five binary requests and one hex request, and
    // one with another code sees five of each. Reply_Mode is left at H after a complete failure.
    const Case cases[] = {
        {"VX300 binary", vxsim::Model::VX300, vxsim::Form::Binary, "6194", true, "B", 1, 0},
        {"VX300 hex", vxsim::Model::VX300, vxsim::Form::Hex, "6194", true, "H", 5, 1},
        {"VX400 binary", vxsim::Model::VX400, vxsim::Form::Binary, "6194", true, "B", 1, 0},
        {"VX400 hex", vxsim::Model::VX400, vxsim::Form::Hex, "6194", true, "H", 5, 1},
        {"wrong code", vxsim::Model::VX300, vxsim::Form::Binary, "1111", false, "H", 5, 5},
    };
    for (const Case &c : cases) {
        Scenario s;
        s.model = c.model;
        s.form = c.form;
        s.code = c.code;
        start(s);
        connectAndUnlock();
        EXPECT_EQ(caller().state.Graph_Unlocked, c.unlocked) << c.name;
        EXPECT_EQ(caller().state.Reply_Mode, c.mode) << c.name;
        EXPECT_EQ(caller().state.Abort_Flag, c.unlocked ? "No" : "Yes") << c.name;
        const auto reqs = requests();
        EXPECT_EQ(std::count(reqs.begin(), reqs.end(), "UNL6194B\r"), c.binaryRequests) << c.name;
        EXPECT_EQ(std::count(reqs.begin(), reqs.end(), "UNL6194\r"), c.hexRequests) << c.name;
        EXPECT_EQ(logLines().last(), c.unlocked ? "Graph unlocked @ T" : "FAILED TO UNLOCK")
            << c.name;
        if (c.unlocked) {
            EXPECT_EQ(view().colours[Box::Next], colour::Green);
        }
        EXPECT_FALSE(view().enabled(Timer::Watchdog));
        for (const QString &line : logLines())
            EXPECT_FALSE(line.contains("6194")) << "no code in the log";
        TearDown();
    }
}

// The unlock toggles: a reply later than CDelay must not leave the instrument
// locked by the retry. Late once or every time, at both CDelays, every call
// unlocks and its quick summary lists the events.
TEST_F(CallerE2E, LateUnlockRepliesStillUnlock)
{
    // Sixteen calls in all: two delays, four latenesses, and a late reply once (1) or every time
    // (-1). The latenesses lie on both sides of each CDelay, from 0.5 s, inside both, to 4 s,
    // beyond both.
    for (const char *cdelay : {"1", "2"})
        for (const double late : {0.5, 1.5, 2.5, 4.0})
            for (const int times : {1, -1}) {
                SCOPED_TRACE(testing::Message() << "CDelay " << cdelay << ", " << late << " s late "
                                                << (times == 1 ? "once" : "every time"));
                Scenario s;
                s.events = {5, 6};
                start(s);
                schedule().served.CDelay = QString::fromLatin1(cdelay);
                instrument([&](Instrument &in) {
                    in.addFault({vxsim::FaultKind::Delay, "UNL", times, late});
                    return 0;
                });
                connectAndUnlock();
                EXPECT_TRUE(caller().state.Graph_Unlocked);
                EXPECT_EQ(logLines().last(), "Graph unlocked @ T");
                bool passed = false;
                caller().Get_Quick_Summary(passed);
                EXPECT_TRUE(passed);
                EXPECT_EQ(caller().Build_EventArray(), 2);
                // The instrument's own state is asked as well: with a toggling unlock, the caller
                // could believe it unlocked while a repeated request has locked it again.
                EXPECT_TRUE(instrument([](Instrument &in) { return in.unlocked; }));
                TearDown();
            }
}

TEST_F(CallerE2E, IdentificationPathPullsTheCounterRange)
{
    start();
    connectAndUnlock();
    QFile::remove(logFilePath());
    bool passed = false, got = false;
    caller().Get_GAD_Data(passed, got);
    ASSERT_TRUE(passed);
    EXPECT_EQ(caller().state.Current_Serial, "S1");
    EXPECT_NE(stored("Remote Tremlogs", "GraphSerial", "S1", "LastSuccess"), "00/00/00 @ 00:00");
    PullCounters c;
    // The range comes from the two counters in the identification: one after the last downloaded,
    // 37 + 1 = 38, up to the last stored, 40. Get_GAD_Data must have filled the receive buffer
    // before this call.
    caller().Pull_GAD_Events(c);
    EXPECT_TRUE(c.Downloaded);
    EXPECT_EQ(c.Events_Left, 0);
    EXPECT_EQ(c.Last_Downloaded, "40");
    EXPECT_EQ(c.Last_Stored, "40");
    EXPECT_EQ(caller().state.Abort_Flag, "No");
    const auto reqs = requests();
    const std::vector<std::string> dems(reqs.end() - 3, reqs.end());
    // The three requests differ in the event number alone: 38, 39 and 40, in rising order and
    // without a repeat.
    EXPECT_EQ(dems,
              (std::vector<std::string>{"DEMx0000000048MODEL123SN123456112233XX0000389999\r",
                                        "DEMx0000000048MODEL123SN123456112233XX0000399999\r",
                                        "DEMx0000000048MODEL123SN123456112233XX0000409999\r"}));
    EXPECT_EQ(siteFiles(), (QStringList{"38.VXZ", "39.VXZ", "40.VXZ"}));
    EXPECT_NE(stored("Locations", "LocPath", SiteFolder, "LastMod"), "NONE");
    const QString ok = texts::LoadResString(1347) + " -----> ";
    EXPECT_EQ(logLines(),
              (QStringList{"CRC check passed on Graph Serial # S1", "Connected to: S1 on D @ T",
                           "Last stored event #: 40", "Last downloaded event #: 37",
                           "Downloading Event Number: 38 @ T", ok + SiteFolder + "\\38.VXZ",
                           "Downloading Event Number: 39 @ T", ok + SiteFolder + "\\39.VXZ",
                           "Downloading Event Number: 40 @ T", ok + SiteFolder + "\\40.VXZ",
                           "Event download completed @ T"}));
    // The instrument's counter has moved from 37 to 40, so the next call would not pull these
    // events again.
    EXPECT_EQ(instrument([](Instrument &in) { return int(in.config.lastDownloaded); }), 40);
}

// Under a decimal-comma locale the call editor's delay is typed "1,5": the
// caller waits 1.5 s of silence, so a reply that comes in pieces a second
// apart is taken whole.
TEST_F(CallerE2E, ACommunicationsDelayTypedWithTheUsersCommaIsWaitedFor)
{
    // This locale is shared by the whole process. It is put back before the expectations, so that
    // a later case does not inherit the comma.
    vb::setShownNumberLocale(QLocale(QLocale::German, QLocale::Germany));
    start();
    schedule().served.CDelay = QStringLiteral("1,5");
    connectAndUnlock();
    instrument([](Instrument &in) {
        // The pieces come 1 s apart, within the 1.5 s of silence the caller allows, so it does not
        // take a gap for the end of the reply. The -1 applies this to every GAD request.
        in.addFault({vxsim::FaultKind::Pieces, "GAD", -1, 1.0, 0, 3});
        return 0;
    });
    bool passed = false, got = false;
    caller().Get_GAD_Data(passed, got);
    vb::resetShownNumberLocale();
    EXPECT_TRUE(passed);
    EXPECT_EQ(caller().state.Current_Serial, "S1");
}

TEST_F(CallerE2E, SummaryPathInBothFormsWithAndWithoutSerial)
{
    struct Case {
        vxsim::Form form;
        bool rawCrc;
        bool useSerial;
    };
    const Case cases[] = {
        {vxsim::Form::Binary, false, false},
        {vxsim::Form::Binary, false, true},
        {vxsim::Form::Hex, true, false},
        {vxsim::Form::Hex, false, true},
    };
    for (const Case &c : cases) {
        Scenario s;
        s.form = c.form;
        s.rawCrc = c.rawCrc;
        s.useSerial = c.useSerial;
        s.events = {5, 6, 7, 8};
        s.recording = {8};
        start(s);
        const QString prefix = c.useSerial ? "S1-" : "";
        // Event 5 is there already (once in two files), so it is not asked for.
        for (const char *ext : {".VXZ", ".vxh"})
            QFile(siteFolder + "/" + prefix + "5" + ext).open(QIODevice::WriteOnly);
        connectAndUnlock();
        bool passed = false;
        caller().Get_Quick_Summary(passed);
        ASSERT_TRUE(passed) << int(c.form) << c.useSerial;
        // The buffer holds the reply as hex digits whichever form the instrument used, so one
        // prefix fits all four cases.
        EXPECT_TRUE(caller().state.Receive_Buffer.startsWith("445153783031"));
        PullCounters p;
        p.Events_Left = caller().Build_EventArray();
        // All four events are counted at this point, including 5, which is on disk already, and 8,
        // which is still being recorded. The pull then deals with 5, 6 and 7, and 4 - 3 = 1 is
        // left.
        EXPECT_EQ(p.Events_Left, 4);
        EXPECT_EQ(logLines().contains("# Events stored on VX300 = 4"), true);
        caller().Pull_DQM_Events(p);
        EXPECT_EQ(caller().state.Abort_Flag, "No") << "an event being recorded fails nothing";
        EXPECT_FALSE(caller().state.Download_Failed);
        EXPECT_EQ(p.Events_Left, 1) << "the event being recorded is still to come";
        EXPECT_EQ(p.Last_Downloaded, "7");
        EXPECT_TRUE(p.Last_Stored.isEmpty()) << "the summary does not tell it";
        QStringList want{prefix + "5.VXZ", prefix + "5.vxh", prefix + "6.VXZ", prefix + "7.VXZ"};
        want.sort();
        EXPECT_EQ(siteFiles(), want);
        const auto reqs = requests();
        // Two requests, for 6 and 7: event 5 is skipped because of its file, and event 8 is not
        // requested while it is being recorded.
        EXPECT_EQ(std::count_if(reqs.begin(), reqs.end(),
                                [](const std::string &r) { return r.rfind("DEM", 0) == 0; }),
                  2);
        TearDown();
    }
}

TEST_F(CallerE2E, BadCrcOnceIsRetriedAlwaysFails)
{
    start();
    connectAndUnlock();
    instrument([](Instrument &in) {
        // The fault applies to one reply, so the first pass fails with its two log lines and the
        // second pass succeeds.
        in.addFault({vxsim::FaultKind::WrongCrc, "GAD", 1});
        return 0;
    });
    QFile::remove(logFilePath());
    bool passed = false, got = false;
    caller().Get_GAD_Data(passed, got);
    EXPECT_TRUE(passed);
    EXPECT_EQ(logLines(), (QStringList{"CRC failure # 1 of 2", "CRC check FAILED on pass # 1",
                                       "CRC check passed on Graph Serial # S1"}));
    instrument([](Instrument &in) {
        in.addFault({vxsim::FaultKind::WrongCrc, "GAD", -1});
        return 0;
    });
    QFile::remove(logFilePath());
    passed = got = false;
    // The successful read above may have changed this field, so the failed one is compared with
    // the value as it stands now and not with the one planted by start().
    const QString lastSuccess = stored("Remote Tremlogs", "GraphSerial", "S1", "LastSuccess");
    caller().Get_GAD_Data(passed, got);
    EXPECT_FALSE(passed);
    EXPECT_FALSE(got);
    // Five passes with two lines each, the failure count and the pass result, make ten.
    EXPECT_EQ(logLines().size(), 10);
    EXPECT_EQ(logLines().last(), "CRC check FAILED on pass # 5");
    EXPECT_EQ(stored("Remote Tremlogs", "GraphSerial", "S1", "LastSuccess"), lastSuccess);
}

TEST_F(CallerE2E, ChatterAfterTheLoneLineEndIsDroppedAndBounded)
{
    // One second of chatter can be waited out, so the summary has to pass. With 60 s only the time
    // is checked: the step must end within 40 s of virtual time, before the chatter does.
    for (double chatter : {1.0, 60.0}) {
        start();
        connectAndUnlock();
        instrument([&](Instrument &in) {
            in.config.chatterSeconds = chatter;
            return 0;
        });
        caller().state.Inbound_Active = true; // no identification first
        const qint64 t0 = sim->clock.steadyMs();
        bool passed = false;
        caller().Get_Quick_Summary(passed);
        if (chatter < 2)
            EXPECT_TRUE(passed) << "the chatter is gone before the request";
        else
            EXPECT_LT(sim->clock.steadyMs() - t0, 40000)
                << "the call does not wait for the chatter to end";
        TearDown();
    }
}

// A buffer without the identification record names no event numbers: the
// characters where the counters would be are not read as such.
TEST_F(CallerE2E, IdentificationPathWithoutItsRecordPullsNothing)
{
    start();
    connectAndUnlock();
    const size_t before = requests().size();
    // The 71 filler characters put 0003 and 0001 where the counters would stand in a real
    // identification. Nothing but the missing record tells this buffer from a usable one.
    caller().state.Receive_Buffer = QString(71, QLatin1Char('0')) + "0003" + "0001";
    PullCounters c;
    // Starts above zero so that the 0 expected below proves the pull has reset it.
    c.Events_Left = 5;
    caller().Pull_GAD_Events(c);
    EXPECT_FALSE(c.Downloaded);
    EXPECT_EQ(c.Events_Left, 0);
    EXPECT_TRUE(c.Last_Stored.isEmpty());
    EXPECT_TRUE(c.Last_Downloaded.isEmpty());
    EXPECT_EQ(requests().size(), before);
}

TEST_F(CallerE2E, EventWithoutItsFolderGoesToTheFallback)
{
    Scenario s;
    s.folderPresent = false;
    s.events = {12};
    s.lastDownloaded = 11;
    start(s);
    connectAndUnlock();
    bool passed = false, got = false;
    caller().Get_GAD_Data(passed, got);
    QFile::remove(logFilePath());
    QDir tmp(Paths::join(Paths::workFolder(), "TMP"));
    // A 12.VXZ left here earlier would satisfy the check below without a pull, so it is removed
    // first.
    QFile::remove(tmp.filePath("12.VXZ"));
    PullCounters c;
    caller().Pull_GAD_Events(c);
    EXPECT_TRUE(tmp.exists("12.VXZ"));
    const QStringList lines = logLines();
    // Both the missing folder and the place where the event ended up are logged, the latter as the
    // C: path and not as the sandbox's path on disk.
    EXPECT_TRUE(lines.contains("Data folder missing! -----> " + SiteFolder));
    EXPECT_TRUE(
        lines.contains(texts::LoadResString(1347) + " -----> C:\\QUILLON.TMP\\TMP\\12.VXZ"));
}

TEST_F(CallerE2E, CarrierLostInTheMiddleOfAnEvent)
{
    Scenario s;
    s.events = {38};
    start(s);
    connectAndUnlock();
    bool passed = false, got = false;
    caller().Get_GAD_Data(passed, got);
    modem([](HayesModem &m) {
        // Set after the identification has been read, so that the line drops while the event is
        // being sent and not earlier.
        m.hangUpRemoteAfter(500);
        return 0;
    });
    PullCounters c;
    caller().Pull_GAD_Events(c);
    EXPECT_FALSE(c.Downloaded);
    EXPECT_TRUE(caller().state.Download_Failed);
    EXPECT_EQ(caller().state.Abort_Flag, "Yes");
    // The part of the event that did arrive must not be left in the site folder as if it were a
    // whole file.
    EXPECT_TRUE(siteFiles().isEmpty());
    const auto reqs = requests();
    EXPECT_EQ(std::count_if(reqs.begin(), reqs.end(),
                            [](const std::string &r) { return r.rfind("DEM", 0) == 0; }),
              1)
        << "no request without carrier";
}

TEST_F(CallerE2E, ResetHangsUpWithAndWithoutDtr)
{
    // A modem that heeds DTR hangs up when the line is dropped. One that ignores it must be
    // brought down by the ATH command instead, and the recorded cause tells the two apart.
    for (bool ignoreDtr : {false, true}) {
        start();
        modem([&](HayesModem &m) {
            m.settings.ignoreDtr = ignoreDtr;
            return 0;
        });
        connectAndUnlock();
        caller().Reset_Modem();
        caller().Wait_Seconds(0.1); // the modem reads its init line
        const auto causes = modem([](HayesModem &m) {
            std::vector<HangUpCause> out;
            // Hang-ups on a line that was already down are left out, so the single expected cause
            // is the one that ended the call.
            for (const auto &h : m.hangUps())
                if (h.lineWasUp)
                    out.push_back(h.cause);
            return out;
        });
        EXPECT_EQ(causes,
                  std::vector<HangUpCause>{ignoreDtr ? HangUpCause::Ath : HangUpCause::Dtr});
        EXPECT_TRUE(modem([](HayesModem &m) { return m.onHook(); }));
        const auto reqs = requests();
        EXPECT_EQ(reqs.back(), "MRS0000\r") << "the instrument is told first";
        const auto cmds = commands();
        // After the reset the modem is again set to answer, the port is open and the status is
        // Idle, so the caller is ready for the next call.
        EXPECT_EQ(cmds.back(), "ATS0=1");
        EXPECT_EQ(view().textsOf(Box::Action).filter("Resetting modem").size(), 4);
        EXPECT_EQ(view().text(Box::Action), "Idle");
        EXPECT_TRUE(view().port().portOpen());
        TearDown();
    }
}
