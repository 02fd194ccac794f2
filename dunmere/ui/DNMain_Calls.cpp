// DNMain: the window's controls as the call steps see them, and the automated system
// run from its timers and its port's events.
#include "dunmere/ui/DNMain.h"

#include "dunmere/CallCycle.h"
#include "platform/serial/CommPort.h"
#include "platform/ui/VbColor.h"
#include "platform/ui/VbTimer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>

#include <optional>

namespace {

// Steps installed in place of the window's own automated system.
std::optional<CallerSteps> &installedSteps()
{
    // One set of steps, shared by every DNMain and made on first use. An empty optional means that
    // the window runs its own CallCycle.
    static std::optional<CallerSteps> s;
    return s;
}

using dunmere::Align;
using dunmere::Box;
using dunmere::Control;
using dunmere::Timer;

// The window's controls as the call steps write them. A control already destroyed (the
// window unloading under a running call) takes nothing, and the port is then a closed one.
class WindowView final : public dunmere::CallerView {
public:
    // Runs while the DNMain constructor is still setting up its members, so only the reference is
    // stored here; the controls come later, in buildControls.
    explicit WindowView(DNMain &w) : w_(w) {}

    QString text(Box b) const override { return box(b) ? box(b)->text() : QString(); }
    void setText(Box b, const QString &text) override
    {
        if (QLineEdit *e = box(b))
            e->setText(text);
    }
    void setBackColour(Box b, std::uint32_t colour) override
    {
        if (QLineEdit *e = box(b)) {
            // The text colour is worked out from the background by textOn and set with it, so a
            // caller gives one colour and both change together.
            ui::setBackColor(e, ui::ColorNumber(colour));
            ui::setForeColor(e, ui::ColorNumber(dunmere::colour::textOn(colour)));
        }
    }
    void setAlignment(Box b, Align a) override
    {
        if (QLineEdit *e = box(b))
            e->setAlignment(a == Align::Left ? Qt::AlignLeft : Qt::AlignCenter);
    }
    void repaint(Box b) override
    {
        // Qt paints at once on repaint, where update would wait for the event loop, which a
        // running call step may be holding up.
        if (QLineEdit *e = box(b))
            e->repaint();
    }
    void setEnabled(Control c, bool on) override
    {
        if (QWidget *widget = control(c))
            widget->setEnabled(on);
    }
    dunmere::CallerLog &log() override { return w_.log; }

    void arm(Timer t, int intervalMs) override
    {
        if (ui::VbTimer *timer = this->timer(t)) {
            // The timer is off while its interval changes, so arming one that is already running
            // starts a new wait of intervalMs instead of keeping the old one.
            timer->setEnabled(false);
            timer->setInterval(intervalMs);
            timer->setEnabled(true);
        }
    }
    void stop(Timer t) override
    {
        if (ui::VbTimer *timer = this->timer(t))
            timer->setEnabled(false);
    }
    bool enabled(Timer t) const override
    {
        const ui::VbTimer *timer = this->timer(t);
        return timer && timer->Enabled();
    }

    QString portText() const override { return w_.AutoCOM ? w_.AutoCOM->currentText() : QString(); }
    QString speedText() const override
    {
        return w_.AutoSpeed ? w_.AutoSpeed->currentText() : QString();
    }
    QString modemInit() const override
    {
        return w_.ModemInInit ? w_.ModemInInit->text() : QString();
    }
    QString retryMinText() const override
    {
        return w_.RetryMin ? w_.RetryMin->currentText() : QString();
    }
    bool useSerial() const override { return w_.UseSerial && w_.UseSerial->isChecked(); }
    // isHidden reads the frame's own flag. isVisible would also be false while the window itself
    // is not shown, even with the editor open.
    bool configurationShown() const override { return w_.Frame3 && !w_.Frame3->isHidden(); }
    serial::CommPort &port() override { return w_.VXInstrument ? *w_.VXInstrument : closed_; }

    void pump() override
    {
        // The events run first and may destroy the port, so VXInstrument is looked up only
        // afterwards and polled only when it is there and open.
        ui::DoEvents();
        if (w_.VXInstrument && w_.VXInstrument->portOpen())
            w_.VXInstrument->pollNow();
    }

private:
    QLineEdit *box(Box b) const
    {
        switch (b) {
        case Box::Action:
            return w_.txtAction;
        case Box::Next:
            return w_.txtNext;
        case Box::Clock:
            return w_.GraphTimeSet;
        }
        return nullptr;
    }
    QWidget *control(Control c) const
    {
        switch (c) {
        case Control::Config:
            return w_.cmdConfig;
        case Control::KillLog:
            return w_.cmdKillLog;
        case Control::ViewLog:
            return w_.cmdViewLog;
        case Control::Status:
            return w_.cmdStatus;
        case Control::TestModem:
            return w_.cmdTestModem;
        case Control::AutoCOM:
            return w_.AutoCOM;
        case Control::AutoSpeed:
            return w_.AutoSpeed;
        case Control::RetryMin:
            return w_.RetryMin;
        case Control::ModemInInit:
            return w_.ModemInInit;
        }
        return nullptr;
    }
    // Timer2 has no case here, so the call steps cannot arm or stop it through this view.
    ui::VbTimer *timer(Timer t) const
    {
        switch (t) {
        case Timer::Watchdog:
            return w_.Timer1;
        case Timer::Call:
            return w_.TimerCall;
        case Timer::Carrier:
            return w_.TimerCarrier;
        }
        return nullptr;
    }

    DNMain &w_;
    serial::CommPort closed_;
};

} // namespace

// Members are set up in the order the class declares them, and this list depends on it: the cycle
// needs the view, and the four references point into the cycle. cycle_ must therefore stay the
// same object for the window's life, or the references would dangle. On destruction the cycle goes
// before the view it uses.
DNMain::DNMain()
    : Form(QStringLiteral("DNMain")), view_(std::make_unique<WindowView>(*this)),
      cycle_(std::make_unique<dunmere::CallCycle>(*view_)),
      Last_Reread_Time(cycle_->Last_Reread_Time), Modem_Found(cycle_->state().Modem_Found),
      Outbound_Active(cycle_->state().Outbound_Active),
      Inbound_Active(cycle_->state().Inbound_Active)
{}
// Defined here because the unique_ptr members need the full types of CallCycle and CallerView to
// delete them, and the header only declares those names.
DNMain::~DNMain() = default;

void DNMain::setCallerSteps(CallerSteps s)
{
    // Only a set with all five steps empty gives the window's own system back. With just OffOn
    // given, for example, the other four are installed empty and do not fall back to the cycle.
    const bool empty =
        !s.Test_Modem && !s.OffOn && !s.Reset_Modem && !s.BuildCallArray && !s.endCalls;
    installedSteps() = empty ? std::nullopt : std::optional<CallerSteps>(std::move(s));
}

CallerSteps DNMain::activeSteps()
{
    if (installedSteps())
        return *installedSteps();
    // The steps hold a reference to this window's cycle, so a copy of them must not be called once
    // the window is destroyed.
    dunmere::CallCycle &c = *cycle_;
    return {[&c] { return c.caller.Test_Modem(); }, [&c](bool on) { c.OffOn(on); },
            [&c] { c.caller.Reset_Modem(); }, [&c] { c.BuildCallArray(); }, [&c] { c.endCalls(); }};
}

// The timers and the port's events run the automated system. A call keeps the window
// busy: closing it meanwhile hangs up, and the controls go once the call has returned.
void DNMain::connectCallEvents()
{
    // Wraps a handler so that a BusyScope covers its whole run. The steps are asked for only when
    // the scope's callback runs, so steps installed meanwhile count, and a missing endCalls is
    // skipped.
    const auto busy = [this](std::function<void()> handler) {
        return [this, handler = std::move(handler)] {
            ui::Form::BusyScope scope(*this, [this] {
                if (const auto end = activeSteps().endCalls)
                    end();
            });
            handler();
        };
    };
    // Timer1, Timer2 and TimerCarrier run without a BusyScope. Their ticks can arrive in the
    // middle of a call, since pump lets events through.
    Timer1->Timer = [this] { cycle_->Timer1_Timer(); };
    TimerCall->Timer = busy([this] { cycle_->TimerCall_Timer(); });
    Timer2->Timer = [this] { cycle_->Timer2_Timer(); };
    TimerCarrier->Timer = [this] { cycle_->TimerCarrier_Timer(); };
    // The event's code is read when it comes; it is handled from the event loop.
    connect(VXInstrument, &serial::CommPort::OnComm, this, [this, busy] {
        // The code travels by value, so a later event cannot change it before the handler runs.
        // With the window as context, Qt drops a queued call whose window has been destroyed.
        const int code = VXInstrument->commEvent();
        QMetaObject::invokeMethod(this, busy([this, code] { cycle_->VXInstrument_OnComm(code); }),
                                  Qt::QueuedConnection);
    });
}
