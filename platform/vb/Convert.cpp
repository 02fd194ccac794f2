/*
 * Turns text into numbers and numbers into text through a few shared helpers. Text goes through
 * scan, which reads a leading number and reports whether it used everything; Val takes that value
 * as it is, while the strict conversions first ask IsNumeric by way of numberOf. Conversions to 16
 * or 32 bits then pass through toRange, which rounds half to even before it checks the range. The
 * throwing forms and the try forms share these helpers and differ in how they report failure.
 */
#include "platform/vb/Convert.h"

#include "platform/vb/NumberText.h"

#include <cfenv>
#include <cmath>
#include <limits>

namespace vb {
namespace {

bool isBlank(QChar c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Value of "&H.." / "&O.." digits: up to 4 hex (6 octal) digits a 16-bit value, else 32-bit.
double radixValue(const QString &digits, int radix)
{
    if (digits.isEmpty())
        return 0;
    bool ok = false;
    // Only the low digits count: 8 hex digits are 32 bits, and 11 octal digits are 33, of which
    // the cast to quint32 below drops the top one.
    const quint64 raw = digits.right(radix == 16 ? 8 : 11).toULongLong(&ok, radix);
    if (!ok)
        return 0;
    // Hex goes by the digits written, octal by the value: "&HFFFF" is -1, but "&H0FFFF" has five
    // digits and is 65535.
    const bool small = radix == 16 ? digits.size() <= 4 : raw <= 0177777;
    if (small)
        return double(qint16(quint16(raw)));
    return double(qint32(quint32(raw)));
}

// Reads a number at the start of text the way Val does; consumed tells whether all
// non-blank characters were part of it.
double scan(const QString &text, bool *whole, bool *anyDigit)
{
    // Blanks go before anything is parsed, so "12 34" reads as 1234; the positions below count in
    // this stripped text.
    QString s;
    for (QChar c : text)
        if (!isBlank(c))
            s += c;
    qsizetype i = 0;
    bool digits = false;
    double result = 0;
    if (s.startsWith('&') && s.size() > 1 && (s[1].toUpper() == 'H' || s[1].toUpper() == 'O')) {
        const int radix = s[1].toUpper() == 'H' ? 16 : 8;
        i = 2;
        QString d;
        while (i < s.size()) {
            const QChar c = s[i];
            const bool ok = radix == 16 ? c.isDigit() || (c.toUpper() >= 'A' && c.toUpper() <= 'F')
                                        : c >= '0' && c <= '7';
            if (!ok)
                break;
            d += c;
            ++i;
        }
        digits = !d.isEmpty();
        result = radixValue(d, radix);
    } else {
        QString num;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            num += s[i++];
        while (i < s.size() && s[i].isDigit() && s[i].unicode() < 128) {
            num += s[i++];
            digits = true;
        }
        if (i < s.size() && s[i] == '.') {
            num += s[i++];
            while (i < s.size() && s[i].isDigit() && s[i].unicode() < 128) {
                num += s[i++];
                digits = true;
            }
        }
        if (digits && i < s.size() && (s[i].toUpper() == 'E' || s[i].toUpper() == 'D')) {
            qsizetype j = i + 1;
            QString exp = QStringLiteral("e");
            if (j < s.size() && (s[j] == '+' || s[j] == '-'))
                exp += s[j++];
            const qsizetype startDigits = j;
            while (j < s.size() && s[j].isDigit() && s[j].unicode() < 128)
                exp += s[j++];
            if (j > startDigits) {
                num += exp;
                i = j;
            }
        }
        result = digits ? num.toDouble() : 0;
    }
    if (whole)
        *whole = i == s.size();
    if (anyDigit)
        *anyDigit = digits;
    return result;
}

double nearestEven(double v)
{
    // nearbyint follows the current rounding mode, so the mode is set for this call and then put
    // back. 2.5 gives 2 and 3.5 gives 4.
    const int mode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(v);
    std::fesetround(mode);
    return r;
}

std::optional<double> numberOf(const QString &text)
{
    if (!IsNumeric(text))
        return std::nullopt;
    QString t = text;
    // scan stops at a comma, so the separators IsNumeric has accepted must go first.
    t.remove(',');
    return scan(t, nullptr, nullptr);
}

template <typename T> std::optional<T> toRange(double v)
{
    if (!std::isfinite(v))
        return std::nullopt;
    // Rounding before the range check decides the edges: for 16 bits, 32767.4 passes as 32767,
    // 32767.5 becomes 32768 and is refused, and -32768.5 passes as -32768.
    const double r = nearestEven(v);
    if (r < double(std::numeric_limits<T>::min()) || r > double(std::numeric_limits<T>::max()))
        return std::nullopt;
    return T(r);
}

} // namespace

double Val(const QString &text)
{
    // Nothing is checked or removed first, so a comma ends the number: "1,234" gives 1 here and
    // 1234 from CDbl.
    return scan(text, nullptr, nullptr);
}

bool IsNumeric(const QString &text)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    // Thousands separators between digits are allowed, as in "1,234.5".
    for (qsizetype i = 0; i < t.size(); ++i)
        if (t[i] == ',' &&
            (i == 0 || !t[i - 1].isDigit() || i + 1 >= t.size() || !t[i + 1].isDigit()))
            return false;
    t.remove(',');
    // scan would skip a blank inside the number, so "1 2" has to be refused here.
    for (QChar c : t)
        if (isBlank(c))
            return false;
    bool whole = false;
    bool digits = false;
    scan(t, &whole, &digits);
    return whole && digits;
}

double Round(double value, int digits)
{
    if (digits < 0)
        throw Error(InvalidProcedureCall, "Round: negative number of digits");
    if (!std::isfinite(value))
        return value;
    if (digits == 0)
        return nearestEven(value);
    const double scale = std::pow(10.0, digits);
    const double scaled = value * scale;
    // When scaling overflows, the value is returned unrounded instead of as an infinity.
    if (!std::isfinite(scaled))
        return value;
    return nearestEven(scaled) / scale;
}

int CInt(double value)
{
    const auto r = toRange<qint16>(value);
    if (!r)
        throw Error(Overflow, "Overflow");
    return *r;
}

std::int32_t CLng(double value)
{
    const auto r = toRange<std::int32_t>(value);
    if (!r)
        throw Error(Overflow, "Overflow");
    return *r;
}

int CInt(const QString &text)
{
    // Text that is no number throws TypeMismatch from CDbl; a number outside 16 bits throws
    // Overflow from the other CInt.
    return CInt(CDbl(text));
}

std::int32_t CLng(const QString &text)
{
    return CLng(CDbl(text));
}

double CDbl(const QString &text)
{
    const auto v = numberOf(text);
    if (!v)
        throw Error(TypeMismatch, "Type mismatch");
    return *v;
}

std::optional<int> tryCInt(const QString &text)
{
    const auto v = numberOf(text);
    if (!v)
        return std::nullopt;
    const auto r = toRange<qint16>(*v);
    return r ? std::optional<int>(*r) : std::nullopt;
}

std::optional<std::int32_t> tryCLng(const QString &text)
{
    const auto v = numberOf(text);
    return v ? toRange<std::int32_t>(*v) : std::nullopt;
}

std::optional<double> tryCDbl(const QString &text)
{
    return numberOf(text);
}

double Fix(double value)
{
    return std::trunc(value);
}

double Int(double value)
{
    return std::floor(value);
}

QString Str(double value)
{
    const QString s = detail::generalNumber(value, false);
    // The space stands where a minus sign would, so 5 gives " 5" and -5 gives "-5".
    return value >= 0 || std::isnan(value) ? ' ' + s : s;
}

QString CStr(double value)
{
    return detail::generalNumber(value, true);
}

QString CStr(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

QString Hex(double value)
{
    if (!std::isfinite(value))
        throw Error(Overflow, "Overflow");
    const double r = nearestEven(value);
    if (r < -2147483648.0 || r > 4294967295.0)
        throw Error(Overflow, "Overflow");
    const qint64 n = qint64(r);
    // Negatives narrow to 32 bits first, so -1 gives "FFFFFFFF" and not sixteen digits.
    const quint64 bits = n < 0 ? quint64(quint32(qint32(n))) : quint64(n);
    return QString::number(bits, 16).toUpper();
}

} // namespace vb
