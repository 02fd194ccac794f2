#pragma once
// Test fixture: the host's real port 1 against the simulated VX300 or VX400
// on a pseudo-terminal, in virtual time, without a window. start() sets the
// instrument up, unlocks it with "6194" in its reply form and clears what it
// has heard, so a case sees only its own requests; pump runs in every wait.

#include "sim/HostLine.h"
#include "sim/SimSession.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace configport {

class ConfigPortSim : public ::testing::Test, protected vxsim::HostLine {
protected:
    void start(vxsim::Model model, vxsim::Form form,
               const std::function<void(vxsim::Instrument &)> &setUp = {})
    {
        sim = std::make_unique<vxsim::SimSession>();
        server = sim->server.get();
        server->with([&](vxsim::Instrument &in) {
            in.config.model = model;
            in.config.form = form;
            if (setUp)
                setUp(in);
            return 0;
        });
        sim->hostPort = [this] { return port.get(); };
        ASSERT_TRUE(sim->start());
        const bool binary = form == vxsim::Form::Binary;
        ASSERT_NO_FATAL_FAILURE(
            openHostLine(binary ? QStringLiteral(".VXC") : QStringLiteral(".VXH")));
        ASSERT_NO_FATAL_FAILURE(unlockAndForget(*server, binary));
    }

    void TearDown() override
    {
        closeHostLine();
        if (sim)
            sim->stop();
    }

    std::unique_ptr<vxsim::SimSession> sim;
    vxsim::PtyServer *server = nullptr;
};

} // namespace configport
