/*
 * Puts simulated devices behind pseudo-terminals, one per port number, and points the serial
 * layer's device lookup at them. Devices are handed over first; start() then runs the terminals,
 * installs the lookup and takes a baseline of the process-wide byte counters. settle() polls until
 * those counters, less the baseline, agree with the terminals' own counts. stop() resets the
 * lookup and destroys the terminals.
 */
#include "sim/PortBank.h"

#include "platform/serial/CommPort.h"
#include "sim/BootLoaders.h"

#include <chrono>
#include <thread>
#include <vector>

namespace vxsim {

PortBank::PortBank(platform::clock::Clock *clock, int baud) : clock_(clock), baud_(baud) {}

PortBank::~PortBank()
{
    stop();
}

void PortBank::serve(int port, std::unique_ptr<Device> device)
{
    auto server = std::make_unique<PtyServer>(clock_, baud_, std::move(device));
    // Has to come before the server's start(), whose thread reads this setting once on entry.
    server->paceInput(baud_ > 0);
    servers_[port] = std::move(server);
}

void PortBank::silent(int port)
{
    serve(port, std::make_unique<SilentTerminal>());
}

QString PortBank::missingPath(int port)
{
    return QStringLiteral("/nonexistent/vxsim-COM%1").arg(port);
}

QString PortBank::devicePath(int port) const
{
    const auto it = servers_.find(port);
    return it == servers_.end() ? missingPath(port)
                                : QString::fromStdString(it->second->slavePath());
}

bool PortBank::start()
{
    std::map<int, QString> paths;
    for (auto &[port, server] : servers_) {
        if (!server->start())
            return false;
        paths[port] = QString::fromStdString(server->slavePath());
    }
    // The lookup holds its own copy of the paths, so it does not reach into the bank; a port
    // served later is not in it.
    serial::CommPort::setDeviceResolver([paths](int n) {
        const auto it = paths.find(n);
        return it == paths.end() ? missingPath(n) : it->second;
    });
    outBase_ = serial::CommPort::processBytesOut();
    inBase_ = serial::CommPort::processBytesIn();
    return true;
}

void PortBank::stop()
{
    if (servers_.empty())
        return;
    for (auto &[port, server] : servers_)
        server->stop();
    serial::CommPort::setDeviceResolver({});
    servers_.clear();
}

bool PortBank::settle(serial::CommPort *host)
{
    using namespace std::chrono;
    const auto stuck = steady_clock::now() + seconds(45);
    for (;;) {
        PtyServer *current = nullptr;
        if (host && host->portOpen())
            for (auto &[port, server] : servers_)
                if (QString::fromStdString(server->slavePath()) == host->devicePath() &&
                    !server->lineDropped())
                    current = server.get();
        if (current && current->publishesLines())
            host->pollNow();
        else if (current)
            host->inBufferCount();
        // The terminals' counts first: what they report after them is as new.
        const std::uint64_t hostOut = serial::CommPort::processBytesOut() - outBase_;
        // The host's count covers all ports together, so it is compared with the sum. Each
        // terminal gets its own count back in settled(), which leaves its replies and lines to
        // test.
        std::vector<std::uint64_t> in;
        std::uint64_t readByAll = 0;
        bool anyDropped = false; // its last bytes are never counted
        for (auto &[port, server] : servers_) {
            readByAll += in.emplace_back(server->bytesIn());
            anyDropped = anyDropped || server->lineDropped();
        }
        bool done = anyDropped || readByAll >= hostOut;
        std::size_t i = 0;
        std::uint64_t sent = 0, stranded = 0;
        for (auto &[port, server] : servers_) {
            // Once done is false the call is skipped and i stops advancing; done cannot turn true
            // again in this pass.
            done = done && server->settled(in[i++], server.get() == current);
            sent += server->bytesOut();
            // With 30 bytes sent, 20 read by the host and 10 left on a closed terminal, 20 + 10 >=
            // 30 passes.
            if (server.get() != current)
                stranded += server->unreadByHost();
        }
        const std::uint64_t hostIn = serial::CommPort::processBytesIn() - inBase_;
        done = done && (!current || hostIn + stranded >= sent);
        if (done)
            return true;
        if (steady_clock::now() > stuck)
            return false;
        std::this_thread::sleep_for(microseconds(50));
    }
}

} // namespace vxsim
