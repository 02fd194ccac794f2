// The caller's window running its automated system on a real pseudo-terminal against
// the simulated Hayes modem in front of a VX300 or VX400, in virtual time under a zone
// with clock changes: the start-up finds the modem, the clock tick puts the record of
// the hour on the due list, the call tick places the call, redials after a failure,
// answers an inbound call, and the window closed in the middle of a call hangs up. Each
// case checks the modem's record, the lines of dunmere.log and the database.
#include "dunmere/CallCycle.h"
#include "dunmere/CallerLog.h"
#include "dunmere/CallerSettings.h"
#include "dunmere/EventSave.h"
#include "dunmere/ui/DNMain.h"

#include "common/calldb/CallDb.h"
#include "platform/db/Database.h"
#include "platform/fs/Paths.h"
#include "platform/serial/CommPort.h"
#include "platform/settings/Settings.h"
#include "platform/ui/DataControl.h"
#include "platform/ui/VbColor.h"
#include "platform/ui/VbTimer.h"
#include "sim/HayesModem.h"
#include "sim/Instrument.h"
#include "sim/SimSession.h"
#include "texts/Texts.h"
#include "vxfile/fixture/Fixture.h"

#include "tests/dunmere/CallerWindowClock.h"

#include "support/CaseSandbox.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <ctime>
#include <iostream>
#include <map>

using namespace dunmere;
using platform::fs::Paths;
using vxsim::DialOutcome;
using vxsim::DialResult;
using vxsim::HangUpCause;
using vxsim::HayesModem;
using vxsim::Instrument;

namespace fx = vxfile::fixture;

namespace {

const bool zoneSet = [] {
    qputenv("TZ", "Europe/Berlin");
    ::tzset();
    return true;
}();

constexpr const char *Number = "5551234";
const QString Folder = QStringLiteral("C:\\Sites\\North");

struct Plan {
    QDateTime start{QDate(2024, 3, 10), QTime(13, 58)};
    QString frequency = QStringLiteral("Daily");
    QString callDate = QStringLiteral("20240310");
    QString callHour = QStringLiteral("14");
    QString dialRetry = QStringLiteral("2");
    QString firmware = QStringLiteral("Yes");
    QString tDelay = QStringLiteral("30"); // the reply watchdog's seconds
    vxsim::Model model = vxsim::Model::VX300;
    vxsim::Form form = vxsim::Form::Binary;
    std::vector<int> events{38, 39, 40};
    int lastDownloaded = 37;
    std::vector<DialOutcome> dial{{DialResult::Connect, 20, "9600"}};
    std::optional<vxsim::InboundCall> inbound; // the instrument calls in instead
    std::string serial = "S1";                 // the serial the instrument reports
    QString folder = Folder;                   // the record's event folder
    bool useSerial = false;                    // "Use graph serial # ?" stored ticked
    std::size_t gadLength = 64;                // the identification record's bytes
    std::string code = "6194";                 // the instrument's unlock code
    std::vector<vxsim::Fault> faults;
    // Further records, each with its own number and an instrument with nothing new.
    struct Extra {
        QString serial, phone, frequency, callDate, callHour;
    };
    std::vector<Extra> extras;
};

// The virtual clock's zero, in local time.
QDateTime simEpoch()
{
    return QDateTime(QDate(2024, 1, 1), QTime(12, 0));
}

// An inbound call at `time` on 10 March 2024.
vxsim::InboundCall inboundAt(QTime time)
{
    vxsim::InboundCall call;
    call.atMs = simEpoch().msecsTo(QDateTime(QDate(2024, 3, 10), time));
    return call;
}

std::unique_ptr<Instrument> makeInstrument(const Plan &s)
{
    auto in = std::make_unique<Instrument>();
    in->config.model = s.model;
    in->config.form = s.form;
    in->config.unlockCode = s.code;
    for (const vxsim::Fault &f : s.faults)
        in->addFault(f);
    in->config.serial = s.serial;
    in->config.gadLength = s.gadLength;
    in->config.lastDownloaded = std::uint16_t(s.lastDownloaded);
    for (int n : s.events) {
        fx::WaveformSpec w;
        w.model = s.model == vxsim::Model::VX400 ? fx::Model::VX400 : fx::Model::VX300;
        w.eventNumber = std::uint16_t(n);
        w.recordSeconds = 1;
        w.eventTime = fx::Stamp{24, 3, 10, 9, std::uint8_t(n % 60), 0};
        in->addEvent(fx::makeWaveform(w));
    }
    return in;
}

class CallerWindowE2E : public ::testing::Test {
protected:
    void start(const Plan &s)
    {
        ASSERT_TRUE(zoneSet);
        QDir(Paths::root()).removeRecursively(); // a case may start more than once
        QDir().mkpath(Paths::programFolder());
        ASSERT_TRUE(Paths::makeWorkFolder());
        ASSERT_TRUE(calldb::Check_DB().ok);
        ASSERT_TRUE(db.open(calldb::databasePath(), false));
        ASSERT_TRUE(db.execute(
            "UPDATE \"Remote Tremlogs\" SET GraphSerial = ?, GraphPhone = ?, GraphFolder = ?, "
            "CallFRQ = ?, CallDate = ?, CallHour = ?, UnlockCode = ?, CDelay = ?, TDelay = ?, "
            "ModemINIT = ?, DialRetry = ?, Firmware = ?, SendHangYN = ?",
            {"S1", Number, s.folder, s.frequency, s.callDate, s.callHour, "6194", "2", s.tDelay,
             "ATE0", s.dialRetry, s.firmware, "Yes"}));
        ASSERT_TRUE(
            db.execute("INSERT INTO Locations (LocPath, LastMod) VALUES (?, ?)", {Folder, "NONE"}));
        for (const Plan::Extra &e : s.extras)
            ASSERT_TRUE(db.execute(
                "INSERT INTO \"Remote Tremlogs\" (GraphSerial, GraphPhone, GraphFolder, CallFRQ, "
                "CallDate, CallHour, UnlockCode, CDelay, TDelay, ModemINIT, DialRetry, Firmware, "
                "SendHangYN) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)",
                {e.serial, e.phone, Folder, e.frequency, e.callDate, e.callHour, "6194", "2", "30",
                 "ATE0", "0", "Yes", "Yes"}));
        siteFolder = Paths::join(Paths::root(), QStringLiteral("Sites/North"));
        QDir().mkpath(siteFolder);
        platform::settings::SaveSetting(SettingsApp, "Startup", "COMSPEED", "9600");
        platform::settings::SaveSetting(SettingsApp, "Startup", "MRETRY", "2");
        saveUseSerial(s.useSerial ? 1 : 0);
        serial::CommPort::setSettingsApplication(SettingsApp);

        auto modem = std::make_unique<HayesModem>();
        if (s.inbound) {
            queueInbound(*modem, s, *s.inbound);
        } else {
            modem->plan(Number, s.dial, makeInstrument(s));
        }
        for (const Plan::Extra &e : s.extras) {
            Plan quiet;
            quiet.serial = e.serial.toStdString();
            quiet.events = {1};
            quiet.lastDownloaded = 1;
            modem->plan(e.phone.toStdString(), {{DialResult::Connect, 20, "9600"}},
                        makeInstrument(quiet));
        }
        sim = std::make_unique<vxsim::SimSession>(std::move(modem));
        // The window as it is, never loaded again by a look at it.
        sim->hostPort = [] {
            DNMain *w = loadedWindow();
            return w ? w->VXInstrument.data() : nullptr;
        };
        // Whole seconds while nothing happens on the line, fine steps in a call.
        sim->afterSettle = [this] {
            DNMain *w = loadedWindow();
            if (!w)
                return;
            const CallerState &st = w->cycle().state();
            sim->clock.setStepMs(
                st.Outbound_Active || st.Inbound_Active || st.Ring_Detected ? 50 : 1000);
        };
        sim->clock.advanceMs(simEpoch().msecsTo(s.start));
        sim->clock.setDrivesWindowTimers(true); // the caller runs on its window's timers
        ASSERT_TRUE(sim->start());
        Forms::DNMain().Show();
    }

    void TearDown() override
    {
        ui::Forms::unloadAll();
        qunsetenv(platform::db::BusyTimeoutVariable);
        db.close();
        if (sim)
            sim->stop();
        sim.reset();
    }

    DNMain &window() { return Forms::DNMain(); }
    static DNMain *loadedWindow() { return test::loadedCallerWindow(); }
    static void runFor(double seconds) { test::runCallerFor(seconds); }
    void runUntil(const QDateTime &when)
    {
        runFor(double(platform::clock::Now().msecsTo(when)) / 1000);
    }

    template <class F> auto modem(F &&f)
    {
        return sim->server->with<HayesModem>(std::forward<F>(f));
    }
    // The instrument of plan `s` calls in, sending its identification unasked.
    static void queueInbound(HayesModem &m, const Plan &s, vxsim::InboundCall call)
    {
        auto in = makeInstrument(s);
        call.unasked = in->unaskedIdentification();
        m.inboundCall(call, std::move(in));
    }
    void callAgain(const Plan &s, QTime time)
    {
        modem([&](HayesModem &m) { queueInbound(m, s, inboundAt(time)); });
    }
    std::vector<vxsim::DialRecord> dials()
    {
        return modem([](HayesModem &m) { return m.dials(); });
    }
    std::vector<vxsim::HangUpRecord> hangUps()
    {
        return modem([](HayesModem &m) { return m.hangUps(); });
    }
    bool onHook()
    {
        return modem([](HayesModem &m) { return m.onHook(); });
    }
    QDateTime at(std::int64_t steadyMs) const { return simEpoch().addMSecs(steadyMs); }

    // The log file's lines with their times replaced by "T" and dates by "D", oldest first.
    static QStringList logLines()
    {
        QFile f(logFilePath());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromLatin1(f.readAll()).split("\r\n");
        lines.removeLast();
        static const QRegularExpression time(QStringLiteral("\\d{1,2}:\\d\\d:\\d\\d [AP]M"));
        static const QRegularExpression date(QStringLiteral("\\d{1,2}/\\d{1,2}/\\d{4}"));
        for (QString &l : lines)
            l.replace(time, "T").replace(date, "D");
        return lines;
    }
    static int count(const QStringList &lines, const QString &prefix)
    {
        return int(std::count_if(lines.begin(), lines.end(),
                                 [&](const QString &l) { return l.startsWith(prefix); }));
    }
    QString field(const QString &name)
    {
        return db
            .scalar(QStringLiteral("SELECT \"%1\" FROM \"Remote Tremlogs\" WHERE GraphSerial = ?")
                        .arg(name),
                    {"S1"})
            .toString();
    }
    QStringList siteFiles() { return QDir(siteFolder).entryList(QDir::Files, QDir::Name); }
    QString lastMod()
    {
        return db.scalar("SELECT LastMod FROM Locations WHERE LocPath = ?", {Folder}).toString();
    }
    // The call database held by a second connection, as another program can hold it, from
    // the unlock to the end of the call: longer than the busy time-out of every write (the
    // program's 5 s shortened to 0.3 s for the case; the writes wait it out on the real clock).
    void lockTheDatabaseDuringTheCall()
    {
        qputenv(platform::db::BusyTimeoutVariable, "300");
        sim->during([] { return loadedWindow() && loadedWindow()->cycle().state().Graph_Unlocked; },
                    [this] {
                        ASSERT_TRUE(db.execute("BEGIN EXCLUSIVE")) << db.lastError().toStdString();
                        sim->during([] { return !loadedWindow()->cycle().state().Outbound_Active; },
                                    [this] { ASSERT_TRUE(db.execute("COMMIT")); });
                    });
    }

    platform::db::Database db;
    QString siteFolder;
    std::unique_ptr<vxsim::SimSession> sim;
};

TEST_F(CallerWindowE2E, CallsInTheRecordsHourAndStoresTheNewEvents)
{
    start({});
    EXPECT_EQ(window().txtAction->text(), "Idle");
    EXPECT_EQ(window().txtNext->text(), "No outbound calls scheduled for this hour.");
    EXPECT_TRUE(dials().empty()) << "nothing is due before 14:00";

    runUntil(QDateTime(QDate(2024, 3, 10), QTime(15, 0)));
    const auto d = dials();
    ASSERT_EQ(d.size(), 1u) << "one call in the hour, none twice";
    EXPECT_EQ(at(d[0].ms).time().hour(), 14);
    EXPECT_LT(at(d[0].ms).time().minute(), 3) << "the tick after the hour's first clock tick";
    EXPECT_EQ(siteFiles(), (QStringList{"38.VXZ", "39.VXZ", "40.VXZ"}));
    EXPECT_TRUE(onHook());
    EXPECT_FALSE(hangUps().empty());

    EXPECT_EQ(field("CallDate"), "20240311");
    EXPECT_EQ(field("CallHour"), "14");
    EXPECT_EQ(field("LeftDL"), "0");
    EXPECT_EQ(field("LastDL"), "40");
    EXPECT_EQ(field("LastStored"), "40");
    EXPECT_NE(field("LastSuccess"), "00/00/00 @ 00:00");

    const QStringList lines = logLines();
    const qsizetype calling =
        lines.indexOf("Calling: S1 at phone number: 5551234 on 10MAR2024 @ T");
    ASSERT_GT(calling, 0);
    EXPECT_EQ(lines[calling - 1], "") << "the call block's first line is empty in the file";
    EXPECT_TRUE(lines.contains("Graph unlocked @ T"));
    EXPECT_TRUE(lines.contains("# of Events left to download = 0"));
    EXPECT_EQ(count(lines, "Error during transmission"), 0);
    EXPECT_EQ(window().txtAction->text(), "Idle");
    EXPECT_TRUE(window().TimerCall->Enabled());
    EXPECT_TRUE(window().cmdConfig->isEnabled());
    // The unlock code is in no file of the work and program folders but the database, and
    // every file there (the database, the scratch files, the logs) is the user's alone.
    for (const QString &folder : {Paths::workFolder(), Paths::programFolder()})
        for (QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
            const QString path = it.next();
            EXPECT_EQ(QFileInfo(path).permissions() &
                          ~(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                            QFileDevice::ReadUser | QFileDevice::WriteUser),
                      QFileDevice::Permissions{})
                << path.toStdString();
            if (path.endsWith("DUNMERE.mdb"))
                continue;
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
            EXPECT_FALSE(f.readAll().contains("6194")) << path.toStdString();
        }
    for (QLineEdit *box :
         {window().txtAction.data(), window().txtNext.data(), window().GraphTimeSet.data()})
        EXPECT_FALSE(box->text().contains("6194"));
    EXPECT_FALSE(window().txtLog->toPlainText().contains("6194"));
    // The window's log box holds the newest line first.
    const QString box = window().txtLog->toPlainText();
    EXPECT_GT(box.indexOf("Calling: S1"), box.indexOf("# of Events left to download = 0"));
    EXPECT_EQ(box.section('\n', 0, 0).remove('\r'), window().log.text().section("\r\n", 0, 0));
}

TEST_F(CallerWindowE2E, BusyThenConnectOnTheRedialAfterTheRetryMinutes)
{
    Plan s;
    s.firmware = "No"; // the summary path
    s.dialRetry = "1";
    s.dial = {{DialResult::Busy, 8, ""}, {DialResult::Connect, 20, "9600"}};
    start(s);
    ui::ColorNumber waitBack = 0, waitText = 0;
    sim->during([this] { return window().txtNext->text().startsWith("Waiting until "); },
                [&] {
                    waitBack = ui::backColor(window().txtNext);
                    waitText = ui::foreColor(window().txtNext);
                });
    runUntil(QDateTime(QDate(2024, 3, 10), QTime(14, 30)));
    const auto d = dials();
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0].result, DialResult::Busy);
    EXPECT_GE(d[1].ms - d[0].ms, 2 * 60 * 1000) << "MRETRY minutes between the attempts";
    EXPECT_LT(d[1].ms - d[0].ms, 3 * 60 * 1000);
    const QStringList lines = logLines();
    EXPECT_EQ(count(lines, "(1) Waiting until "), 1);
    EXPECT_EQ(count(lines, "Call failed."), 1);
    EXPECT_EQ(count(lines, texts::LoadResString(1414)), 1);
    EXPECT_EQ(count(lines, "Error during transmission. Call terminated."), 0)
        << "a busy line is no transmission";
    EXPECT_EQ(waitBack, ui::ColorNumber(colour::Blue));
    EXPECT_EQ(waitText, ui::ColorNumber(colour::White)) << "the waiting line reads on its blue";
    EXPECT_EQ(siteFiles(), (QStringList{"38.VXZ", "39.VXZ", "40.VXZ"}));
    EXPECT_EQ(field("LastDL"), "40");
    EXPECT_EQ(field("LeftDL"), "0");
    EXPECT_TRUE(onHook());
}

TEST_F(CallerWindowE2E, EveryDialFailingEndsAfterTheRetriesAndKeepsTheNextCall)
{
    Plan s;
    s.dialRetry = "1";
    s.dial = {{DialResult::NoAnswer, 30, ""}};
    start(s);
    runUntil(QDateTime(QDate(2024, 3, 10), QTime(15, 0)));
    EXPECT_EQ(dials().size(), 2u) << "DialRetry 1: two attempts";
    EXPECT_EQ(count(logLines(), "(1) Waiting until "), 1);
    EXPECT_TRUE(siteFiles().isEmpty());
    EXPECT_EQ(field("CallDate"), "20240311") << "the next call was set before the first dial";
    EXPECT_EQ(field("LastSuccess"), "00/00/00 @ 00:00");
    EXPECT_TRUE(onHook());
}

TEST_F(CallerWindowE2E, CarrierLostMidDownloadKeepsWhatWasStoredAndTheNextCallResumes)
{
    Plan s;
    s.frequency = "Hourly";
    s.firmware = "No"; // the folder's inventory tells what is new
    s.dialRetry = "0";
    // The line drops once the first event went out and part of the second.
    s.faults = {{vxsim::FaultKind::DropLine, "DEM", 1, 0, 500, 1, 1}};
    start(s);
    runUntil(QDateTime(QDate(2024, 3, 10), QTime(14, 59)));
    ASSERT_EQ(dials().size(), 1u);
    const QStringList first = siteFiles();
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(first, QStringList{"38.VXZ"}) << "the event in the dropped reply is not stored";
    EXPECT_EQ(count(logLines(), "Error during transmission. Call terminated."), 1);
    EXPECT_EQ(field("CallHour"), "15");

    runUntil(QDateTime(QDate(2024, 3, 10), QTime(15, 30)));
    EXPECT_EQ(dials().size(), 2u);
    EXPECT_EQ(siteFiles(), (QStringList{"38.VXZ", "39.VXZ", "40.VXZ"}))
        << "nothing lost, nothing twice\n"
        << logLines().join("\n").toStdString();
    EXPECT_EQ(field("LastDL"), "40");
}

// "Download New Events only": the instrument moves its own last-downloaded counter as it
// sends an event, so what the first call did not store whole is asked for by its number
// on the next call. A first call with one fault, then a clean call an hour later: every
// event is stored once, LeftDL and FailedDL follow, and the log names each event that was
// not stored. A call database held by another program past its busy time-out keeps every
// stored event; its writes follow at the next call.
TEST_F(CallerWindowE2E, WhatTheFirstCallDidNotStoreTheNextCallAsksFor)
{
    using K = vxsim::FaultKind;
    struct Case {
        const char *name;
        std::vector<vxsim::Fault> faults;
        int fromEndOf; // > 0: the fault's byte counts back from the end of this event's reply
        bool lockDatabase;
        QStringList firstFiles;
        QStringList notStored; // by the first call, in the order asked for
    };
    const Case cases[] = {
        {"line dropped at byte 100 of event 39",
         {{K::DropLine, "DEM", 1, 0, 100, 1, 1}},
         0,
         false,
         {"38.VXZ"},
         {"39", "40"}},
        {"line dropped at byte 5000 of event 38",
         {{K::DropLine, "DEM", 1, 0, 5000}},
         0,
         false,
         {},
         {"38", "39", "40"}},
        {"line dropped 3 bytes before the end of event 40",
         {{K::DropLine, "DEM", 1, 0, 3, 1, 2}},
         40,
         false,
         {"38.VXZ", "39.VXZ"},
         {"40"}},
        {"every event reply garbled",
         {{K::Garble, "DEM", -1, 0, 1000, 8}},
         0,
         false,
         {},
         {"38", "39", "40"}},
        {"every event reply truncated",
         {{K::Truncate, "DEM", -1, 0, 3000}},
         0,
         false,
         {},
         {"38", "39", "40"}},
        {"call database locked", {}, 0, true, {"38.VXZ", "39.VXZ", "40.VXZ"}, {}},
    };
    const auto eventRequests = [this] {
        return modem([](HayesModem &m) {
            QStringList out;
            for (const auto &r : m.device<Instrument>(Number).requests())
                if (r.mnemonic == "DEM")
                    out << QString::number(std::stoi(r.raw.substr(38, 6)));
            return out;
        });
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Plan s;
        s.frequency = "Hourly";
        s.dialRetry = "0"; // one attempt per call
        start(s);
        modem([&](HayesModem &m) {
            Instrument &in = m.device<Instrument>(Number);
            for (vxsim::Fault f : c.faults) {
                if (c.fromEndOf > 0)
                    f.at = in.replySize(std::uint16_t(c.fromEndOf)) - f.at;
                ASSERT_LT(f.at, in.replySize(38)) << "the fault lies inside the reply";
                in.addFault(f);
            }
        });
        if (c.lockDatabase)
            lockTheDatabaseDuringTheCall();
        runUntil(QDateTime(QDate(2024, 3, 10), QTime(14, 59)));
        ASSERT_EQ(dials().size(), 1u);
        const QStringList first = logLines();
        EXPECT_EQ(siteFiles(), c.firstFiles) << first.join("\n").toStdString();
        for (const QString &n : c.notStored)
            EXPECT_EQ(count(first, eventNotStoredLine(n, "\x01").section('\x01', 0, 0)), 1)
                << "event " << n.toStdString() << " is named with its reason";
        if (c.lockDatabase) {
            EXPECT_GT(count(first, "Call database error: "), 0);
            EXPECT_EQ(lastMod(), "NONE");
        } else {
            EXPECT_EQ(field("FailedDL"), c.notStored.join(' '));
            EXPECT_EQ(field("LeftDL"), QString::number(c.notStored.size()));
        }
        const qsizetype askedBefore = eventRequests().size();

        modem([](HayesModem &m) { m.device<Instrument>(Number).clearFaults(); });
        runUntil(QDateTime(QDate(2024, 3, 10), QTime(15, 30)));
        ASSERT_EQ(dials().size(), 2u);
        const QStringList both = logLines();
        EXPECT_EQ(siteFiles(), (QStringList{"38.VXZ", "39.VXZ", "40.VXZ"}))
            << "nothing lost, nothing twice\n"
            << both.mid(first.size()).join("\n").toStdString();
        EXPECT_EQ(eventRequests().mid(askedBefore), c.notStored);
        if (!c.notStored.isEmpty()) {
            EXPECT_EQ(count(both, carriedEventsLine(c.notStored.join(' '))), 1);
        }
        EXPECT_EQ(field("LeftDL"), "0");
        EXPECT_EQ(field("FailedDL"), "");
        EXPECT_EQ(field("LastDL"), c.notStored.isEmpty() ? "40" : c.notStored.last());
        EXPECT_NE(lastMod(), "NONE");
        TearDown();
    }
}

// Without a call to come, the writes a busy call database held back are made at the close.
TEST_F(CallerWindowE2E, WritesTheBusyDatabaseHeldBackAreMadeAtTheClose)
{
    Plan s;
    s.dialRetry = "0";
    start(s);
    lockTheDatabaseDuringTheCall();
    runUntil(QDateTime(QDate(2024, 3, 10), QTime(14, 30)));
    ASSERT_EQ(dials().size(), 1u);
    ASSERT_EQ(siteFiles(), (QStringList{"38.VXZ", "39.VXZ", "40.VXZ"}));
    ASSERT_EQ(lastMod(), "NONE");

    Forms::DNMain().Unload();
    EXPECT_EQ(loadedWindow(), nullptr);
    EXPECT_NE(lastMod(), "NONE");
    EXPECT_EQ(field("LastDL"), "40");
    EXPECT_EQ(field("FailedDL"), "");
    EXPECT_EQ(count(logLines(), texts::LoadResString(dunmere::pulltexts::HeldWritesStored)), 1);
}

// After every way a call ends the modem is on hook, its hang-up recorded after the dial.
TEST_F(CallerWindowE2E, EveryWayACallEndsHangsUp)
{
    const QString busy = texts::LoadResString(1414), noTone = texts::LoadResString(1314);
    struct Case {
        const char *name;
        std::vector<DialOutcome> dial;
        std::string code;
        std::vector<vxsim::Fault> faults;
        QString line; // a line the call's end logs
    };
    const vxsim::Fault wrongCrc{vxsim::FaultKind::WrongCrc, "GAD", -1};
    const vxsim::Fault dropLine{vxsim::FaultKind::DropLine, "DEM", 1, 0, 500};
    const Case cases[] = {
        {"downloaded",
         {{DialResult::Connect, 20, "9600"}},
         "6194",
         {},
         "# of Events left to download = 0"},
        {"busy", {{DialResult::Busy, 8, ""}}, "6194", {}, busy + " @ T"},
        {"no carrier", {{DialResult::NoCarrier, 30, ""}}, "6194", {}, "Carrier dropped @ T"},
        {"no dial tone", {{DialResult::NoDialtone, 2, ""}}, "6194", {}, noTone + " @ T"},
        {"modem silent", {{DialResult::Silence, 0, ""}}, "6194", {}, "No response from modem @ T"},
        {"unlock refused", {{DialResult::Connect, 20, "9600"}}, "1111", {}, "FAILED TO UNLOCK"},
        {"damaged identification",
         {{DialResult::Connect, 20, "9600"}},
         "6194",
         {wrongCrc},
         "CRC check FAILED on pass # 5"},
        {"carrier lost in an event",
         {{DialResult::Connect, 20, "9600"}},
         "6194",
         {dropLine},
         "Error during transmission. Call terminated."},
    };
    for (const Case &c : cases) {
        Plan s;
        s.dialRetry = "0";
        s.dial = c.dial;
        s.code = c.code;
        s.faults = c.faults;
        start(s);
        runUntil(QDateTime(QDate(2024, 3, 10), QTime(14, 10)));
        const auto d = dials();
        ASSERT_EQ(d.size(), 1u) << c.name;
        EXPECT_TRUE(onHook()) << c.name;
        const auto h = hangUps();
        ASSERT_FALSE(h.empty()) << c.name;
        EXPECT_GE(h.back().ms, d.back().ms) << c.name;
        const QStringList lines = logLines();
        EXPECT_TRUE(lines.contains(c.line)) << c.name << "\n" << lines.join("\n").toStdString();
        EXPECT_EQ(window().txtAction->text(), "Idle") << c.name;
        TearDown();
    }
}

TEST_F(CallerWindowE2E, AnswersAnInboundCallAndServesTheKnownInstrument)
{
    for (vxsim::Form form : {vxsim::Form::Binary, vxsim::Form::Hex}) {
        Plan s;
        s.frequency = "<Disabled>";
        s.form = form;
        s.model = form == vxsim::Form::Hex ? vxsim::Model::VX400 : vxsim::Model::VX300;
        s.inbound = inboundAt(QTime(14, 5));
        start(s);
        EXPECT_EQ(window().txtNext->text(), "Waiting for calls .....");
        runUntil(QDateTime(QDate(2024, 3, 10), QTime(14, 20)));
        const QStringList lines = logLines();
        EXPECT_TRUE(lines.contains("Received a call from: S1 on D @ T")) << int(form);
        EXPECT_TRUE(lines.contains("Graph unlocked @ T")) << int(form);
        EXPECT_EQ(count(lines, "Event download completed @ "), 1) << int(form);
        EXPECT_EQ(count(lines, "Created missing DB entry"), 0) << "the known record serves";
        EXPECT_EQ(siteFiles(), (QStringList{"38.VXZ", "39.VXZ", "40.VXZ"})) << int(form);
        EXPECT_EQ(field("LastDL"), "40");
        EXPECT_TRUE(onHook());
        EXPECT_TRUE(dials().empty()) << "an inbound call places no call";
        EXPECT_FALSE(window().Inbound_Active);
        EXPECT_TRUE(window().cmdConfig->isEnabled());
        TearDown();
    }
}

// The line drops as the instrument answers the unlock: the log says so before the
// failed unlock, and the call ends on hook with nothing stored.
TEST_F(CallerWindowE2E, ALineLostAtTheUnlockIsSaid)
{
    for (const char *path : {"Yes", "No"}) {
        Plan s;
        s.frequency = "<Disabled>";
        s.firmware = path;
        s.inbound = inboundAt(QTime(14, 5));
        s.faults = {{vxsim::FaultKind::DropLine, "UNL", -1, 0, 0}};
        start(s);
        runUntil(QDateTime(QDate(2024, 3, 10), QTime(14, 20)));
        const QStringList lines = logLines();
        const qsizetype failed = lines.indexOf("FAILED TO UNLOCK");
        ASSERT_GT(failed, 0) << path << "\n" << lines.join("\n").toStdString();
        EXPECT_EQ(lines[failed - 1], texts::LoadResString(1596) + " @ T") << path;
        EXPECT_EQ(count(lines, "Event download completed @ "), 0) << path;
        EXPECT_TRUE(siteFiles().isEmpty()) << path;
        EXPECT_TRUE(onHook()) << path;
        TearDown();
    }
}

// The modem is switched off between calls: its lost ready line runs the modem test,
// which logs and shows that the modem is not found.
TEST_F(CallerWindowE2E, AModemLostBetweenCallsIsSaid)
{
    Plan s;
    s.frequency = "<Disabled>";
    start(s);
    runUntil(QDateTime(QDate(2024, 3, 10), QTime(14, 2)));
    EXPECT_EQ(window().txtAction->text(), "Idle");
    modem([](HayesModem &m) {
        m.powerOffAt(simEpoch().msecsTo(QDateTime(QDate(2024, 3, 10), QTime(14, 5))));
    });
    runUntil(QDateTime(QDate(2024, 3, 10), QTime(14, 10)));
    EXPECT_EQ(count(logLines(), "Modem NOT FOUND! "), 1) << logLines().join("\n").toStdString();
    EXPECT_EQ(window().txtAction->text(), "Cancelled.");
    EXPECT_EQ(window().txtNext->text(), "Reset parameters, connect modem - press 'Test Modem'");
    EXPECT_TRUE(window().cmdTestModem->isEnabled());
}

// The modem unplugged between calls: its device goes with it. The caller says at once
// that the modem's port is not found, looks for it quietly, finds it when it is plugged
// in again on a new device, and the call of the hour goes out on it.
TEST_F(CallerWindowE2E, AModemUnpluggedBetweenCallsIsSaidAndFoundWhenItComesBack)
{
    Plan s;
    s.callHour = "15";
    start(s);
    const auto on10March = [](QTime t) { return QDateTime(QDate(2024, 3, 10), t); };
    runUntil(on10March(QTime(14, 2)));
    ASSERT_EQ(window().txtAction->text(), "Idle");
    const QString portMissing = "The configured COM port is in use or not found!";

    sim->unplug();
    runUntil(on10March(QTime(14, 3)));
    EXPECT_EQ(count(logLines(), portMissing), 1) << logLines().join("\n").toStdString();
    EXPECT_EQ(window().txtAction->text(), "Cancelled.");
    EXPECT_EQ(window().txtNext->text(), "Reset parameters, connect modem - press 'Test Modem'");
    EXPECT_TRUE(window().cmdTestModem->isEnabled());
    runUntil(on10March(QTime(14, 20)));
    EXPECT_EQ(count(logLines(), portMissing), 1) << "the look for the modem is quiet";

    auto back = std::make_unique<HayesModem>();
    back->plan(Number, s.dial, makeInstrument(s));
    ASSERT_TRUE(sim->plugIn(std::move(back)));
    runUntil(on10March(QTime(14, 22)));
    EXPECT_EQ(count(logLines(), "Modem OK "), 2) << logLines().join("\n").toStdString();
    EXPECT_EQ(window().txtAction->text(), "Idle");
    EXPECT_NE(window().txtNext->text(), "Reset parameters, connect modem - press 'Test Modem'");

    runUntil(on10March(QTime(15, 10)));
    EXPECT_EQ(dials().size(), 1u) << logLines().join("\n").toStdString();
    EXPECT_EQ(siteFiles(), (QStringList{"38.VXZ", "39.VXZ", "40.VXZ"}));
    EXPECT_EQ(count(logLines(), portMissing), 1);
}

TEST_F(CallerWindowE2E, AConnectWithoutARingIsServed)
{
    Plan s;
    s.frequency = "<Disabled>";
    vxsim::InboundCall call = inboundAt(QTime(14, 5));
    call.connectWithoutRing = true;
    s.inbound = call;
    start(s);
    runUntil(QDateTime(QDate(2024, 3, 10), QTime(14, 20)));
    EXPECT_TRUE(logLines().contains("Received a call from: S1 on D @ T"));
    EXPECT_EQ(siteFiles(), (QStringList{"38.VXZ", "39.VXZ", "40.VXZ"}));
    EXPECT_TRUE(onHook());
}

TEST_F(CallerWindowE2E, ARingDuringAnOutboundCallServesNoInboundCall)
{
    Plan s;
    // The second event comes late, so the ring lands while the call waits for it.
    s.faults = {{vxsim::FaultKind::Delay, "DEM", 1, 0.5, 0, 1, 1}};
    start(s);
    bool ringInCall = false;
    sim->during([this] { return !siteFiles().isEmpty(); },
                [&ringInCall] {
                    ringInCall = Forms::DNMain().cycle().state().Outbound_Active;
                    Forms::DNMain().cycle().VXInstrument_OnComm(serial::comEvRing);
                });
    runUntil(QDateTime(QDate(2024, 3, 10), QTime(14, 10)));
    EXPECT_TRUE(ringInCall);
    EXPECT_EQ(siteFiles(), (QStringList{"38.VXZ", "39.VXZ", "40.VXZ"}))
        << "the outbound call goes on";
    const QStringList lines = logLines();
    EXPECT_EQ(count(lines, "<- Inbound Connection Established"), 0);
    EXPECT_EQ(count(lines, "Received a call from"), 0);
    EXPECT_FALSE(window().cycle().state().Ring_Detected) << "the carrier wait gave up";
    EXPECT_TRUE(window().TimerCall->Enabled());
}

TEST_F(CallerWindowE2E, AWholeDayCallsEveryRecordInItsHoursOnce)
{
    Plan s;
    s.start = QDateTime(QDate(2024, 3, 12), QTime(0, 30));
    s.frequency = "<Disabled>";
    s.extras = {{"H1", "5550001", "Hourly", "20240312", "01"},
                {"D1", "5550002", "Daily", "20240312", "10"},
                {"W1", "5550003", "Weekly", "20240312", "15"}};
    start(s);
    // Nothing calls in: while the line is idle the clock goes straight to the
    // call timer's next tick, so the day takes a few thousand steps, not 86400.
    sim->afterSettle = [this] { test::stepToTheCallTimer(*sim); };
    runUntil(QDateTime(QDate(2024, 3, 13), QTime(0, 30)));
    std::map<std::string, std::vector<int>> hours;
    for (const auto &d : dials())
        hours[d.number].push_back(at(d.ms).time().hour());
    std::vector<int> everyHour;
    for (int h = 1; h < 24; ++h)
        everyHour.push_back(h);
    everyHour.push_back(0);
    EXPECT_EQ(hours["5550001"], everyHour) << "hourly: every hour from 01, none twice";
    EXPECT_EQ(hours["5550002"], std::vector<int>{10});
    EXPECT_EQ(hours["5550003"], std::vector<int>{15});
    EXPECT_TRUE(hours[Number].empty());
    const auto callTime = [this](const char *serial) {
        return db
            .scalar("SELECT CallDate || CallHour FROM \"Remote Tremlogs\" WHERE GraphSerial = ?",
                    {serial})
            .toString();
    };
    EXPECT_EQ(callTime("H1"), "2024031301");
    EXPECT_EQ(callTime("D1"), "2024031310");
    EXPECT_EQ(callTime("W1"), "2024031915");
}

TEST_F(CallerWindowE2E, TheFirstSundayOfAprilReReadsTheDatabaseOnce)
{
    Plan s;
    s.start = QDateTime(QDate(2024, 4, 6), QTime(23, 0));
    s.callDate = "20240410";
    start(s);
    runUntil(QDateTime(QDate(2024, 4, 7), QTime(4, 0)));
    EXPECT_EQ(count(logLines(), "Daylight Savings detected. Re-reading call database."), 1);
    EXPECT_EQ(count(logLines(), "STARTED Auto-Call: "), 2) << "the start and the re-read";
}

TEST_F(CallerWindowE2E, AnUnknownCallerGetsOneRecord)
{
    Plan s;
    s.frequency = "<Disabled>";
    s.serial = "NEW-7";
    s.inbound = inboundAt(QTime(14, 5));
    start(s);
    runUntil(QDateTime(QDate(2024, 3, 10), QTime(14, 20)));
    const QStringList lines = logLines();
    EXPECT_TRUE(lines.contains("Created missing DB entry for remote graph found - serial # NEW-7"));
    EXPECT_TRUE(lines.contains("Received a call from: NEW-7 on D @ T"));
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM \"Remote Tremlogs\" WHERE GraphSerial = 'NEW-7'", {})
                  .toInt(),
              1);
    EXPECT_TRUE(onHook());

    // Its second call finds the record made by the first.
    callAgain(s, QTime(14, 25));
    runUntil(QDateTime(QDate(2024, 3, 10), QTime(14, 40)));
    const QStringList both = logLines();
    EXPECT_EQ(count(both, "Created missing DB entry"), 1) << both.join("\n").toStdString();
    EXPECT_EQ(count(both, "Received a call from: NEW-7 on D @ T"), 2);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM \"Remote Tremlogs\" WHERE GraphSerial = 'NEW-7'", {})
                  .toInt(),
              1);

    // The editor shows the record the call made with its own fields and edits it in place.
    window().cmdConfig->click();
    const auto buttons = window().Data1->findChildren<QPushButton *>();
    ASSERT_EQ(buttons.size(), 4u);
    buttons[2]->click(); // ">" from S1
    EXPECT_EQ(window().Text1[0]->text(), "NEW-7");
    EXPECT_EQ(window().Text1[3]->text(), "N/A");
    window().Text1[3]->setText("5550199");
    buttons[0]->click();
    EXPECT_EQ(
        db.scalar(
              "SELECT group_concat(GraphSerial || '=' || GraphPhone, ' ') FROM \"Remote Tremlogs\"")
            .toString(),
        "S1=5551234 NEW-7=5550199");
}

// The reply watchdog fires while the summary is awaited: the time-out is logged, the
// summary is given up without a second request, and the call ends with the hang-up.
TEST_F(CallerWindowE2E, TheReplyWatchdogEndsASilentSummaryAndTheCall)
{
    Plan s;
    s.firmware = "No"; // the summary path
    s.dialRetry = "0";
    s.tDelay = "1"; // shorter than the 2 s of silence that end a reply
    s.faults = {{vxsim::FaultKind::Silence, "DQM", -1}};
    start(s);
    const QString lastDownloaded = field("LastDL");
    runUntil(QDateTime(QDate(2024, 3, 10), QTime(14, 10)));
    ASSERT_EQ(dials().size(), 1u);
    const QStringList lines = logLines();
    const qsizetype identified = lines.indexOf("CRC check passed on Graph Serial # S1");
    ASSERT_GT(identified, 0) << lines.join("\n").toStdString();
    EXPECT_EQ(lines.mid(identified + 1, 4),
              (QStringList{"Timed out on D @ T", "Summary CRC failure # 1 of 3",
                           "Three (3) successive failures - summary not received @ T",
                           "Error during transmission. Call terminated."}));
    EXPECT_EQ(count(lines, "Timed out on"), 1);
    EXPECT_EQ(count(lines, "Downloading Event Number"), 0);
    const int summaries = modem([](HayesModem &m) {
        int n = 0;
        for (const auto &r : m.device<Instrument>(Number).requests())
            n += r.mnemonic == "DQM";
        return n;
    });
    EXPECT_EQ(summaries, 1) << "the watchdog's abort ends the summary passes";
    EXPECT_TRUE(onHook());
    EXPECT_FALSE(window().Timer1->Enabled());
    EXPECT_EQ(window().txtAction->text(), "Idle");
    EXPECT_TRUE(window().cmdConfig->isEnabled());
    EXPECT_TRUE(siteFiles().isEmpty());
    EXPECT_EQ(field("LastDL"), lastDownloaded) << "nothing stored, nothing reported";
}

// The calling instrument's identification record, 200 bytes long, arrives in four
// pieces a second apart: it is collected whole and the call is served, in either form.
TEST_F(CallerWindowE2E, AnIdentificationRecordInPiecesIsCollectedWhole)
{
    for (vxsim::Form form : {vxsim::Form::Binary, vxsim::Form::Hex}) {
        Plan s;
        s.frequency = "<Disabled>";
        s.form = form;
        s.gadLength = 200; // far past the 51 bytes that would end an early collection
        vxsim::InboundCall call = inboundAt(QTime(14, 5));
        call.unaskedPieces = 4;
        call.unaskedPauseSeconds = 1;
        s.inbound = call;
        start(s);
        runUntil(QDateTime(QDate(2024, 3, 10), QTime(14, 20)));
        const QStringList lines = logLines();
        EXPECT_TRUE(lines.contains("Received a call from: S1 on D @ T"))
            << int(form) << "\n"
            << lines.join("\n").toStdString();
        EXPECT_EQ(count(lines, "CRC check FAILED"), 0) << int(form);
        EXPECT_EQ(siteFiles(), (QStringList{"38.VXZ", "39.VXZ", "40.VXZ"})) << int(form);
        EXPECT_TRUE(onHook());
        TearDown();
    }
}

// An instrument whose serial is empty is served on the record "EMPTY": it is created on
// the first call and found again on the second, never made twice, and it takes the
// calls' status fields. The served serial itself stays empty, so the log names none.
TEST_F(CallerWindowE2E, AnInboundCallWithAnEmptySerialIsServedAsEmpty)
{
    Plan s;
    s.frequency = "<Disabled>";
    s.serial = "";
    s.inbound = inboundAt(QTime(14, 5));
    start(s);
    runUntil(QDateTime(QDate(2024, 3, 10), QTime(14, 20)));
    callAgain(s, QTime(14, 25));
    runUntil(QDateTime(QDate(2024, 3, 10), QTime(14, 40)));
    const QStringList lines = logLines();
    EXPECT_EQ(count(lines, "Created missing DB entry for remote graph found - serial # EMPTY"), 1)
        << lines.join("\n").toStdString();
    EXPECT_EQ(count(lines, "Received a call from:  on D @ T"), 2) << lines.join("\n").toStdString();
    EXPECT_EQ(count(lines, "Success -----> "), 6) << "both calls download";
    EXPECT_EQ(db.scalar("SELECT LastDL FROM \"Remote Tremlogs\" WHERE GraphSerial = 'EMPTY'", {})
                  .toString(),
              "40");
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM \"Remote Tremlogs\" WHERE GraphSerial = 'EMPTY'", {})
                  .toInt(),
              1);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM \"Remote Tremlogs\"", {}).toInt(), 2)
        << "S1 and EMPTY";
    EXPECT_TRUE(onHook());
}

TEST_F(CallerWindowE2E, ARingWhoseCarrierNeverComesGivesTheCallTickBack)
{
    Plan s;
    s.frequency = "<Disabled>";
    start(s);
    window().ModemInInit->setText("ATS0=0"); // the caller's modem does not answer
    window().cycle().caller.Reset_Modem();
    const std::int64_t ring = sim->clock.steadyMs() + 5000;
    modem([ring](HayesModem &m) { m.ringAt(ring); });
    runFor(8);
    EXPECT_EQ(window().txtNext->text(), "Incoming call detected .....");
    EXPECT_FALSE(window().TimerCall->Enabled());
    runFor(30);
    EXPECT_FALSE(window().cycle().state().Ring_Detected);
    EXPECT_FALSE(window().Inbound_Active);
    EXPECT_TRUE(window().TimerCall->Enabled());
}

TEST_F(CallerWindowE2E, ClosingDuringACallHangsUp)
{
    start({});
    // Once the instrument is unlocked the call has its summary and events still to come,
    // so the close lands inside the call however the replies and the waits interleave.
    sim->during(
        [] {
            DNMain *w = loadedWindow();
            return w && w->cycle().state().Graph_Unlocked;
        },
        [] { Forms::DNMain().Unload(); });
    runUntil(QDateTime(QDate(2024, 3, 10), QTime(14, 10)));
    EXPECT_EQ(loadedWindow(), nullptr);
    EXPECT_TRUE(onHook());
    const auto h = hangUps();
    ASSERT_FALSE(h.empty());
    EXPECT_TRUE(h.back().lineWasUp);
    const auto cmds = modem([](HayesModem &m) { return m.commands(); });
    EXPECT_EQ(cmds.back().line, "ATH") << "the hang-up is the modem's own";
}

TEST_F(CallerWindowE2E, TheSpringGapHourIsCalledAtThree)
{
    Plan s;
    s.start = QDateTime(QDate(2024, 3, 31), QTime(1, 50));
    s.callDate = "20240331";
    s.callHour = "02";
    start(s);
    runUntil(QDateTime(QDate(2024, 3, 31), QTime(4, 0)));
    const auto d = dials();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(at(d[0].ms).time().hour(), 3);
    EXPECT_EQ(field("CallDate"), "20240401");
    EXPECT_EQ(field("CallHour"), "02");
}

TEST_F(CallerWindowE2E, TheRepeatedAutumnHourCallsOnce)
{
    Plan s;
    s.frequency = "Daily";
    s.start = QDateTime(QDate(2024, 10, 27), QTime(1, 50));
    s.callDate = "20241027";
    s.callHour = "02";
    start(s);
    runFor(3 * 3600);
    EXPECT_EQ(dials().size(), 1u) << "02:00 comes twice, the call once";
    EXPECT_EQ(field("CallDate"), "20241028");
}

// "Use graph serial # ?" ticked in the window: the serial the instrument reports picks
// its own record (its folder), and the event files carry it in front.
TEST_F(CallerWindowE2E, TheTickedSerialSettingPicksTheRecordAndNamesTheFiles)
{
    Plan s;
    s.serial = "4711";
    s.useSerial = true;
    start(s);
    ASSERT_TRUE(window().UseSerial->isChecked());
    const QString south = Paths::join(Paths::root(), QStringLiteral("Sites/South"));
    QDir().mkpath(south);
    ASSERT_TRUE(db.execute(
        "INSERT INTO \"Remote Tremlogs\" (GraphSerial, GraphPhone, GraphFolder, CallFRQ, CallDate, "
        "CallHour, UnlockCode, CDelay, TDelay, ModemINIT, DialRetry, Firmware, SendHangYN) "
        "VALUES ('4711', 'N/A', 'C:\\Sites\\South', '<Disabled>', '20240310', '00', '6194', "
        "'2', '30', 'AT', '1', 'Yes', 'Yes')"));
    runUntil(QDateTime(QDate(2024, 3, 10), QTime(15, 0)));
    ASSERT_EQ(dials().size(), 1u);
    EXPECT_EQ(QDir(south).entryList(QDir::Files, QDir::Name),
              (QStringList{"4711-38.VXZ", "4711-39.VXZ", "4711-40.VXZ"}));
    EXPECT_TRUE(siteFiles().isEmpty()) << "the dialled record's folder gets nothing";
    EXPECT_EQ(count(logLines(), "Created missing DB entry"), 0)
        << "the reported serial has its record";

    // Cleared, the dialled record's own name rule and folder serve.
    TearDown();
    s.useSerial = false;
    start(s);
    ASSERT_FALSE(window().UseSerial->isChecked());
    runUntil(QDateTime(QDate(2024, 3, 10), QTime(15, 0)));
    EXPECT_EQ(siteFiles(), (QStringList{"38.VXZ", "39.VXZ", "40.VXZ"}));
}

// A record whose folder lies on a drive that does not exist: the folder is not made, the
// events go to the work folder's TMP folder and the log says which folder was missing.
TEST_F(CallerWindowE2E, AFolderThatCannotBeMadeSendsTheEventsToTheFallback)
{
    Plan s;
    s.folder = "D:\\Gone";
    start(s);
    runUntil(QDateTime(QDate(2024, 3, 10), QTime(15, 0)));
    ASSERT_EQ(dials().size(), 1u);
    EXPECT_FALSE(QFileInfo::exists(Paths::join(Paths::root(), "D"))) << "no drive is made";
    const QDir tmp(Paths::join(Paths::workFolder(), "TMP"));
    EXPECT_EQ(tmp.entryList({"*.VXZ"}, QDir::Files, QDir::Name),
              (QStringList{"38.VXZ", "39.VXZ", "40.VXZ"}));
    const QStringList lines = logLines();
    EXPECT_EQ(count(lines, "Data folder missing! -----> D:\\Gone"), 3);
    EXPECT_TRUE(
        lines.contains(texts::LoadResString(1347) + " -----> C:\\QUILLON.TMP\\TMP\\38.VXZ"));
    EXPECT_EQ(count(lines, texts::LoadResString(1347) + " -----> D:"), 0);
}

TEST_F(CallerWindowE2E, TheConfigurationViewPlacesNoCall)
{
    start({});
    window().cmdConfig->click();
    runUntil(QDateTime(QDate(2024, 3, 10), QTime(14, 30)));
    EXPECT_TRUE(dials().empty());
    window().cmdReturn->click();
    runUntil(QDateTime(QDate(2024, 3, 10), QTime(14, 40)));
    EXPECT_EQ(dials().size(), 1u) << "back in the normal view the hour's call is placed";
}

} // namespace
