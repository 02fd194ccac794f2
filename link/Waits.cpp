/*
 * Polls a serial port until something ends the wait: quiet after input, a first byte, one of
 * several marks, a time limit or an abort. The loops look the port up again through openPort as
 * they go, since each wait runs the line's pump and the port may be closed by the time it returns.
 * QuietCollection only keeps text and the time of the last input; its caller supplies the clock
 * readings. awaitAny leaves the collected bytes with its caller, so they outlast the call.
 */
#include "link/Waits.h"

#include "link/Exchange.h"
#include "platform/clock/Clock.h"
#include "platform/serial/CommPort.h"

namespace vxlink {

namespace {

using platform::clock::current;

// A pass of a wait without deadline waits for input at most this long.
constexpr qint64 NoDeadlinePassMs = 5;

// Gives null both for a line without a port and for a port that is closed, so callers need a
// single test.
serial::CommPort *openPort(const Line &line)
{
    serial::CommPort *port = line.port ? line.port() : nullptr;
    return port && port->portOpen() ? port : nullptr;
}

} // namespace

void QuietCollection::feed(const QString &chars, qint64 nowMs)
{
    // An empty read must not renew lastMs_, or regular polling would keep the line from ever
    // counting as quiet. With a quiet time of 2000 ms and the last characters at 10000, finished()
    // holds from 12000 on.
    if (chars.isEmpty())
        return;
    text_ += chars;
    lastMs_ = nowMs;
}

QString collectUntilQuiet(const Line &line, double quietSeconds, double limitSeconds,
                          double pollSeconds)
{
    QuietCollection reply(qint64(quietSeconds * 1000));
    const auto limit = platform::clock::Deadline::afterSeconds(limitSeconds);
    while (serial::CommPort *port = openPort(line)) {
        // Input is taken before the tests, so characters that came during the last pause restart
        // the quiet time.
        reply.feed(QString::fromLatin1(port->input()), current().steadyMs());
        if (reply.finished(current().steadyMs()) || limit.expired() || abortRequested(line))
            break;
        platform::clock::waitSeconds(pollSeconds, line.pump);
    }
    return reply.text();
}

void discardPendingInput(const Line &line, double limitSeconds)
{
    const auto limit = platform::clock::Deadline::afterSeconds(limitSeconds);
    while (serial::CommPort *port = openPort(line)) {
        port->setInBufferCount(0);
        platform::clock::waitSeconds(0.5, line.pump);
        // The half-second pause ran the pump, so the earlier pointer is not reused. A count of 0
        // here means nothing came during the pause.
        port = openPort(line);
        if (!port || port->inBufferCount() == 0 || limit.expired())
            break;
    }
    if (serial::CommPort *port = openPort(line))
        port->setInBufferCount(0);
}

FirstByte waitForFirstByte(const Line &line, const CycleWait &wait,
                           const std::function<void(int cycle, int frame)> &onFrame)
{
    for (int cycle = 0; cycle < wait.cycles; ++cycle) {
        serial::CommPort *port = openPort(line);
        if (!port)
            return FirstByte::NotOpen;
        // Input is tested only here, between cycles; a byte that comes during the frames is
        // noticed once the cycle is over.
        if (port->inBufferCount() > 0)
            return FirstByte::Arrived;
        const platform::clock::Stopwatch cycleTime;
        do {
            for (int frame = 0; frame < wait.frames; ++frame) {
                if (abortRequested(line))
                    return FirstByte::Aborted;
                if (onFrame)
                    onFrame(cycle, frame);
                platform::clock::waitSeconds(wait.frameSeconds, line.pump);
            }
        } while (wait.passAgain(cycleTime.seconds()));
    }
    // Input from the last cycle has not been tested yet.
    serial::CommPort *port = openPort(line);
    if (!port)
        return FirstByte::NotOpen;
    return port->inBufferCount() > 0 ? FirstByte::Arrived : FirstByte::Exhausted;
}

int firstMarkHeld(const QByteArray &bytes, const std::vector<QByteArray> &marks)
{
    // The order of the marks decides, not their place in the bytes: with marks "OK" and "ERROR",
    // the bytes "ERROR OK" give 0.
    for (std::size_t k = 0; k < marks.size(); ++k)
        if (bytes.contains(marks[k]))
            return int(k);
    return -1;
}

AwaitResult awaitAny(const Line &line, QByteArray &arrived, const AnyOf &wait)
{
    const auto limit = platform::clock::Deadline::afterSeconds(wait.seconds);
    // A test given in the wait replaces the line's own test; it does not add to it.
    const auto stop = [&] { return wait.aborted ? wait.aborted() : abortRequested(line); };
    // Each pass: window events, the abort test, what arrived, the marks.
    for (;;) {
        if (wait.pumpEvents && line.pump)
            line.pump();
        if (stop())
            return {Awaited::Aborted, -1};
        serial::CommPort *port = openPort(line);
        if (!port || !port->cdHolding())
            return {Awaited::PortGone, -1};
        arrived += port->input();
        // Marks are tested before the deadline, so a reply read in the last pass still counts as
        // found.
        if (const int k = firstMarkHeld(arrived, wait.marks); k >= 0)
            return {Awaited::Found, k};
        if (wait.seconds > 0 && limit.expired())
            return {Awaited::Deadline, -1};
        // Wakes as soon as a reply arrives (the system clock polls the port).
        port->waitForInput(wait.seconds > 0 ? limit.remainingMs() : NoDeadlinePassMs);
    }
}

} // namespace vxlink
