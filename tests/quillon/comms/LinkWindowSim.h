#pragma once
// A simulator run whose host is the link window: the settle step reads the
// link window's port and moves the window timers on with the virtual clock.

#include "common/LinkBuffers.h"
#include "common/SettingsCache.h"
#include "platform/ui/VbTimer.h"
#include "quillon/comms/KRPDialog.h"
#include "sim/SimSession.h"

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

} // namespace testsupport
