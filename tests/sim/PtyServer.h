#pragma once
// Serves a device (the VX300/VX400 Instrument unless another is given) on
// the master side of a pseudo-terminal, in a thread of its own. The host
// opens slavePath() as its serial device.
//
// Time: the server reads the clock it is given (the system clock, or a
// test's virtual clock shared with the host); reply delays and the pacing
// at the line rate run on it. settled() tells a virtual clock when the
// instrument has read everything the host wrote and has nothing to send
// before the clock moves on.
//
// A device with modem lines (Device::lines) gets a line channel on its
// terminal: the server publishes the lines the device drives and tells it
// the host's DTR and RTS. settled() then also waits until the device has
// been asked at the clock's present time, after every change made through
// with(), and until every line state has reached the other side.
//
// with() runs a function on the device under the server's lock:
// server.with([](Instrument& in) { ... }) for the default device,
// server.with<Vx200Instrument>([](Vx200Instrument& d) { ... }) for another.

#include "sim/Device.h"
#include "sim/Instrument.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace platform::clock {
class Clock;
}
namespace serial {
class LineChannelFarEnd;
}

namespace vxsim {

class PtyServer {
public:
    // clock: nullptr for the system clock. baud 0: no pacing. device:
    // null for a VX300/VX400 Instrument.
    explicit PtyServer(platform::clock::Clock *clock = nullptr, int baud = 0,
                       std::unique_ptr<Device> device = nullptr);
    ~PtyServer();
    PtyServer(const PtyServer &) = delete;
    PtyServer &operator=(const PtyServer &) = delete;

    bool start(); // opens the pseudo-terminal and starts serving
    void stop();
    std::string slavePath() const { return slavePath_; }

    // Runs fn on the device while the server is not touching it.
    template <class D = Instrument, class F> auto with(F &&fn)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++changes_; // the device may change: settled() waits for a pass that saw it
        return fn(dynamic_cast<D &>(*device_));
    }

    // True when every byte the host wrote (hostBytesOut) has been read and
    // answered, and nothing is due to go out at the clock's present time.
    // While the host does not read (hostReading false), a reply held back by
    // a full terminal counts as settled too: it can go on only once the host
    // reads again.
    // A pass that has not yet seen the clock's present time is woken at
    // once, so a host stepping its clock never waits out the poll period.
    bool settled(std::uint64_t hostBytesOut, bool hostReading = true) const;
    std::uint64_t bytesIn() const { return bytesIn_; }
    std::uint64_t bytesOut() const { return bytesOut_; }
    bool lineDropped() const { return dropped_; }
    // The device drives modem lines over the terminal's line channel.
    bool publishesLines() const { return lines_ != nullptr; }

    // With a baud rate: the device takes the host's bytes at the line rate
    // too (on the system clock), so a host writing faster waits on the
    // terminal. Set before start().
    void paceInput(bool on) { paceInput_ = on; }
    // Bytes sent that wait on the terminal, unread by the host.
    std::size_t unreadByHost() const;

private:
    void run();
    std::int64_t nowMs() const;
    void wake() const; // ends the serving pass's wait for input now

    platform::clock::Clock *clock_;
    int baud_;
    int master_ = -1;
    int slaveHold_ = -1; // keeps the terminal alive while the host's side is closed
    int wake_ = -1;      // an eventfd the serving pass waits on beside the terminal
    std::string slavePath_;
    std::unique_ptr<Device> device_;
    std::unique_ptr<serial::LineChannelFarEnd> lines_; // set for a device with lines
    mutable std::mutex mutex_;
    std::thread thread_;
    std::atomic<bool> running_{false};
    std::atomic<bool> idle_{false};
    std::atomic<bool> blocked_{false}; // bytes are due but the terminal is full
    std::atomic<bool> empty_{true};    // no reply waiting to go out, now or later
    std::atomic<std::int64_t> evaluatedMs_{-1};
    std::atomic<std::uint64_t> changes_{0};          // calls of with()
    std::atomic<std::uint64_t> evaluatedChanges_{0}; // of them, seen by a finished pass
    std::atomic<std::uint64_t> bytesIn_{0}, bytesOut_{0};
    std::atomic<bool> dropped_{false};
    bool paceInput_ = false;
};

} // namespace vxsim
