#pragma once
// Test fixture: the host's real port 1 against the simulated VX300 or VX400
// on a pseudo-terminal, in virtual time, without a window. start() sets the
// instrument up, unlocks it with "6194" in its reply form and clears what it
// has heard, so a case sees only its own requests; pump runs in every wait.

#include "common/LinkBuffers.h"
#include "link/Exchange.h"
#include "link/Requests.h"
#include "platform/serial/CommPort.h"
#include "sim/SimSession.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace configport {

class ConfigPortSim : public ::testing::Test {
protected:
    void start(vxsim::Model model, vxsim::Form form, const std::function<void(vxsim::Instrument&)>& setUp = {})
    {
        sim = std::make_unique<vxsim::SimSession>();
        server = sim->server.get();
        server->with([&](vxsim::Instrument& in) {
            in.config.model = model;
            in.config.form = form;
            if (setUp) setUp(in);
            return 0;
        });
        sim->hostPort = [this] { return port.get(); };
        ASSERT_TRUE(sim->start());
        port = std::make_unique<serial::CommPort>();
        ASSERT_TRUE(port->setCommPort(1));
        ASSERT_TRUE(port->setPortOpen(true));
        line.port = [this] { return port.get(); };
        line.pump = [this] {
            if (pump) pump();
        };
        line.silenceSeconds = 2;
        const bool binary = form == vxsim::Form::Binary;
        line.replyMode = binary ? QStringLiteral(".VXC") : QStringLiteral(".VXH");
        common::Abort_Flag = QStringLiteral("No");
        ASSERT_EQ(vxlink::exchange(line, vxlink::unlockRequest(QStringLiteral("6194"), binary, false)).status,
                  vxlink::Status::Ok);
        server->with([](vxsim::Instrument& in) {
            in.clearRecord();
            return 0;
        });
    }

    void TearDown() override
    {
        if (port) port->setPortOpen(false);
        if (sim) sim->stop();
    }

    std::unique_ptr<vxsim::SimSession> sim;
    vxsim::PtyServer* server = nullptr;
    std::unique_ptr<serial::CommPort> port;
    vxlink::Line line;
    std::function<void()> pump;
};

} // namespace configport
