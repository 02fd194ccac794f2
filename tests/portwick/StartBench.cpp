// portwick_start_bench: the terminal window from its creation (the port
// scan of ports 1 to 255 included) until its first paint, on the machine's
// own /dev, beside a bare Qt window of the same size shown and painted,
// round by round, within one process (the program's own start, the same
// for both, is left out). Aim: at most 2 x the bare window. Then the device
// lookups of the scan: once for all ports against port by port. Medians of
// seven rounds, each ratio taken within its round. Run by hand; never a test.

#include "portwick/Form1.h"
#include "portwick/TerminalLogic.h"

#include "platform/dialogs/Dialogs.h"
#include "platform/serial/CommPort.h"
#include "tests/support/BenchTiming.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using benchsupport::median;
using benchsupport::seconds;

// Shows the window and paints it once, now.
void showAndPaint(QWidget &w)
{
    w.show();
    w.repaint();
    QApplication::processEvents();
}

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir sandbox;  // its own settings
    qputenv("XDG_CONFIG_HOME", sandbox.filePath(QStringLiteral("config")).toLocal8Bit());
    QApplication app(argc, argv);
    ui::setDialogs(std::make_unique<ui::ScriptedDialogs>());
    serial::CommPort::setSettingsApplication(QString::fromLatin1(portwick::SettingsApp));

    std::vector<double> terminal, bare, ratios;
    QSize size;
    for (int round = 0; round < 7; ++round) {
        terminal.push_back(seconds([&] {
            Form1 &w = Forms::Form1();
            showAndPaint(w);
            size = w.size();
        }));
        ui::unload<Form1>();
        bare.push_back(seconds([&] {
            QWidget w;
            w.resize(size);
            showAndPaint(w);
        }));
        ratios.push_back(terminal.back() / bare.back());
    }
    // The lookups alone: once for the scan, and port by port as an open looks its port up.
    std::vector<double> once, portByPort;
    for (int round = 0; round < 7; ++round) {
        once.push_back(seconds([] { serial::CommPort::devicePathsFor(portwick::FirstPort, portwick::LastPort); }));
        portByPort.push_back(seconds([] {
            for (int port = portwick::FirstPort; port <= portwick::LastPort; ++port) serial::CommPort::devicePathFor(port);
        }));
    }
    const QStringList devices = serial::CommPort::devicePathsFor(portwick::FirstPort, portwick::LastPort);
    const auto mapped = std::count_if(devices.begin(), devices.end(), [](const QString &d) { return !d.isEmpty(); });
    std::printf("terminal window to its first paint (%lld ports name a device)  %7.1f ms\n",
                static_cast<long long>(mapped), median(terminal) * 1e3);
    std::printf("bare Qt window of the same size                               %7.1f ms\n", median(bare) * 1e3);
    std::printf("device lookups of ports 1-255: once %.2f ms, port by port %.2f ms\n", median(once) * 1e3,
                median(portByPort) * 1e3);
    std::printf("ratio  x%5.2f  aim <= 2.0  %s\n", median(ratios), median(ratios) <= 2.0 ? "ok" : "SLOW");
    return 0;
}
