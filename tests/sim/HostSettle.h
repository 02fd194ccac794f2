#pragma once
// The settle step of tests that run the host's real port against the
// simulator: it waits until the simulator has read and answered all the host
// wrote, nothing is due at this virtual time, and the host's port holds all
// the simulator sent. With a device that drives modem lines, line changes
// count like bytes: the host takes in every one before the clock moves on.
// It waits for the other thread however slow the machine is, never for a
// set time; only a simulator stuck for 45 seconds counts as a failure (false).

#include "platform/serial/CommPort.h"
#include "sim/PtyServer.h"

#include <chrono>
#include <cstdint>
#include <thread>

namespace vxsim {

// `outBase` and `inBase` are the process's port byte counts when the
// simulator started; `port` is the host's port, null when it has none.
inline bool settleHost(const PtyServer &server, serial::CommPort *port, std::uint64_t outBase,
                       std::uint64_t inBase)
{
    using namespace std::chrono;
    const auto stuck = steady_clock::now() + seconds(45);
    for (;;) {
        const bool reading = port && port->portOpen() && !server.lineDropped();
        // Takes in what arrived (and the lines), so a full terminal never
        // blocks the simulator.
        if (reading && server.publishesLines())
            port->pollNow();
        else if (reading)
            port->inBufferCount();
        const bool simDone = server.settled(serial::CommPort::processBytesOut() - outBase, reading);
        const bool hostDone =
            !reading || serial::CommPort::processBytesIn() - inBase >= server.bytesOut();
        if (simDone && hostDone)
            return true;
        if (steady_clock::now() > stuck)
            return false;
        std::this_thread::sleep_for(microseconds(50));
    }
}

} // namespace vxsim
