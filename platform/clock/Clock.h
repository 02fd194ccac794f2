#pragma once
// The one clock every wait, time-out and clock read goes through. The system clock
// is current by default; tests install a VirtualClock, so waits take no real time.
//
// Elapsed time is measured on the steady counter (Stopwatch, Deadline), never on the
// wall clock: a wait of n seconds ends n seconds later, across midnight, a change of
// daylight-saving time or a setting of the clock.

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <functional>

namespace platform::clock {

class Clock {
public:
    virtual ~Clock() = default;
    // Local date and time.
    virtual QDateTime now() const = 0;
    // Milliseconds on a steady counter (never goes back), for deadlines.
    virtual qint64 steadyMs() const = 0;
    // Lets time pass inside a wait loop: the system clock sleeps a little, a virtual
    // clock advances by its step.
    virtual void idle() = 0;
    // idle() inside a wait for input on a descriptor: the system clock sleeps
    // until `handle` turns readable, for at most maxMs and never longer than
    // its idle step; other clocks idle as they always do.
    virtual void idleUntilReadable(int handle, qint64 maxMs)
    {
        (void)handle, (void)maxMs;
        idle();
    }
    // Whether the windows' timers (in the tests' manual time) tick by this clock.
    virtual bool drivesWindowTimers() const { return false; }
};

// The system's clock.
class SystemClock : public Clock {
public:
    QDateTime now() const override;
    qint64 steadyMs() const override;
    void idle() override;                                      // sleeps 5 ms
    void idleUntilReadable(int handle, qint64 maxMs) override; // poll(2), at most 5 ms
};

// A clock for tests: time moves only by advance(), set() or idle().
class VirtualClock : public Clock {
public:
    explicit VirtualClock(const QDateTime &start = QDateTime(QDate(2024, 1, 1), QTime(12, 0)));
    QDateTime now() const override;
    qint64 steadyMs() const override;
    void idle() override; // advances by idleStepMs()
    bool drivesWindowTimers() const override { return true; }
    void advance(double seconds); // moves now() and steadyMs() on
    void advanceMs(qint64 ms);
    void set(const QDateTime &when); // moves now() only (a clock change)
    qint64 idleStepMs() const;
    void setIdleStepMs(qint64 ms);

private:
    QDateTime now_;
    qint64 steady_ = 0;
    qint64 step_ = 10;
};

// The process-wide current clock.
Clock &current();
// Makes clock current (nullptr: the system clock again). The caller keeps it alive.
void setCurrent(Clock *clock);

// Installs a clock for a scope and restores the previous one.
class ScopedClock {
public:
    explicit ScopedClock(Clock &clock);
    ~ScopedClock();
    ScopedClock(const ScopedClock &) = delete;
    ScopedClock &operator=(const ScopedClock &) = delete;

private:
    Clock *previous_;
};

QDateTime Now(); // current date and time
QDate Date();    // current date
QTime Time();    // current time of day
double Timer();  // seconds since midnight, with milliseconds (a reading, not a measure)

// Measures elapsed time on the steady counter of the current clock.
class Stopwatch {
public:
    Stopwatch(); // started
    double seconds() const;

private:
    qint64 startMs_;
};

// Processes pending events inside a wait (the window layer passes its DoEvents).
using Pump = std::function<void()>;

// Waits n seconds: loops calling pump and idling until the clock advanced n seconds.
void waitSeconds(double seconds, const Pump &pump = {});

// Waits until done() is true (true) or seconds passed (false); done is asked after each pump.
bool waitUntil(double seconds, const std::function<bool()> &done, const Pump &pump = {});

// A point on the steady counter of the current clock.
class Deadline {
public:
    static Deadline afterMs(qint64 ms);
    static Deadline afterSeconds(double seconds);
    bool expired() const;
    qint64 remainingMs() const; // 0 once expired

private:
    qint64 endMs_ = 0;
};

} // namespace platform::clock
