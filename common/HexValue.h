#pragma once
// The value of a hexadecimal text, as the instruments' replies and the event
// files write their numbers.

#include <QString>

namespace common {

// Value of a hexadecimal text (either case), read from its last character to
// its first with place values 1, 16, 256 ...; a character that is not a
// hexadecimal digit adds nothing but takes its place. Empty text gives 0.
// The text is upper-cased in the caller's variable and the value is also
// left in Conversion_Result.
double Hex_To_Dec(QString &text);
double Hex_To_Dec(const QString &text);

} // namespace common
