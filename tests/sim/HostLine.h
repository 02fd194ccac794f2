#pragma once
// The host's real port 1 on the simulator's pseudo-terminal and the link's
// line over it, for the tests that talk to the simulator without a window.
// A fixture derives from it, points its session's hostPort at `port`, starts
// the session, then opens the line; `pump` runs in every wait of the line.

#include "common/LinkBuffers.h"
#include "link/Exchange.h"
#include "link/Requests.h"
#include "link/Unlock.h"
#include "platform/serial/CommPort.h"
#include "quillon/comms/WorkbenchLine.h"
#include "sim/PtyServer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace vxsim {

class HostLine {
protected:
    // Port 1 opened, the line over it with 2 s of silence to end a reply and
    // the workbench's buffers bound, and no abort pending.
    void openHostLine(const QString &replyMode)
    {
        port = std::make_unique<serial::CommPort>();
        openHostLine(replyMode, *port);
    }
    // The same over a port the fixture does not own (a workbench link's own).
    void openHostLine(const QString &replyMode, serial::CommPort &over)
    {
        host = &over;
        ASSERT_TRUE(host->setCommPort(1));
        ASSERT_TRUE(host->setPortOpen(true));
        comms::bindWorkbenchState(line);
        line.port = [this] { return host; };
        line.pump = [this] {
            if (pump)
                pump();
        };
        line.silenceSeconds = 2;
        line.replyMode = replyMode;
        common::Abort_Flag = QStringLiteral("No");
    }

    // Unlocks the instrument with "6194" in its reply form; what it heard so
    // far is cleared, so a case sees only its own requests.
    void unlockAndForget(PtyServer &server, bool binary)
    {
        vxlink::UnlockTally tally;
        ASSERT_TRUE(vxlink::unlockTries(line, vxlink::unlockCommand(QStringLiteral("6194"), binary),
                                        vxlink::LockState::Unlocked, vxlink::UnlockTriesPerForm,
                                        tally)
                        .reached);
        server.with([](Instrument &in) {
            in.clearRecord();
            return 0;
        });
    }

    void closeHostLine()
    {
        if (host)
            host->setPortOpen(false);
    }

    std::unique_ptr<serial::CommPort> port; // the fixture's own port, when it has one
    serial::CommPort *host = nullptr;       // the port the line runs over
    vxlink::Line line;
    std::function<void()> pump;
};

} // namespace vxsim
