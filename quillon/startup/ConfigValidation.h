#pragma once
// Checks of the settings window's values before anything is saved.

#include <QString>

namespace startup {

// The link and timing values as the settings window's lists show them.
struct LinkValues {
    QString comPort;           // text of the port list
    QString comSpeed;          // text of the speed list
    bool autoSelected = false; // the "Auto" link option
    QString TDelay;            // reply time-out, seconds
    QString CDelay;            // silence that ends a reply, seconds (".25" allowed)
    QString RedialNum;         // redials of a modem call
    QString RedialMin;         // minutes between redials
};

enum class ConfigProblem {
    None,
    PortOrSpeed, // port or speed not a number (without Auto), or exactly "0"
    TDelay,
    CDelay,
    RedialNum,
    RedialMin,
};

// The port and speed rule: invalid when (the speed or the port is not a number
// and Auto is not selected), or when either is exactly "0".
bool portAndSpeedValid(const LinkValues &v);

// The first problem, in the order port and speed, time-out, delay, redials,
// redial minutes. The time-out must be a number above 0, the delay a number of
// 0 or more (fractions allowed), the redials a whole number of 0 or more and
// the redial minutes a whole number of 1 or more: the link uses them as timer
// intervals and loop counts.
ConfigProblem validateLinkValues(const LinkValues &v);

} // namespace startup
