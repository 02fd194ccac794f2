#pragma once
// The caller's window as the logic tests see it: every text and colour a step writes is
// kept in order, the controls' enabled state is a map, and the timers are deadlines on
// the current clock that fire (their handler runs) inside pump() once the clock passed
// them. The port is a real serial::CommPort, so a SimSession maps it onto the simulator.

#include "dunmere/CallerView.h"

#include "platform/clock/Clock.h"
#include "platform/serial/CommPort.h"

#include <QCoreApplication>

#include <functional>
#include <map>
#include <vector>

namespace dunmere::test {

class RecordingView : public CallerView {
public:
    struct Write {
        Box box;
        QString text;
    };
    struct TimerState {
        bool on = false;
        int intervalMs = 0;
        qint64 dueMs = 0;
        int fired = 0;
        std::function<void()> handler;
    };

    QString text(Box box) const override { return texts_.count(box) ? texts_.at(box) : QString(); }
    void setText(Box box, const QString &text) override
    {
        texts_[box] = text;
        writes.push_back({box, text});
    }
    void setBackColour(Box box, std::uint32_t c) override { colours[box] = c; }
    void setAlignment(Box box, Align a) override { alignment[box] = a; }
    void repaint(Box) override { ++repaints; }
    void setEnabled(Control c, bool on) override { enabledControls[c] = on; }
    CallerLog &log() override { return log_; }

    void arm(Timer t, int intervalMs) override
    {
        TimerState &s = timers[t];
        s.on = true;
        s.intervalMs = intervalMs;
        s.dueMs = platform::clock::current().steadyMs() + intervalMs;
    }
    void stop(Timer t) override { timers[t].on = false; }
    bool enabled(Timer t) const override { return timers.count(t) && timers.at(t).on; }

    QString portText() const override { return port_text; }
    QString speedText() const override { return speed_text; }
    QString modemInit() const override { return modem_init; }
    QString retryMinText() const override { return retry_min; }
    bool useSerial() const override { return use_serial; }
    bool configurationShown() const override { return configuration_shown; }
    serial::CommPort &port() override { return port_; }

    void pump() override
    {
        QCoreApplication::processEvents();
        port_.pollNow();
        const qint64 now = platform::clock::current().steadyMs();
        for (auto &[t, s] : timers) {
            if (!s.on || s.intervalMs <= 0 || now < s.dueMs)
                continue;
            s.dueMs = now + s.intervalMs;
            ++s.fired;
            if (s.handler)
                s.handler();
        }
    }

    // The texts written to a box, in order.
    QStringList textsOf(Box box) const
    {
        QStringList out;
        for (const Write &w : writes)
            if (w.box == box)
                out << w.text;
        return out;
    }
    bool isEnabled(Control c) const { return enabledControls.count(c) && enabledControls.at(c); }

    std::vector<Write> writes;
    std::map<Box, std::uint32_t> colours;
    std::map<Box, Align> alignment;
    std::map<Control, bool> enabledControls;
    std::map<Timer, TimerState> timers;
    int repaints = 0;
    QString port_text = QStringLiteral("1"), speed_text = QStringLiteral("9600"),
            modem_init = QStringLiteral("ATS0=1"), retry_min = QStringLiteral("5");
    bool configuration_shown = false;
    bool use_serial = false;

private:
    std::map<Box, QString> texts_;
    CallerLog log_;
    serial::CommPort port_;
};

} // namespace dunmere::test
