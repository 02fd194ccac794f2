// The configuration window opened on a VX400 in hex form over a pseudo-terminal
// paced at 38400 baud each way on the system clock: the activation's wait, the
// unlock, and the main, modem and flash records read and shown. It prints the
// measured time against what the line and the window need: the line time of
// every byte each way, the activation's 2 s, and each exchange's line time
// rounded up to the transport's 0.5 s poll (an unanswered exchange, such as
// the binary unlock a hex-form instrument ignores, with the 2 s silence that
// ends it); and the time the window spent beyond that need (hex conversion,
// header search, decoding, filling the tabs).
// A benchmark, run by hand: build/bin/config_read_bench [--runs=N]

#include "quillon/comms/KRPDialog.h"
#include "quillon/instrument/KRPQNConfig.h"

#include "common/LinkBuffers.h"
#include "common/SettingsCache.h"
#include "platform/app/NumericLocale.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/fs/Paths.h"
#include "platform/serial/CommPort.h"
#include "platform/ui/VbColor.h"
#include "sim/PtyServer.h"
#include "tests/support/BenchOptions.h"
#include "texts/Texts.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTabBar>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr int Baud = 38400;
constexpr double ActivationSeconds = 2;
constexpr double PollSeconds = 0.5;
constexpr double SilenceSeconds = 2; // CDelay: a reply silent so long has ended

// The instrument, keeping the size of each request and of its answer.
class CountingInstrument : public vxsim::Instrument {
public:
    struct Exchange {
        std::string mnemonic;
        std::size_t requestBytes = 0, answerBytes = 0;
    };
    std::vector<vxsim::Reply> receive(const std::uint8_t *data, std::size_t n,
                                      std::int64_t nowMs) override
    {
        const std::size_t before = requests().size();
        std::vector<vxsim::Reply> out = Instrument::receive(data, n, nowMs);
        for (std::size_t i = before; i < requests().size(); ++i)
            if (!requests()[i].mnemonic.empty())
                exchanges.push_back({requests()[i].mnemonic, requests()[i].raw.size(), 0});
        if (!exchanges.empty())
            for (const vxsim::Reply &r : out)
                exchanges.back().answerBytes += r.bytes.size();
        return out;
    }
    std::vector<Exchange> exchanges;
};

struct Need {
    double lineSeconds = 0;  // every byte each way
    double waitSeconds = 0;  // each exchange beyond its line time, up to its next poll
    int silentExchanges = 0; // unanswered: they end after the silence allowance
};

// An exchange takes its line time, an unanswered one (the binary unlock that a
// hex-form instrument does not answer) the silence allowance, each rounded up
// to the transport's poll.
Need needOf(const std::vector<CountingInstrument::Exchange> &exchanges, double bytesBothWays)
{
    Need n;
    n.lineSeconds = bytesBothWays * 10 / Baud;
    for (const auto &e : exchanges) {
        const double line = double(e.requestBytes + e.answerBytes) * 10 / Baud;
        const double silence = e.answerBytes == 0 ? SilenceSeconds : 0;
        n.silentExchanges += e.answerBytes == 0;
        n.waitSeconds += std::ceil(std::max(line, silence) / PollSeconds) * PollSeconds - line;
    }
    return n;
}

bool run(platform::dialogs::ScriptedDialogs &dialogs)
{
    auto device = std::make_unique<CountingInstrument>();
    CountingInstrument *instrument = device.get();
    instrument->config.model = vxsim::Model::VX400;
    instrument->config.modelName = "VX400";
    instrument->config.form = vxsim::Form::Hex;
    vxsim::PtyServer server(nullptr, Baud, std::move(device));
    server.paceInput(true);
    if (!server.start())
        return false;
    const QString path = QString::fromStdString(server.slavePath());
    serial::CommPort::setDeviceResolver([path](int) { return path; });
    auto &c = common::Settings_Cache;
    c.comType = QStringLiteral("Serial");
    c.comPort = QStringLiteral("1");
    c.comSpeed = QString::number(Baud);
    c.CDelay = QString::number(SilenceSeconds);
    c.TDelay = QStringLiteral("5");
    c.Units = QStringLiteral("IN");
    common::Abort_Flag = QStringLiteral("No");

    const auto outBase = serial::CommPort::processBytesOut(),
               inBase = serial::CommPort::processBytesIn();
    dialogs.answerButton(platform::dialogs::vbOK); // "Graph must be showing 'VEXAL MAIN MENU'"
    QElapsedTimer t;
    t.start();
    KRPQNConfig &w = Forms::KRPQNConfig();
    ui::setBackColor(w.text5, ui::vbYellow);
    w.Show();
    const double measured = t.nsecsElapsed() / 1e9;
    const bool read = w.text5->text() == texts::LoadResString(1125) && w.TabStrip1->isVisible();
    const double bytes = double(serial::CommPort::processBytesOut() - outBase +
                                serial::CommPort::processBytesIn() - inBase);
    const auto exchanges =
        server.with<CountingInstrument>([](CountingInstrument &in) { return in.exchanges; });
    ui::Forms::unloadAll();
    server.stop();
    if (!read) {
        std::fprintf(stderr, "config_read_bench: the window did not read the instrument\n");
        return false;
    }

    const Need n = needOf(exchanges, bytes);
    const double need = n.lineSeconds + ActivationSeconds + n.waitSeconds;
    std::printf(
        "%zu exchanges (%d unanswered), %.0f bytes both ways: line %.3f s, activation %.1f s,"
        " waits up to the polls %.3f s; need %.3f s\n",
        exchanges.size(), n.silentExchanges, bytes, n.lineSeconds, ActivationSeconds, n.waitSeconds,
        need);
    std::printf("measured %.3f s; need / measured %.3f (aim 0.9); beyond the need %.3f s\n",
                measured, need / measured, measured - need);
    std::fflush(stdout);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    int runs = 3;
    if (auto stop = benchsupport::countOption(
            argc, argv, {"config_read_bench", "runs", "windows opened one after another", 1, 100},
            runs))
        return *stop;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir sandbox;
    qputenv("QUILLON_ROOT", sandbox.path().toUtf8());
    QApplication app(argc, argv);
    comms::ProgramLink link; // as the program's run builds it; the windows go first
    platform::app::keepCNumericLocale();
    auto owned = std::make_unique<platform::dialogs::ScriptedDialogs>();
    platform::dialogs::ScriptedDialogs &dialogs = *owned;
    platform::dialogs::setDialogs(std::move(owned));
    QDir().mkpath(platform::fs::Paths::workFolder());
    QDir().mkpath(platform::fs::Paths::programFolder());
    for (int r = 0; r < runs; ++r)
        if (!run(dialogs))
            return 1;
    return 0;
}
