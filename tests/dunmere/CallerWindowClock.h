#pragma once
// The caller's window on the simulator's virtual clock, for the tests that run its
// automated system for hours or days (tests/dunmere's window end-to-end cases, the
// office soak): the window as it is, and the clock's steps and runs.
#include "dunmere/CallCycle.h"
#include "dunmere/ui/DNMain.h"

#include "platform/clock/Clock.h"
#include "platform/ui/VbTimer.h"
#include "sim/SimSession.h"

#include <QPointer>

#include <algorithm>

namespace dunmere::test {

// The window as it is, never loaded again by a look at it.
inline DNMain *loadedCallerWindow()
{
    auto *w = static_cast<DNMain *>(ui::Forms::find(typeid(DNMain)));
    return w && w->isLoaded() ? w : nullptr;
}

inline bool callInProgress(DNMain &w)
{
    const CallerState &st = w.cycle().state();
    return st.Outbound_Active || st.Inbound_Active || st.Ring_Detected;
}

// The clock's step after each settle: fine steps in a call; while the line is idle
// straight to the call timer's next tick, so a day takes a few thousand steps.
inline void stepToTheCallTimer(vxsim::SimSession &sim)
{
    DNMain *w = loadedCallerWindow();
    if (!w)
        return;
    const int due = w->TimerCall->remainingMs();
    sim.clock.setStepMs(callInProgress(*w) ? 50 : due > 0 ? due : 1000);
}

// Runs the window's timers and the line for seconds of virtual time. The window paints
// once the run ends, not at every step: a simulated day is a few thousand steps, and
// each would paint it whole (the call tick disables and enables its buttons), a screen
// no one sees at that speed.
inline void runCallerFor(double seconds)
{
    const QPointer<DNMain> window = loadedCallerWindow();
    if (window)
        window->setUpdatesEnabled(false);
    for (; seconds > 0; seconds -= 3600)
        platform::clock::waitSeconds(std::min(seconds, 3600.0), [] { ui::DoEvents(); });
    if (window)
        window->setUpdatesEnabled(true);
}

} // namespace dunmere::test
