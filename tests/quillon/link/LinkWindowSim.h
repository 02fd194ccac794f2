#pragma once
// A simulator run whose host is the link window: the settle step reads the
// link window's port and moves the window timers on with the virtual clock.

#include "quillon/link/KRPDialog.h"
#include "platform/ui/VbTimer.h"
#include "sim/SimSession.h"

namespace testsupport {

inline void hostOnLinkWindow(vxsim::SimSession& sim, int stepMs = 50)
{
    sim.hostPort = [] {
        auto* d = ui::formIfLoaded<KRPDialog>();
        return d ? d->VXInstrument.data() : nullptr;
    };
    sim.clock.setStepMs(stepMs);
    sim.afterSettle = [stepMs] { ui::VbTimer::advanceAll(stepMs); };
}

} // namespace testsupport
