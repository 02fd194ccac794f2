#pragma once
// The controls of the caller's window that the call steps write, as one small interface:
// the three status boxes (txtAction, txtNext, GraphTimeSet) with their texts, back colours
// and alignment, the log box, the buttons and settings controls the steps switch on and
// off, the settings the steps read, the three timers as arm / stop / enabled, the serial
// control VXInstrument and the event pump of every wait. DNMain implements it on its
// controls and ui::VbTimers; the logic tests use a recording implementation whose timers
// fire when the virtual clock passes their time inside a pump.

#include "dunmere/CallerLog.h"
#include "platform/draw/ColorNumbers.h"

#include <QString>

#include <cstdint>

namespace serial {
class CommPort;
}

namespace dunmere {

// The back colours the steps give the status boxes: the colour numbers of
// platform/draw/Color.h under the names the steps use.
namespace colour {
inline constexpr std::uint32_t Red = draw::vbRed;
inline constexpr std::uint32_t Green = draw::vbGreen;
inline constexpr std::uint32_t White = draw::vbWhite;
inline constexpr std::uint32_t Cyan = draw::vbCyan;
inline constexpr std::uint32_t Yellow = draw::vbYellow;
inline constexpr std::uint32_t Blue = draw::vbBlue;
inline constexpr std::uint32_t Magenta = draw::vbMagenta;
// The text colour that reads on a box's back colour: white on the dark blue of
// the redial wait, black on the light colours.
inline constexpr std::uint32_t textOn(std::uint32_t back)
{
    return back == Blue ? White : draw::vbBlack;
}
} // namespace colour

// txtAction (the step of the moment, "Idle" between calls), txtNext (the attention
// line), GraphTimeSet (the clock line).
enum class Box { Action, Next, Clock };

enum class Align { Left, Centre };

// The controls the steps switch on and off: the four buttons cmdConfig, cmdKillLog,
// cmdViewLog and cmdStatus, and those the modem test and the reset switch besides.
enum class Control {
    Config,
    KillLog,
    ViewLog,
    Status,
    TestModem,
    AutoCOM,
    AutoSpeed,
    RetryMin,
    ModemInInit
};

// Timer1 (the reply watchdog), TimerCall (the call tick), TimerCarrier (the carrier wait
// after a ring).
enum class Timer { Watchdog, Call, Carrier };

class CallerView {
public:
    virtual ~CallerView() = default;

    virtual QString text(Box box) const = 0;
    virtual void setText(Box box, const QString &text) = 0;
    virtual void setBackColour(Box box, std::uint32_t colour) = 0;
    virtual void setAlignment(Box box, Align align) = 0;
    // Shows a box's new content at once (inside a long step no paint event comes).
    virtual void repaint(Box box) = 0;

    virtual void setEnabled(Control control, bool on) = 0;

    // The log box; logging through it also appends the line to the log file.
    virtual CallerLog &log() = 0;

    // Stops the timer, sets its interval and starts it again.
    virtual void arm(Timer timer, int intervalMs) = 0;
    virtual void stop(Timer timer) = 0;
    virtual bool enabled(Timer timer) const = 0;

    // The settings frame: AutoCOM (the port number as text), AutoSpeed, ModemInInit.
    virtual QString portText() const = 0;
    virtual QString speedText() const = 0;
    virtual QString modemInit() const = 0;
    // RetryMin: the minutes before a redial, as text.
    virtual QString retryMinText() const = 0;
    // UseSerial ("Use graph serial # ?") ticked: the serial the instrument reports picks
    // its record and prefixes its event file names.
    virtual bool useSerial() const = 0;
    // The configuration view (Frame3) is shown: the call tick places no call.
    virtual bool configurationShown() const = 0;

    // VXInstrument.
    virtual serial::CommPort &port() = 0;

    // Lets pending window events run (timer ticks, port events, clicks).
    virtual void pump() = 0;
};

} // namespace dunmere
