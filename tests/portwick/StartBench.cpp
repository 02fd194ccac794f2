// portwick_start_bench, on the offscreen platform and the machine's own
// /dev, held on one core:
//  - the program's start as a whole process: the built terminal program
//    started until its first window has painted (it ends there under
//    QUILLON_END_AT_FIRST_PAINT) beside a bare Qt program that shows one
//    QWidget of the same size until its first paint, the two in turn.
//    Aim: at most 2 x the bare program;
//  - within one process: the terminal window from its creation (the port
//    scan of ports 1 to 255 included) until its first paint beside a bare
//    Qt window of the same size shown and painted (Qt's own start and its
//    fonts' loading, paid once by the process, are left out: no aim);
//  - the device lookups of the scan: once for all ports against port by port.
// Medians of seven rounds, each ratio taken within its round. Run by hand;
// never a test.

#include "portwick/Form1.h"
#include "portwick/TerminalLogic.h"

#include "platform/dialogs/Dialogs.h"
#include "platform/serial/CommPort.h"
#include "tests/support/BenchTiming.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using benchsupport::median;
using benchsupport::seconds;

// Seconds from the start of `program` until it has ended, after its first
// paint; a note when it failed.
double processRun(const QString &program, const QStringList &arguments)
{
    QProcess p;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QUILLON_END_AT_FIRST_PAINT"), QStringLiteral("1"));
    p.setProcessEnvironment(environment);
    const double s = seconds([&] {
        p.start(program, arguments);
        p.waitForFinished(30000);
    });
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        std::fprintf(stderr, "%s did not end at its first paint\n", qPrintable(program));
    return s;
}

// Shows the window and paints it once, now.
void showAndPaint(QWidget &w)
{
    w.show();
    w.repaint();
    QApplication::processEvents();
}

} // namespace

int main(int argc, char **argv)
{
    const int cpu = benchsupport::pinToOneCore();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir sandbox; // its own settings
    qputenv("XDG_CONFIG_HOME", sandbox.filePath(QStringLiteral("config")).toLocal8Bit());
    QApplication app(argc, argv);
    platform::dialogs::setDialogs(std::make_unique<platform::dialogs::ScriptedDialogs>());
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
    // The whole processes, the order swapped every round.
    const QStringList sizeArguments{QString::number(size.width()), QString::number(size.height())};
    std::vector<double> program, bareProgram, processRatios;
    for (int round = 0; round < 7; ++round) {
        const bool programFirst = round % 2 == 0;
        if (programFirst)
            program.push_back(processRun(QStringLiteral(PORTWICK_PROGRAM), {}));
        bareProgram.push_back(processRun(QStringLiteral(BARE_WINDOW_PROGRAM), sizeArguments));
        if (!programFirst)
            program.push_back(processRun(QStringLiteral(PORTWICK_PROGRAM), {}));
        processRatios.push_back(program.back() / bareProgram.back());
    }
    // The lookups alone: once for the scan, and port by port as an open looks its port up.
    std::vector<double> once, portByPort;
    for (int round = 0; round < 7; ++round) {
        once.push_back(seconds(
            [] { serial::CommPort::devicePathsFor(portwick::FirstPort, portwick::LastPort); }));
        portByPort.push_back(seconds([] {
            for (int port = portwick::FirstPort; port <= portwick::LastPort; ++port)
                serial::CommPort::devicePathFor(port);
        }));
    }
    const QStringList devices =
        serial::CommPort::devicePathsFor(portwick::FirstPort, portwick::LastPort);
    const auto mapped = std::count_if(devices.begin(), devices.end(),
                                      [](const QString &d) { return !d.isEmpty(); });
    std::printf("on processor %d alone\n", cpu);
    std::printf("the terminal program's start to its first paint, whole process  %7.1f ms\n",
                median(program) * 1e3);
    std::printf("a bare Qt program's start to its first paint, whole process     %7.1f ms\n",
                median(bareProgram) * 1e3);
    std::printf("program ratio  x%5.2f  aim <= 2.0  %s\n", median(processRatios),
                median(processRatios) <= 2.0 ? "ok" : "SLOW");
    std::printf("terminal window to its first paint (%lld ports name a device)  %7.1f ms\n",
                static_cast<long long>(mapped), median(terminal) * 1e3);
    std::printf("bare Qt window of the same size                               %7.1f ms\n",
                median(bare) * 1e3);
    std::printf("device lookups of ports 1-255: once %.2f ms, port by port %.2f ms\n",
                median(once) * 1e3, median(portByPort) * 1e3);
    std::printf("in-process ratio  x%5.2f  (Qt's own start, the same for both, left out)\n",
                median(ratios));
    return 0;
}
