#pragma once
// A simulator run whose host is the link window: the settle step reads the
// link window's port and moves the window timers on with the virtual clock.
// What a case may leave of a link for the cases after it in the same process
// (windows, ports, simulators, the port mapping): the wait for it to end at
// a case's end, and the check at a suite's set-up that nothing is left.

#include "common/LinkBuffers.h"
#include "common/SettingsCache.h"
#include "platform/serial/CommPort.h"
#include "platform/ui/Form.h"
#include "platform/ui/VbTimer.h"
#include "quillon/comms/KRPDialog.h"
#include "sim/SimSession.h"
#include "tests/support/QtTestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace testsupport {

inline void hostOnLinkWindow(vxsim::SimSession &sim, int stepMs = 50)
{
    sim.hostPort = [] {
        auto *d = ui::formIfLoaded<KRPDialog>();
        return d ? d->VXInstrument.data() : nullptr;
    };
    sim.clock.setStepMs(stepMs);
    sim.afterSettle = [stepMs] { ui::VbTimer::advanceAll(stepMs); };
}

// Points the configured port at a started simulator: link type comType,
// port 1 at 38400 baud, a reply silent for 2 s ends.
inline void pointLinkPortAtSimulator(const QString &comType)
{
    auto &c = common::Settings_Cache;
    c.comType = comType;
    c.comPort = QStringLiteral("1");
    c.comSpeed = QStringLiteral("38400");
    c.CDelay = QStringLiteral("2");
}

// Starts device on a pseudo-terminal hosted by the link window and points
// the configured port at it, with Abort_Flag "No". Null when the terminal
// would not start.
inline std::unique_ptr<vxsim::SimSession> startOnLinkPort(std::unique_ptr<vxsim::Device> device,
                                                          const QString &comType)
{
    auto sim = std::make_unique<vxsim::SimSession>(std::move(device));
    hostOnLinkWindow(*sim);
    if (!sim->start())
        return nullptr;
    pointLinkPortAtSimulator(comType);
    common::Abort_Flag = QStringLiteral("No");
    return sim;
}

// The terminal devices this process holds open: ports, and simulators'
// pseudo-terminals. The standard streams do not count: they may be the
// terminal the tests were started from.
inline QStringList openTerminals()
{
    QStringList open;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString &fd :
         fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        if (fd.toInt() <= 2)
            continue;
        const QString device = QFileInfo(fds.filePath(fd)).symLinkTarget();
        if (device.startsWith(QLatin1String("/dev/pts/")) || device == QLatin1String("/dev/ptmx") ||
            device.startsWith(QLatin1String("/dev/tty")))
            open << QStringLiteral("%1 open (descriptor %2)").arg(device, fd);
    }
    return open;
}

// For a case's end, once it has unloaded its windows and stopped its
// simulators: waits until the link window has gone, their ports and
// terminals are closed and, when the case ended the program, its windows
// have gone (on the event loop). Other windows an unload hook loaded again
// (the browser, which the download window's unload refreshes) hold no link;
// the test main deletes them after the case.
inline bool waitForLinkToEnd()
{
    auto left = [] {
        QStringList left = openTerminals();
        if (ui::formIfLoaded<KRPDialog>())
            left << QStringLiteral("the link window");
        if (ui::Forms::programEnding())
            left << QStringLiteral("the ended program's windows");
        return left;
    };
    return waitFor(
        "the case's link window, ports and simulators to end", [&] { return left().isEmpty(); },
        windowSystemDeadlineMs, [&] { return left().join(QStringLiteral("; ")).toStdString(); });
}

// A case's end: its windows unloaded as at the program's end, its simulator
// (if any) stopped, and the wait for the link to end.
inline void endLinkCase(vxsim::SimSession *sim)
{
    ui::Forms::unloadAll();
    if (sim)
        sim->stop();
    waitForLinkToEnd();
}

// For a suite's set-up, before it configures anything: no earlier case left
// a window loaded (the link window among them), a terminal open or port 1
// mapped onto a device (the case's settings are fresh, so port 1 is the
// machine's first serial device unless mapped).
inline ::testing::AssertionResult noLinkLeftByAnEarlierCase()
{
    QStringList left;
    for (const ui::Form *f : ui::Forms::loaded())
        left << QStringLiteral("the window %1").arg(f->objectName());
    left << openTerminals();
    if (const QString port1 = serial::CommPort::devicePathFor(1);
        port1 != serial::CommPort::defaultDevicePath(1))
        left << QStringLiteral("port 1 mapped onto %1").arg(port1);
    if (left.isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "an earlier case left " << left.join(QStringLiteral("; ")).toStdString();
}

} // namespace testsupport
