#pragma once
// Port numbers COM1-COM16 for tests that search the ports: one
// pseudo-terminal per mapped number, each served by its own device (a boot
// loader, a silent terminal, an instrument); every other number maps to a
// device path that does not exist, so its port does not open.
//
//   vxsim::PortBank ports(&clock);
//   ports.silent(1);                                     // answers nothing
//   ports.serve(3, std::make_unique<vxsim::Vx300BootLoader>());
//   ASSERT_TRUE(ports.start());                          // maps the numbers
//   clock.setSettle([&] { ports.settle(&hostPort); });
//   ports.with<vxsim::Vx300BootLoader>(3, [](auto& b) { b.powerOn(); });
//
// settle() is settleHost (sim/HostSettle.h) over every terminal: each has
// read and answered all the host wrote to it, nothing is due now, and the
// host's port holds all the terminal it is open on sent (bytes left on a
// terminal the host closed count as sent). Once a terminal has dropped its
// line, what the host wrote is no longer counted.

#include "sim/PtyServer.h"

#include <QString>

#include <map>
#include <memory>

namespace serial {
class CommPort;
}

namespace vxsim {

class PortBank {
public:
    static constexpr int MaxPort = 16;

    // clock: nullptr for the system clock; baud 0: no pacing, else both ways.
    explicit PortBank(platform::clock::Clock *clock = nullptr, int baud = 0);
    ~PortBank();
    PortBank(const PortBank &) = delete;
    PortBank &operator=(const PortBank &) = delete;

    void serve(int port, std::unique_ptr<Device> device);
    void silent(int port);
    // Starts every terminal and maps the port numbers; the process's port
    // byte counts from now on are this bank's.
    bool start();
    void stop();

    bool mapped(int port) const { return servers_.count(port) != 0; }
    PtyServer &server(int port) { return *servers_.at(port); }
    QString devicePath(int port) const;
    // The path of a number that is not mapped.
    static QString missingPath(int port);

    template <class D, class F> auto with(int port, F &&fn)
    {
        return server(port).with<D>(std::forward<F>(fn));
    }

    // False only when a terminal stayed busy for 45 s.
    bool settle(serial::CommPort *host);

private:
    platform::clock::Clock *clock_;
    int baud_;
    std::map<int, std::unique_ptr<PtyServer>> servers_;
    std::uint64_t outBase_ = 0, inBase_ = 0;
};

} // namespace vxsim
