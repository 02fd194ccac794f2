#pragma once
// One end-to-end run of the host's real port against a simulated device on a
// pseudo-terminal, in virtual time: the server, the virtual clock the two
// share, port 1 mapped onto the device, and the settle step that runs before
// virtual time moves on (settleHost, then the test's own afterSettle, such as
// moving the window timers on). during() queues a step (a click, a close) to
// come in through the running handler's event pump as soon as its condition
// holds.
//
//   vxsim::SimSession sim;                      // or
//   SimSession(std::make_unique<Vx200Instrument>()) sim.hostPort = [] { return
//   thePortTheProgramUses(); }; sim.afterSettle = [] { ui::VbTimer::advanceAll(50); };
//   ASSERT_TRUE(sim.start());
//   ... the program's dialogue runs; every wait settles ...
//   sim.stop();                                 // also on destruction
//
// unplug() takes the device away as an unplugged USB modem goes: its
// pseudo-terminal closes and the port's name leads nowhere. plugIn() serves a
// new device on a new pseudo-terminal under the same port number, as a
// device's by-id name leads to its new node.
//
// The port's mapping ends with stop(), as the pseudo-terminal does: its name
// is free then, and the next one made on the machine (another test program's
// simulator, say) may get it, so a later case opening the port would reach
// that one.

#include "platform/clock/Clock.h"
#include "platform/serial/CommPort.h"
#include "sim/HostSettle.h"
#include "sim/PtyServer.h"
#include "sim/SimClock.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace vxsim {

class SimSession {
public:
    explicit SimSession(std::unique_ptr<Device> device = nullptr)
        : server(std::make_unique<PtyServer>(&clock, 0, std::move(device)))
    {}
    ~SimSession() { stop(); }
    SimSession(const SimSession &) = delete;
    SimSession &operator=(const SimSession &) = delete;

    // Starts serving, maps port number `port` onto the device and makes the
    // virtual clock current.
    bool start(int port = 1)
    {
        port_ = port;
        if (!serve())
            return false;
        clock.setSettle([this] { settle(); });
        scoped = std::make_unique<platform::clock::ScopedClock>(clock);
        return true;
    }

    // The device and its pseudo-terminal go; the port's number names a device
    // that does not exist.
    void unplug()
    {
        server->stop();
        mapPort(QStringLiteral("/nonexistent/unplugged-device"));
    }

    // A new device on a new pseudo-terminal, reached under the port's number.
    bool plugIn(std::unique_ptr<Device> device)
    {
        server->stop();
        server = std::make_unique<PtyServer>(&clock, 0, std::move(device));
        return serve();
    }

    void stop()
    {
        step = {};
        scoped.reset();
        if (server)
            server->stop();
        if (mapping() == this) { // a later session's mapping stays
            serial::CommPort::setDeviceResolver({});
            mapping() = nullptr;
        }
    }

    QString devicePath() const { return QString::fromStdString(server->slavePath()); }

    // Arms a fault of the default instrument.
    void addFault(const Fault &fault)
    {
        server->with([&](Instrument &in) {
            in.addFault(fault);
            return 0;
        });
    }

    // Runs what once, in the middle of the running dialogue, as soon as
    // when() holds.
    void during(std::function<bool()> when, std::function<void()> what)
    {
        step = {std::move(when), std::move(what)};
    }

    // The simulator has read and answered all the host wrote, nothing is due
    // at this virtual time, and the host's port holds all it sent.
    void settle()
    {
        if (step.when && step.when()) {
            QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(step.what),
                                      Qt::QueuedConnection);
            step = {};
        }
        if (!settleHost(*server, hostPort ? hostPort() : nullptr, outBase, inBase))
            ADD_FAILURE() << "the simulator did not settle";
        if (afterSettle)
            afterSettle();
    }

    SimClock clock;
    std::unique_ptr<PtyServer> server;
    std::function<serial::CommPort *()> hostPort; // the port the host reads; null: none
    std::function<void()> afterSettle;
    std::uint64_t outBase = 0, inBase = 0;

private:
    bool serve()
    {
        if (!server->start())
            return false;
        mapPort(QString::fromStdString(server->slavePath()));
        outBase = serial::CommPort::processBytesOut();
        inBase = serial::CommPort::processBytesIn();
        return true;
    }
    void mapPort(const QString &device)
    {
        serial::CommPort::setDeviceResolver(
            [device, port = port_](int n) { return n == port ? device : QString(); });
        mapping() = this;
    }

    int port_ = 1;
    struct Step {
        std::function<bool()> when;
        std::function<void()> what;
    } step;
    std::unique_ptr<platform::clock::ScopedClock> scoped;

    // The session whose device the ports are mapped onto, if any.
    static SimSession *&mapping()
    {
        static SimSession *session = nullptr;
        return session;
    }
};

} // namespace vxsim
