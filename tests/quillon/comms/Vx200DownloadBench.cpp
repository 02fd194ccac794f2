// Time of VX200 event downloads over a pseudo-terminal paced at the line rate
// on the system clock, against the time the dialogue's own waits and the line
// need: five full-size events (the 15000-byte packed record) at 9600 and
// 38400 baud, each downloaded alone through the download window's
// "Selected". A benchmark, run by hand: build/bin/vx200_download_bench
//
// The need of one event: the wake-up (two passes of CR, 0.25 s, LF, 0.25 s),
// LF CR and the 1 s echo wait, 0.25 s after each typed character's echo, and
// the answer on the line rounded up to the 3 s collection poll, plus the one
// poll that finds the prompt in.

#include "link/vx200/Vx200Dialogue.h"
#include "quillon/comms/KRPDialog.h"
#include "quillon/comms/KRPPresentVX200Data.h"

#include "common/LinkBuffers.h"
#include "common/SettingsCache.h"
#include "platform/app/NumericLocale.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/fs/Paths.h"
#include "sim/PtyServer.h"
#include "sim/Vx200Instrument.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>

namespace {

constexpr int Events = 5;
constexpr double CollectionPoll = 3;

double neededSeconds(const QString &command, std::size_t answerBytes, int baud)
{
    double wake = 0;
    for (const auto &step : vx200::WakePass)
        wake += step.pauseSeconds;
    wake *= vx200::WakePasses;
    const double echoWait = 1;
    const double typing = 0.25 * command.size();
    const double line = answerBytes * 10.0 / baud;
    return wake + echoWait + typing + std::ceil(line / CollectionPoll) * CollectionPoll +
           CollectionPoll;
}

void run(int baud, const QString &folder)
{
    std::size_t answer = 0;
    auto device = std::make_unique<vxsim::Vx200Instrument>();
    device->addNumberedEvents(Events);
    answer = 6 + device->events.front().record.size() + 4; // "\r\nOK\r\n", the record, the prompt
    vxsim::PtyServer server(nullptr, baud, std::move(device));
    server.start();
    const QString path = QString::fromStdString(server.slavePath());
    serial::CommPort::setDeviceResolver([path](int) { return path; });
    auto &c = common::Settings_Cache;
    c.comType = QStringLiteral("Serial");
    c.comPort = QStringLiteral("1");
    c.comSpeed = QString::number(baud);
    c.TDelay = QStringLiteral("10");
    c.VXType = QStringLiteral("VX200");
    if (!Forms::KRPDialog().ReadVX200Directory()) {
        std::printf("%6d baud: the directory read failed\n", baud);
        return;
    }
    KRPPresentVX200Data &w = Forms::KRPPresentVX200Data();
    w.lstfolders->setPath(folder);
    double worst = 0;
    for (int row = 1; row <= Events; ++row) {
        for (int r = 1; r <= Events; ++r)
            w.KRPDataDetail->setTextMatrix(r, 0, r == row ? QStringLiteral("X") : QString());
        const QString command = vx200::downloadCommand(w.KRPDataDetail->TextMatrix(row, 1));
        QElapsedTimer t;
        t.start();
        w.DLSelected_Click();
        const double took = t.nsecsElapsed() / 1e9;
        const double need = neededSeconds(command, answer, baud);
        worst = std::max(worst, took / need);
        std::printf("%6d baud, event %d (%zu bytes): %6.2f s, need %6.2f s, %.3f of it%s\n", baud,
                    row, answer, took, need, took / need,
                    w.KRPDataDetail->TextMatrix(row, 0).isEmpty() ? "" : "  NOT SAVED");
    }
    std::printf("%6d baud: worst %.3f of the need (aim: at most 1.05)\n", baud, worst);
    common::Settings_Cache.comType = QStringLiteral("Other"); // no closing message
    ui::Forms::unloadAll();
    server.stop();
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    comms::ProgramLink link; // as the program's run builds it; the windows go first
    platform::app::keepCNumericLocale();
    platform::dialogs::setDialogs(std::make_unique<platform::dialogs::ScriptedDialogs>());
    QTemporaryDir root;
    qputenv("QUILLON_ROOT", root.path().toLocal8Bit());
    QDir().mkpath(platform::fs::Paths::workFolder());
    for (int baud : {9600, 38400}) {
        QTemporaryDir folder(root.path() + QStringLiteral("/events-XXXXXX"));
        run(baud, folder.path());
    }
    return 0;
}
