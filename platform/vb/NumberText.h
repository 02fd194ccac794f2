#pragma once
// Decimal digits of a double as the classic functions see it: 15 significant digits,
// rounded half away from zero, so 2.675 shows as 2.68 as it reads.

#include <QString>

namespace vb::detail {

struct Decimal {
    QString intDigits;  // no leading zeros; "" for zero
    QString fracDigits; // exactly the requested number of places
    bool zero() const;  // all digits zero
};

// |value| rounded to places decimals (half away from zero on the 15-digit form).
Decimal toDecimal(double value, int places);

// 15 significant digits, trailing zeros dropped, fixed form for exponents -5..14 and
// "1.5E+15" / "1E-06" beyond; keepLeadingZero false gives ".5".
QString generalNumber(double value, bool keepLeadingZero);

} // namespace vb::detail
