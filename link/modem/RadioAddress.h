#pragma once
// A radio network's entries as pure rules: which escape texts and call
// addresses may go to the radio modem, and whether the address the modem
// reports is the one asked for.

#include <QString>

namespace vxlink {

// The escape text's length: its characters go to the modem one byte each.
inline constexpr int RadioEscapeLength = 3;

// Exactly three printable ASCII characters.
bool isValidRadioEscape(const QString &escape);

// Not empty, printable ASCII, with no blank and no ";" (it follows "ATDT").
bool isValidCallAddress(const QString &address);

// The address in the modem's answer to "ATDT" CR LF: its first line that is
// not empty, blanks trimmed. Empty when the answer holds no such line.
QString reportedCallAddress(const QString &answer);

// Whether the answer already holds its reported line, ended by CR or LF: a
// wait for the address can end there instead of after any four characters,
// which may cut a longer address short.
bool holdsReportedLine(const QString &answer);

// Whether the modem's answer reports exactly `address`, letter case ignored:
// "12" is not confirmed by "0123", and an empty address never is.
bool confirmsCallAddress(const QString &answer, const QString &address);

} // namespace vxlink
