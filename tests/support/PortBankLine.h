#pragma once
// The host's serial port on a bank of simulated terminals (vxsim::PortBank) in
// virtual time: once the bank serves, every wait of the clock settles the
// terminals first. A test fixture derives from it beside ::testing::Test.

#include "platform/clock/Clock.h"
#include "platform/serial/CommPort.h"
#include "sim/PortBank.h"
#include "sim/SimClock.h"

#include <gtest/gtest.h>

#include <memory>

namespace testsupport {

class PortBankLine {
protected:
    // True once the bank serves and the virtual clock is in force.
    bool startBank()
    {
        if (!ports->start())
            return false;
        clock.setSettle(
            [this] { EXPECT_TRUE(ports->settle(hostPort)) << "a terminal did not settle"; });
        scoped = std::make_unique<platform::clock::ScopedClock>(clock);
        return true;
    }
    // The port closed, the bank stopped, the real clock back.
    void stopBank()
    {
        hostPort->setPortOpen(false);
        clock.setSettle({});
        ports->stop();
        scoped.reset();
    }

    vxsim::SimClock clock;
    std::unique_ptr<vxsim::PortBank> ports = std::make_unique<vxsim::PortBank>(&clock);
    serial::CommPort host;
    // The host's port the terminals settle with: its own, or one a fixture
    // puts in its place before the bank starts (a workbench link's own).
    serial::CommPort *hostPort = &host;
    std::unique_ptr<platform::clock::ScopedClock> scoped;
};

} // namespace testsupport
