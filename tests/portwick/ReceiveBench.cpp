// portwick_receive_bench: the IP device console streams text at the line
// rate, paced on the system clock, into the receive box of a connected
// terminal window. It reports the display rate as a fraction of the line
// rate, and the time of one append while the box is small and once it holds
// 1 MB (the box grows for as long as the window is open).
//
//   portwick_receive_bench [--bytes=N] [--baud=N]     (default 2 MiB at 115200)

#include "portwick/Form1.h"
#include "portwick/TerminalLogic.h"

#include "platform/app/NumericLocale.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/serial/CommPort.h"
#include "platform/settings/Settings.h"
#include "sim/IpConsole.h"
#include "sim/PtyServer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr qsizetype SmallBox = 100 * 1000;
constexpr qsizetype LargeBox = 1000 * 1000;

long optionValue(int argc, char **argv, const char *name, long fallback)
{
    const std::string prefix = std::string("--") + name + "=";
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], prefix.c_str(), prefix.size()) == 0)
            return std::stol(argv[i] + prefix.size());
    return fallback;
}

// Times each delivery of the port's event to the window: from the moment
// the queued event reaches the port object to the end of the window's
// handler (this object's slot is connected after the window's).
class HandlerTimer : public QObject {
public:
    HandlerTimer(Form1 &w) : window_(w)
    {
        w.MSComm1->installEventFilter(this);
        connect(w.MSComm1, &serial::CommPort::OnComm, this, [this] { stop(); });
    }
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::MetaCall)
            clock_.start();
        return false;
    }
    void stop()
    {
        if (window_.MSComm1->commEvent() != serial::comEvReceive || !clock_.isValid())
            return;
        const double us = clock_.nsecsElapsed() / 1000.0;
        const qsizetype box = window_.receiveText().size();
        if (box < SmallBox)
            small.push_back(us);
        else if (box >= LargeBox)
            large.push_back(us);
    }
    std::vector<double> small, large;

private:
    Form1 &window_;
    QElapsedTimer clock_;
};

double mean(const std::vector<double> &v)
{
    double sum = 0;
    for (double x : v)
        sum += x;
    return v.empty() ? 0 : sum / double(v.size());
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir sandbox; // its own settings and an empty device folder
    qputenv("XDG_CONFIG_HOME", sandbox.filePath(QStringLiteral("config")).toLocal8Bit());
    QApplication app(argc, argv);
    platform::app::keepCNumericLocale();
    const long bytes = optionValue(argc, argv, "bytes", 2L * 1024 * 1024);
    const long baud = optionValue(argc, argv, "baud", 115200);

    auto dialogs = std::make_unique<platform::dialogs::ScriptedDialogs>();
    dialogs->answerText(QStringLiteral("192.0.2.10"));
    platform::dialogs::setDialogs(std::move(dialogs));
    serial::CommPort::setSettingsApplication(QString::fromLatin1(portwick::SettingsApp));
    serial::CommPort::setDeviceRoot(sandbox.path());

    vxsim::IpConsoleScript script;
    script.answerSeconds = 0.2;
    vxsim::PtyServer server(nullptr, int(baud), std::make_unique<vxsim::IpConsole>(script));
    if (!server.start()) {
        std::fprintf(stderr, "no pseudo-terminal\n");
        return 1;
    }
    const QString device = QString::fromStdString(server.slavePath());
    serial::CommPort::setDeviceResolver([device](int n) { return n == 1 ? device : QString(); });
    platform::settings::SaveSetting(
        QString::fromLatin1(portwick::SettingsApp), QString::fromLatin1(portwick::SettingsSection),
        QString::fromLatin1(portwick::CommPortKey), QStringLiteral("1"));

    Form1 &w = Forms::Form1();
    w.Show();
    w.Command2->click();
    if (w.Command2->text() != QLatin1String("Disconnect")) {
        std::fprintf(stderr, "the call did not connect\n");
        return 1;
    }
    HandlerTimer timer(w);
    const qsizetype start = w.receiveText().size();
    QElapsedTimer elapsed;
    elapsed.start();
    server.with<vxsim::IpConsole>([bytes](vxsim::IpConsole &c) {
        c.stream(std::size_t(bytes));
        return 0;
    });
    const double lineSeconds = double(bytes) * 10 / double(baud);
    while (w.receiveText().size() - start < bytes &&
           elapsed.elapsed() < qint64(lineSeconds * 3000) + 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const double seconds = elapsed.nsecsElapsed() / 1e9;
    const qsizetype got = w.receiveText().size() - start;

    std::printf("streamed %ld bytes at %ld baud: %lld shown in %.2f s (the line needs %.2f s)\n",
                bytes, baud, static_cast<long long>(got), seconds, lineSeconds);
    std::printf("display rate: %.3f of the line rate (aim: at least 0.95)\n",
                got < bytes ? 0.0 : lineSeconds / seconds);
    std::printf("one append, box under 100 kB: %.1f us mean over %zu\n", mean(timer.small),
                timer.small.size());
    std::printf("one append, box at 1 MB or more: %.1f us mean over %zu\n", mean(timer.large),
                timer.large.size());
    ui::Forms::unloadAll();
    server.stop();
    return got < bytes ? 1 : 0;
}
