/*
 * Time for the whole process is read through one replaceable clock: current() returns the
 * installed one or, when none is installed, the system clock. The free functions, Stopwatch and
 * Deadline ask current() anew, so a swap takes effect at once, even inside a running wait. Waits
 * loop over idle(), which sleeps on the system clock and moves the counters of a virtual one. A
 * Stopwatch or Deadline keeps a reading of the counter it began on, so it has meaning only while
 * that clock stays current.
 */
#include "platform/clock/Clock.h"

#include <QElapsedTimer>

#include <poll.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

namespace platform::clock {
namespace {

constexpr qint64 SystemIdleMs = 5;

SystemClock &systemClock()
{
    static SystemClock clock;
    return clock;
}

std::atomic<Clock *> currentClock{nullptr};

} // namespace

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTime();
}

qint64 SystemClock::steadyMs() const
{
    // The counter starts at the first call, so only differences between readings mean anything.
    static const QElapsedTimer started = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return started.elapsed();
}

void SystemClock::idle()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(SystemIdleMs));
}

void SystemClock::idleUntilReadable(int handle, qint64 maxMs)
{
    // A maxMs of 12 gives 5 and one of -3 gives 0; poll would wait for ever on a negative
    // time-out.
    const int ms = int(std::clamp<qint64>(maxMs, 0, SystemIdleMs));
    if (handle < 0)
        return std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    pollfd p{handle, POLLIN, 0};
    // A hung-up descriptor is "ready" at once and for ever: sleep the step
    // out, so a caller that has not yet seen the hang-up does not spin.
    if (::poll(&p, 1, ms) > 0 && !(p.revents & POLLIN))
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

VirtualClock::VirtualClock(const QDateTime &start) : now_(start) {}

QDateTime VirtualClock::now() const
{
    return now_;
}

qint64 VirtualClock::steadyMs() const
{
    return steady_;
}

void VirtualClock::idle()
{
    advanceMs(step_);
}

void VirtualClock::advance(double seconds)
{
    advanceMs(std::llround(seconds * 1000.0));
}

void VirtualClock::advanceMs(qint64 ms)
{
    if (ms <= 0)
        return;
    steady_ += ms;
    now_ = now_.addMSecs(ms);
}

void VirtualClock::set(const QDateTime &when)
{
    now_ = when;
}

qint64 VirtualClock::idleStepMs() const
{
    return step_;
}

void VirtualClock::setIdleStepMs(qint64 ms)
{
    // A step below 1 would be dropped by advanceMs, and a wait on this clock would not end by
    // time.
    step_ = ms > 0 ? ms : 1;
}

Clock &current()
{
    Clock *c = currentClock.load();
    return c ? *c : systemClock();
}

void setCurrent(Clock *clock)
{
    currentClock.store(clock);
}

// previous_ is read before the new clock goes in, so nested scopes must end in reverse order.
ScopedClock::ScopedClock(Clock &clock) : previous_(currentClock.load())
{
    setCurrent(&clock);
}

ScopedClock::~ScopedClock()
{
    setCurrent(previous_);
}

QDateTime Now()
{
    return current().now();
}

QDate Date()
{
    return Now().date();
}

QTime Time()
{
    return Now().time();
}

double Timer()
{
    return Time().msecsSinceStartOfDay() / 1000.0;
}

Stopwatch::Stopwatch() : startMs_(current().steadyMs()) {}

double Stopwatch::seconds() const
{
    return (current().steadyMs() - startMs_) / 1000.0;
}

void waitSeconds(double seconds, const Pump &pump)
{
    waitUntil(
        seconds, [] { return false; }, pump);
}

bool waitUntil(double seconds, const std::function<bool()> &done, const Pump &pump)
{
    const Stopwatch waited;
    for (;;) {
        if (pump)
            pump();
        // done is asked before the time check, so a wait of 0 seconds still pumps and asks once.
        if (done && done())
            return true;
        if (waited.seconds() >= seconds)
            return false;
        current().idle();
    }
}

Deadline Deadline::afterMs(qint64 ms)
{
    Deadline d;
    d.endMs_ = current().steadyMs() + (ms > 0 ? ms : 0);
    return d;
}

Deadline Deadline::afterSeconds(double seconds)
{
    return afterMs(std::llround(seconds * 1000.0));
}

bool Deadline::expired() const
{
    return current().steadyMs() >= endMs_;
}

qint64 Deadline::remainingMs() const
{
    const qint64 left = endMs_ - current().steadyMs();
    return left > 0 ? left : 0;
}

} // namespace platform::clock
