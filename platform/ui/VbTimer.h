#pragma once
// VbTimer: a window timer with Interval (ms) and Enabled; Interval 0 is off.
//
// Real time by default (over QTimer). In manual time (tests) no QTimer runs:
// VbTimer::advanceAll(ms) moves every timer's clock on and fires the ticks
// that fall due, in order, and fire() runs one tick directly. When a virtual
// program clock is current, DoEvents() also moves the timers on by the time
// that clock advanced since the last DoEvents(), so a wait loop in virtual
// time sees the ticks it would see in real time.

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QTimer;

namespace ui {

class VbTimer : public QObject {
    Q_OBJECT
public:
    explicit VbTimer(QObject *parent = nullptr, const QString &name = QString());
    ~VbTimer() override;

    int Interval() const { return interval_; }
    void setInterval(int ms); // restarts the count; 0 stops the ticks
    bool Enabled() const { return enabled_; }
    void setEnabled(bool on);                                    // false -> true restarts the count
    bool isRunning() const { return enabled_ && interval_ > 0; } // ticks will come

    std::function<void()> Timer; // the Timer event handler

    bool fire();             // one tick now when running; false when not running
    int remainingMs() const; // manual time: ms until the next tick (-1 when not running)

    static void setManualTime(bool manual); // all timers: manual (true) or real time
    static bool manualTime();
    static void advanceAll(int ms); // manual time: fires every tick due within ms, in order
    static void followClock();      // manual time: advanceAll by the virtual clock's progress

signals:
    void timer(); // emitted on every tick, after the handler

private:
    void restart();
    void tick();

    int interval_ = 0;
    bool enabled_ = true;
    int remaining_ = -1; // manual time count-down
    QTimer *qt_ = nullptr;
};

} // namespace ui
