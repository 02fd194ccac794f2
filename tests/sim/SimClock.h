#pragma once
// A virtual clock for end-to-end tests against the simulator in another
// thread. Before time moves on, idle() runs the settle hook, which waits
// (in real time, briefly) until the simulator has read and answered all the
// host wrote and the host has read what came back. So a 30-second wait takes
// no real time and no reply is ever overtaken by the clock.

#include "platform/clock/Clock.h"

#include <atomic>
#include <functional>

namespace vxsim {

class SimClock : public platform::clock::Clock {
public:
    explicit SimClock(const QDateTime &start = QDateTime(QDate(2024, 1, 1), QTime(12, 0)))
        : start_(start)
    {}
    QDateTime now() const override { return start_.addMSecs(steady_.load()); }
    qint64 steadyMs() const override { return steady_.load(); }
    void idle() override
    {
        if (settle_)
            settle_();
        steady_ += stepMs_;
    }
    void advanceMs(qint64 ms) { steady_ += ms; }
    void setStepMs(qint64 ms) { stepMs_ = ms; }
    void setSettle(std::function<void()> f) { settle_ = std::move(f); }
    // The windows' timers tick by this clock only when asked (a test that drives a
    // window's own timers through virtual hours); otherwise the test fires them.
    bool drivesWindowTimers() const override { return drivesTimers_; }
    void setDrivesWindowTimers(bool on) { drivesTimers_ = on; }

private:
    QDateTime start_;
    std::atomic<qint64> steady_{0};
    qint64 stepMs_ = 50;
    std::function<void()> settle_;
    bool drivesTimers_ = false;
};

} // namespace vxsim
