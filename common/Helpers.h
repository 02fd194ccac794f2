#pragma once
// Small shared helpers of the event data: number bases, month names.

#include <QString>

namespace common {

// Value of a hexadecimal text (either case), read from its last character to
// its first with place values 1, 16, 256 ...; a character that is not a
// hexadecimal digit adds nothing but takes its place. Empty text gives 0.
// The text is upper-cased in the caller's variable and the value is also
// left in Conversion_Result.
double Hex_To_Dec(QString& text);
double Hex_To_Dec(const QString& text);

// Abbreviated month name in the user's language ("Dec" for 12); empty for
// a number outside 1 to 12.
QString Month_Name(int month);

// 1 to 12 for the first month whose abbreviated name (as Month_Name gives
// it) or else whose English upper-case abbreviation ("JAN" .. "DEC") equals
// the text exactly; 0 when none does.
int Month_Number(const QString& name);

// Two upper-case hexadecimal digits per byte.
QString hexText(const char* data, qsizetype size);

} // namespace common
