// Payload rate of event downloads over a pseudo-terminal paced at the line
// rate, as a fraction of that rate: 20 small (1 s) and 5 large waveform
// events at 115200 and 38400 baud. A benchmark, run by hand:
//   build/bin/link_download_bench [--large-seconds=N]
// N is the record length of the large events in seconds (default 8).

#include "quillon/browse/KRPPresentVX300.h"
#include "quillon/comms/KRPDialog.h"
#include "quillon/comms/KRPPresentVX300Data.h"

#include "common/LinkBuffers.h"
#include "common/SettingsCache.h"
#include "platform/app/NumericLocale.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/fs/Paths.h"
#include "platform/ui/VbColor.h"
#include "sim/PtyServer.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace fx = vxfile::fixture;

static void run(int baud, int count, std::uint32_t seconds)
{
    vxsim::PtyServer server(nullptr, baud);
    std::size_t payload = 0;
    server.with([&](vxsim::Instrument &in) {
        for (int n = 1; n <= count; ++n) {
            fx::WaveformSpec w;
            w.eventNumber = std::uint16_t(n);
            w.recordSeconds = seconds;
            in.addEvent(fx::makeWaveform(w));
            // The payload is summed from the simulated instrument's own reply sizes while the
            // events are stored, so the rate does not depend on what the host side counts.
            payload += in.replySize(std::uint16_t(n));
        }
        return 0;
    });
    server.start();
    const QString device = QString::fromStdString(server.slavePath());
    // The resolver ignores the port number it is given, so whichever port the settings name leads
    // to this run's terminal.
    serial::CommPort::setDeviceResolver([device](int) { return device; });
    auto &c = common::Settings_Cache;
    c.comType = QStringLiteral("Serial");
    c.comPort = QStringLiteral("1");
    c.comSpeed = QString::number(baud);
    c.CDelay = QStringLiteral("2");
    c.TDelay = QStringLiteral("5");
    common::Abort_Flag = QStringLiteral("No");
    KRPPresentVX300Data &w = Forms::KRPPresentVX300Data();
    ui::setBackColor(w.text5, 65535);
    w.Form_Activate();
    // Started after the window's activation, so the time covers the downloads alone.
    QElapsedTimer t;
    t.start();
    for (int n = 1; n <= count; ++n)
        w.Download_VX300_Event(QString::number(n));
    const double secs = t.nsecsElapsed() / 1e9;
    // A byte takes ten bits on the line, a start bit, eight data bits and a stop bit: 115200 baud
    // carries 11520 bytes per second.
    const double lineBytesPerSecond = baud / 10.0;
    // The byte figure is the mean size of one event in whole bytes, while the fraction uses the
    // whole payload. At 115200 baud, 80000 bytes in 8 s are 10000 per second and print as 0.868.
    std::printf("%6d baud, %2d events of %2u s: %8zu bytes in %7.2f s, %.3f of the line rate\n",
                baud, count, seconds, payload / count, secs, payload / secs / lineBytesPerSecond);
    // Each run ends with its windows unloaded and its server stopped, because the next one starts
    // a new server and points the resolver at another terminal.
    ui::Forms::unloadAll();
    server.stop();
}

int main(int argc, char **argv)
{
    std::uint32_t largeSeconds = 8;
    for (int i = 1; i < argc; ++i) {
        const char *opt = "--large-seconds=";
        if (std::strncmp(argv[i], opt, std::strlen(opt)) == 0) {
            // Text that does not start with a number gives 0 and is refused by the range test
            // below.
            const long n = std::strtol(argv[i] + std::strlen(opt), nullptr, 10);
            if (n < 1 || n > 3600) {
                std::fprintf(stderr, "link_download_bench: --large-seconds takes 1 to 3600\n");
                return 2;
            }
            largeSeconds = std::uint32_t(n);
        } else if (std::strcmp(argv[i], "--help") == 0) {
            std::printf("usage: link_download_bench [--large-seconds=N]  (N: large event record "
                        "length, default 8)\n");
            return 0;
        }
    }
    // Has to be set before the QApplication is built, since Qt picks its platform plugin there;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    comms::ProgramLink link; // as the program's run builds it; the windows go first
    platform::app::keepCNumericLocale();
    platform::dialogs::setDialogs(std::make_unique<platform::dialogs::ScriptedDialogs>());
    QDir().mkpath(platform::fs::Paths::workFolder());
    std::printf("large events: %u s records%s\n", largeSeconds,
                largeSeconds == 8 ? " (the default)" : "");
    for (int baud : {115200, 38400}) {
        run(baud, 20, 1);
        run(baud, 5, largeSeconds);
    }
    return 0;
}
