/*
 * Turns a double into decimal text from its 15 significant digits, not from its exact binary
 * value. Both public functions get a digit string and a decimal exponent from digitsOf and then
 * work on characters alone: toDecimal cuts and rounds them to a number of places, generalNumber
 * lays them out in fixed or exponent form. digitsOf drops the sign; generalNumber puts it back,
 * while a Decimal carries none, so a caller that needs the sign must look at the value itself.
 */
#include "platform/vb/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace vb::detail {
namespace {

constexpr int SignificantDigits = 15;

// The 15 significant digits of |value| and its decimal exponent (value = 0.d1d2.. * 10^(exp+1)).
// std::to_chars follows no locale, so the digits are the same under every user's settings.
void digitsOf(double value, QString &digits, int &exponent)
{
    char buf[64];
    // The precision counts the digits after the point, so 14 of them and the one before it make
    // 15.
    const auto written =
        std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific,
                      SignificantDigits - 1); // d.dddddddddddddde[+-]xx
    const char *e = std::find(buf, written.ptr, 'e');
    digits = QString::fromLatin1(buf, 1) + QString::fromLatin1(buf + 2, int(e - buf - 2));
    // from_chars reads a minus but refuses a plus, so a plus is stepped over.
    const char *exponentText = e + 1 + (e[1] == '+');
    std::from_chars(exponentText, written.ptr, exponent);
}

} // namespace

// Two empty strings count as zero too, which is what toDecimal(0, 0) gives.
bool Decimal::zero() const
{
    for (QChar c : intDigits + fracDigits)
        if (c != '0')
            return false;
    return true;
}

Decimal toDecimal(double value, int places)
{
    Decimal d;
    if (value == 0 || !std::isfinite(value)) {
        d.fracDigits = QString(places, '0');
        return d;
    }
    QString digits;
    int exponent = 0;
    digitsOf(value, digits, exponent);
    // Position (count of digits) up to which digits are kept.
    const int keep = exponent + 1 + places;
    // Here even the first digit lies past the rounding place: 0.0006 at 2 places has exponent -4
    // and keep -1. With keep at 0 the first digit can still round up, so 0.006 goes on and becomes
    // 0.01.
    if (keep < 0) {
        d.fracDigits = QString(places, '0');
        return d;
    }
    QString kept = digits.left(keep);
    int intCount = exponent + 1; // digits before the point in kept (may be <= 0)
    // 2.675 at 2 places keeps "267"; the next digit is 5, so it becomes "268".
    if (keep < digits.size() && digits[keep] >= '5') {
        // Carry the rounding up through the kept digits.
        int i = int(kept.size()) - 1;
        while (i >= 0 && kept[i] == '9') {
            kept[i] = '0';
            --i;
        }
        if (i >= 0) {
            kept[i] = QChar(kept[i].unicode() + 1);
        } else {
            // Nothing but nines was kept, or no digit at all: 9.99 at 1 place turns "99" into
            // "00", then "100", and the point moves one place right to give 10.0.
            kept.prepend('1');
            ++intCount;
        }
    }
    if (kept.size() < keep)
        kept += QString(keep - kept.size(), '0');
    if (intCount > 0) {
        d.intDigits = kept.left(intCount);
        d.fracDigits = kept.mid(intCount);
    } else {
        d.fracDigits = QString(-intCount, '0') + kept;
    }
    d.fracDigits = d.fracDigits.left(places);
    if (d.fracDigits.size() < places)
        d.fracDigits += QString(places - d.fracDigits.size(), '0');
    while (d.intDigits.startsWith('0'))
        d.intDigits.remove(0, 1);
    return d;
}

QString generalNumber(double value, bool keepLeadingZero)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-Infinity") : QStringLiteral("Infinity");
    if (value == 0)
        return QStringLiteral("0");
    QString digits;
    int exponent = 0;
    digitsOf(value, digits, exponent);
    while (digits.size() > 1 && digits.endsWith('0'))
        digits.chop(1);
    QString out = value < 0 ? QStringLiteral("-") : QString();
    if (exponent >= SignificantDigits || exponent < -5) {
        out += digits.left(1);
        if (digits.size() > 1)
            out += '.' + digits.mid(1);
        out += exponent < 0 ? QStringLiteral("E-") : QStringLiteral("E+");
        out += QStringLiteral("%1").arg(std::abs(exponent), 2, 10, QChar('0'));
        return out;
    }
    if (exponent >= 0) {
        QString intPart = digits.left(exponent + 1);
        if (intPart.size() < exponent + 1)
            intPart += QString(exponent + 1 - intPart.size(), '0');
        out += intPart;
        const QString frac = digits.mid(exponent + 1);
        if (!frac.isEmpty())
            out += '.' + frac;
    } else {
        out += keepLeadingZero ? QStringLiteral("0.") : QStringLiteral(".");
        // 0.05 has the digit "5" and exponent -2, so one zero goes before it.
        out += QString(-exponent - 1, '0') + digits;
    }
    return out;
}

} // namespace vb::detail
