#include "platform/clock/Clock.h"

namespace platform::clock {
QDateTime SystemClock::now() const { return QDateTime::currentDateTime(); }
qint64 SystemClock::steadyMs() const { return 0; }
void SystemClock::idle() {}
VirtualClock::VirtualClock(const QDateTime &start) : now_(start) {}
QDateTime VirtualClock::now() const { return now_; }
qint64 VirtualClock::steadyMs() const { return steady_; }
void VirtualClock::idle() { advanceMs(step_); }
void VirtualClock::advance(double s) { advanceMs(qint64(s * 1000)); }
void VirtualClock::advanceMs(qint64 ms) { steady_ += ms; now_ = now_.addMSecs(ms); }
void VirtualClock::set(const QDateTime &w) { now_ = w; }
qint64 VirtualClock::idleStepMs() const { return step_; }
void VirtualClock::setIdleStepMs(qint64 ms) { step_ = ms; }
static SystemClock systemClock;
static Clock *currentClock = &systemClock;
Clock &current() { return *currentClock; }
void setCurrent(Clock *c) { currentClock = c ? c : &systemClock; }
ScopedClock::ScopedClock(Clock &c) : previous_(&current()) { setCurrent(&c); }
ScopedClock::~ScopedClock() { setCurrent(previous_); }
QDateTime Now() { return current().now(); }
QDate Date() { return Now().date(); }
QTime Time() { return Now().time(); }
double Timer() { return Time().msecsSinceStartOfDay() / 1000.0; }
double elapsedSince(double) { return 0; }
void waitSeconds(double, const Pump &) {}
bool waitUntil(double, const std::function<bool()> &, const Pump &) { return false; }
Deadline Deadline::afterMs(qint64) { return {}; }
Deadline Deadline::afterSeconds(double) { return {}; }
bool Deadline::expired() const { return true; }
qint64 Deadline::remainingMs() const { return 0; }
} // namespace platform::clock
