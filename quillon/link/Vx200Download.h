#pragma once
// The VX200 event download on the line: the command that asks for one event
// and the wake-up typed before each command.

#include <QString>

namespace vx200 {

// "OUTD " and the event's name exactly as the listing gives it, trailing
// blanks too.
inline QString downloadCommand(const QString& eventName)
{
    return QStringLiteral("OUTD ") + eventName;
}

// Before each download command the wake-up pass runs twice: CR, a pause, LF,
// a pause.
struct WakeStep {
    char byte;
    double pauseSeconds;
};
inline constexpr int WakePasses = 2;
inline constexpr WakeStep WakePass[] = {{'\r', 0.25}, {'\n', 0.25}};

} // namespace vx200
