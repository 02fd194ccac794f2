// One outbound call on the summary path in binary form, downloading 20 waveform
// events of 1 s at 1024 samples per second, against the simulated modem and VX300
// on a pseudo-terminal paced at the line rate on the system clock, at 9600 and at
// 38400 baud. For each speed it prints the bytes each way and their line time (10
// bits a byte), the event phase (the first event request to the last result line)
// and the whole call less the waits the call steps hold (the modem commands' pauses,
// the modem's connect time, the 3 s after CONNECT, the quiet after the summary's line
// end and the reset's pauses), each as line time / elapsed time.
// A benchmark, run by hand: build/bin/dunmere_call_bench [--events=N]

#include "dunmere/CallCycle.h"
#include "dunmere/CallerLog.h"
#include "tests/dunmere/RecordingView.h"
#include "tests/support/BenchOptions.h"

#include "common/calldb/CallDb.h"
#include "platform/app/NumericLocale.h"
#include "platform/db/Database.h"
#include "platform/fs/Paths.h"
#include "platform/serial/CommPort.h"
#include "sim/HayesModem.h"
#include "sim/Instrument.h"
#include "sim/PtyServer.h"
#include "texts/Texts.h"
#include "vxfile/fixture/Fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

namespace {

using platform::fs::Paths;
namespace fx = vxfile::fixture;

constexpr const char *Number = "5551234";
const QString Folder = QStringLiteral("C:\\Sites\\Bench");
constexpr double ConnectSeconds = 1; // the simulated modem's time from the dial to CONNECT

// The pauses the call holds whatever the line does: AT and the modem init 1 s each,
// the connect time with one 0.5 s poll of the dial loop, 3 s after CONNECT, at least
// 0.5 s of quiet after the summary's lone line end, and the reset's 2 + 2 + 3 + 1 s.
constexpr double CallWaitSeconds = 1 + 1 + ConnectSeconds + 0.5 + 3 + 0.5 + (2 + 2 + 3 + 1);

struct Counts {
    qint64 out = 0, in = 0;
    static Counts now()
    {
        return {qint64(serial::CommPort::processBytesOut()),
                qint64(serial::CommPort::processBytesIn())};
    }
    Counts operator-(const Counts &o) const { return {out - o.out, in - o.in}; }
    double lineSeconds(int baud) const { return double(out + in) * 10 / baud; }
};

// Marks on the call's log: the first event request and the last result line.
struct Phase {
    qint64 firstRequestNs = -1, lastResultNs = -1;
    Counts atFirstRequest, atLastResult;
    int results = 0;
};

bool prepareDatabase()
{
    if (!Paths::makeWorkFolder() || !QDir().mkpath(Paths::programFolder()))
        return false;
    if (!calldb::Check_DB().ok)
        return false;
    platform::db::Database db;
    if (!db.open(calldb::databasePath(), false))
        return false;
    const bool ok =
        db.execute(
            "UPDATE \"Remote Tremlogs\" SET GraphSerial = ?, GraphPhone = ?, GraphFolder = ?, "
            "CallFRQ = ?, UnlockCode = ?, CDelay = ?, TDelay = ?, ModemINIT = ?, DialRetry = ?, "
            "Firmware = ?, SendHangYN = ?",
            {"S1", Number, Folder, "Daily", "6194", "2", "30", "ATE0", "0", "No", "Yes"}) &&
        db.execute("INSERT INTO Locations (LocPath, LastMod) VALUES (?, ?)", {Folder, "NONE"});
    db.close();
    return ok && QDir().mkpath(Paths::join(Paths::root(), QStringLiteral("Sites/Bench")));
}

std::unique_ptr<vxsim::Instrument> instrumentWith(int events)
{
    auto in = std::make_unique<vxsim::Instrument>();
    in->config.model = vxsim::Model::VX300;
    in->config.form = vxsim::Form::Binary;
    in->config.unlockCode = "6194";
    in->config.serial = "S1";
    for (int n = 1; n <= events; ++n) {
        fx::WaveformSpec w;
        w.eventNumber = std::uint16_t(n);
        w.recordSeconds = 1;
        w.sampleRate = 1024;
        w.eventTime = fx::Stamp{24, 3, 10, 9, std::uint8_t(n % 60), 0};
        in->addEvent(fx::makeWaveform(w));
    }
    return in;
}

bool run(int baud, int events)
{
    QTemporaryDir sandbox;
    qputenv("QUILLON_ROOT", (sandbox.path() + QStringLiteral("/root")).toUtf8());
    qputenv("QUILLON_HOME", (sandbox.path() + QStringLiteral("/root/Quillon")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (sandbox.path() + QStringLiteral("/config")).toUtf8());
    if (!prepareDatabase()) {
        std::fprintf(stderr, "dunmere_call_bench: the call database could not be prepared\n");
        return false;
    }

    auto modem = std::make_unique<vxsim::HayesModem>();
    modem->plan(Number, {{vxsim::DialResult::Connect, ConnectSeconds, std::to_string(baud)}},
                instrumentWith(events));
    vxsim::PtyServer server(nullptr, baud, std::move(modem));
    server.paceInput(true);
    if (!server.start())
        return false;
    const QString device = QString::fromStdString(server.slavePath());
    serial::CommPort::setDeviceResolver([device](int) { return device; });

    dunmere::test::RecordingView view;
    view.speed_text = QString::number(baud);
    dunmere::CallCycle cycle(view);
    view.timers[dunmere::Timer::Watchdog].handler = [&cycle] { cycle.Timer1_Timer(); };

    QElapsedTimer clock;
    Phase phase;
    const QString downloading = QStringLiteral("Downloading Event Number: ");
    const QString stored = texts::LoadResString(1347) + QStringLiteral(" -----> ");
    view.log().setChanged([&] {
        const QString &text = view.log().text();
        const QString newest = text.left(text.indexOf(QLatin1String("\r\n")));
        if (phase.firstRequestNs < 0 && newest.startsWith(downloading)) {
            phase.firstRequestNs = clock.nsecsElapsed();
            phase.atFirstRequest = Counts::now();
        } else if (newest.startsWith(stored)) {
            phase.lastResultNs = clock.nsecsElapsed();
            phase.atLastResult = Counts::now();
            ++phase.results;
        }
    });

    if (!cycle.caller.Test_Modem()) {
        std::fprintf(stderr, "dunmere_call_bench: the simulated modem did not answer\n");
        return false;
    }
    cycle.BuildCallArray();
    cycle.schedule.due = QStringList{QStringLiteral("S1")}; // due now, whatever the hour

    const Counts base = Counts::now();
    clock.start();
    cycle.RunAuto();
    const double callSeconds = clock.nsecsElapsed() / 1e9;
    const Counts call = Counts::now() - base;
    server.stop();

    if (phase.results != events || phase.firstRequestNs < 0) {
        std::fprintf(stderr, "dunmere_call_bench: %d of %d events stored at %d baud\n",
                     phase.results, events, baud);
        return false;
    }
    const Counts ev = phase.atLastResult - phase.atFirstRequest;
    const double eventSeconds = (phase.lastResultNs - phase.firstRequestNs) / 1e9;
    const double activeSeconds = callSeconds - CallWaitSeconds;
    std::printf("%6d baud, %d events\n", baud, events);
    std::printf("  whole call : %8lld bytes out, %8lld in; line %7.2f s; elapsed %7.2f s, less "
                "%.1f s of waits"
                " %7.2f s; line / elapsed %.3f\n",
                static_cast<long long>(call.out), static_cast<long long>(call.in),
                call.lineSeconds(baud), callSeconds, CallWaitSeconds, activeSeconds,
                call.lineSeconds(baud) / activeSeconds);
    std::printf("  event phase: %8lld bytes out, %8lld in; line %7.2f s; elapsed %7.2f s; line / "
                "elapsed %.3f"
                " (aim 0.9)\n",
                static_cast<long long>(ev.out), static_cast<long long>(ev.in), ev.lineSeconds(baud),
                eventSeconds, ev.lineSeconds(baud) / eventSeconds);
    std::fflush(stdout);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    int events = 20;
    if (auto stop = benchsupport::countOption(
            argc, argv, {"dunmere_call_bench", "events", "events downloaded", 1, 200}, events))
        return *stop;
    QCoreApplication app(argc, argv);
    platform::app::keepCNumericLocale();
    for (int baud : {9600, 38400})
        if (!run(baud, events))
            return 1;
    return 0;
}
