#include "platform/ui/VbTimer.h"

#include "platform/clock/Clock.h"

#include <QTimer>

#include <algorithm>
#include <vector>

namespace ui {

namespace {

bool &manualFlag()
{
    static bool manual = false;
    return manual;
}

struct ClockMark {
    const platform::clock::Clock *clock = nullptr;
    qint64 steadyMs = 0;
};
ClockMark lastMark;

std::vector<VbTimer *> &allTimers()
{
    static std::vector<VbTimer *> timers;
    return timers;
}

} // namespace

VbTimer::VbTimer(QObject *parent, const QString &name) : QObject(parent)
{
    setObjectName(name);
    qt_ = new QTimer(this);
    qt_->setTimerType(Qt::PreciseTimer);
    connect(qt_, &QTimer::timeout, this, [this] { tick(); });
    allTimers().push_back(this);
}

VbTimer::~VbTimer()
{
    auto &timers = allTimers();
    timers.erase(std::remove(timers.begin(), timers.end(), this), timers.end());
}

void VbTimer::setInterval(int ms)
{
    interval_ = std::max(0, ms);
    restart();
}

void VbTimer::setEnabled(bool on)
{
    if (on == enabled_)
        return;
    enabled_ = on;
    restart();
}

void VbTimer::restart()
{
    qt_->stop();
    remaining_ = isRunning() ? interval_ : -1;
    if (isRunning() && !manualFlag())
        qt_->start(interval_);
}

int VbTimer::remainingMs() const
{
    return isRunning() ? remaining_ : -1;
}

bool VbTimer::fire()
{
    if (!isRunning())
        return false;
    remaining_ = interval_;
    tick();
    return true;
}

void VbTimer::tick()
{
    // The handler may unload its window, which deletes this timer: it runs
    // from a copy, and nothing here touches the timer once it is gone.
    QPointer<VbTimer> self(this);
    if (const std::function<void()> handler = Timer)
        handler();
    if (self)
        emit timer();
}

void VbTimer::setManualTime(bool manual)
{
    if (manualFlag() == manual)
        return;
    manualFlag() = manual;
    for (VbTimer *t : allTimers())
        t->restart();
}

bool VbTimer::manualTime()
{
    return manualFlag();
}

void VbTimer::followClock()
{
    // A test's program clock that drives the timers (the virtual clock, or the
    // simulator's clock of an end-to-end run that asks for it).
    const platform::clock::Clock *clock = &platform::clock::current();
    if (!manualFlag() || !clock->drivesWindowTimers()) {
        lastMark = {};
        return;
    }
    const qint64 now = clock->steadyMs();
    const qint64 step = (lastMark.clock == clock) ? now - lastMark.steadyMs : 0;
    lastMark = {clock, now};
    if (step > 0)
        advanceAll(int(std::min<qint64>(step, 24LL * 3600 * 1000)));
}

void VbTimer::advanceAll(int ms)
{
    // Ticks fire in time order; a handler may start, stop or delete timers,
    // so the candidates are looked up again after every tick.
    int left = ms;
    while (left >= 0) {
        VbTimer *next = nullptr;
        for (VbTimer *t : allTimers())
            if (t->isRunning() && t->remaining_ >= 0 && (!next || t->remaining_ < next->remaining_))
                next = t;
        if (!next || next->remaining_ > left)
            break;
        const int step = next->remaining_;
        left -= step;
        for (VbTimer *t : allTimers())
            if (t->isRunning() && t->remaining_ >= 0)
                t->remaining_ -= step;
        next->remaining_ = next->interval_;
        next->tick();
    }
    if (left > 0)
        for (VbTimer *t : allTimers())
            if (t->isRunning() && t->remaining_ >= 0)
                t->remaining_ -= left;
}

} // namespace ui
