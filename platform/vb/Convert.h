#pragma once
// Number conversions with the classic semantics.

#include "platform/vb/Error.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace vb {

// Leading number of a text: spaces and tabs anywhere are skipped, sign, digits, one
// point, exponent; "&H1F" hex and "&O17" octal (up to 4 hex digits a 16-bit value,
// so "&HFFFF" is -1). "1234 ft" is 1234, "abc" is 0.
double Val(const QString &text);

// True when the whole text (spaces around it allowed) is a number Val would read.
bool IsNumeric(const QString &text);

// Rounds half to even ("banker's"), to digits decimal places.
double Round(double value, int digits = 0);

// Half-to-even rounding into 16 / 32 bits; throws vb::Error(Overflow) out of range.
int CInt(double value);
std::int32_t CLng(double value);
// From text: throws vb::Error(TypeMismatch) when it is not a number.
int CInt(const QString &text);
std::int32_t CLng(const QString &text);
double CDbl(const QString &text);
// Checked forms: nullopt for a non-number or out of range.
std::optional<int> tryCInt(const QString &text);
std::optional<std::int32_t> tryCLng(const QString &text);
std::optional<double> tryCDbl(const QString &text);

// Fix truncates toward zero, Int rounds down.
// CSng: the value held as a single-precision number.
inline double CSng(double value)
{
    return static_cast<float>(value);
}

double Fix(double value);
double Int(double value);

// Text of a number: Str gives a leading space to non-negatives and drops a leading
// zero (" .5"); CStr has no space and keeps it ("0.5"). Up to 15 significant digits.
QString Str(double value);
QString CStr(double value);
QString CStr(bool value); // "True" / "False"

// Upper-case hex of the rounded value; negatives as 32-bit two's complement.
QString Hex(double value);

} // namespace vb
