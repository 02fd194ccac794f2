#include "common/CsvLines.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace common {

namespace {

constexpr int SignificantDigits = 15;
// Pieces of a number are moved in fixed blocks of this many bytes (inline
// moves, no call), past the end of what they hold; what lies beyond is
// overwritten next or never read.
constexpr int Block = 32;
// The longest plain form (a sign, "0.", 323 zeros and 15 digits below
// 1e-307, or 309 digits up to the largest double) and a block past it.
constexpr int PlainNumberRoom = 352 + Block;

// A value rounded to 15 significant digits, trailing zeros dropped.
struct Digits {
    char digits[2 * Block] = {};
    int count = 0;
    int exponent = 0; // the first digit's power of ten
    bool negative = false;
};

void dropTrailingZeros(Digits &d)
{
    while (d.count > 0 && d.digits[d.count - 1] == '0')
        --d.count;
}

// The digits of to_chars' scientific text ("-d.ddde-05").
void readScientific(const char *text, const char *end, Digits &d)
{
    const char *p = text;
    d.negative = *p == '-';
    p += d.negative ? 1 : 0;
    for (; *p != 'e'; ++p)
        if (*p != '.')
            d.digits[d.count++] = *p;
    ++p;
    const bool negativeExponent = *p == '-';
    p += *p == '-' || *p == '+' ? 1 : 0;
    for (; p < end; ++p)
        d.exponent = d.exponent * 10 + (*p - '0');
    d.exponent = negativeExponent ? -d.exponent : d.exponent;
    dropTrailingZeros(d);
}

// The powers of five 5^0 .. 5^27 (5^27 < 2^63).
constexpr std::array<std::uint64_t, 28> PowersOfFive = [] {
    std::array<std::uint64_t, 28> p{};
    p[0] = 1;
    for (std::size_t i = 1; i < p.size(); ++i)
        p[i] = p[i - 1] * 5;
    return p;
}();

// mantissa x 2^binaryExponent x 10^scale rounded to the nearest integer, in
// exact integer arithmetic (mantissa x 5^scale, shifted by binaryExponent +
// scale). False for a scale out of the table's reach and for an exact tie,
// left to to_chars, whose rule for ties is the rule.
bool roundedScaled(std::uint64_t mantissa, int binaryExponent, int scale, std::uint64_t &rounded)
{
    if (scale < 0 || scale >= int(PowersOfFive.size()))
        return false;
    const unsigned __int128 product =
        static_cast<unsigned __int128>(mantissa) * PowersOfFive[std::size_t(scale)];
    const int shift = binaryExponent + scale;
    if (shift >= 0) { // a whole number a few bits longer than the mantissa
        if (shift >= 8)
            return false;
        rounded = std::uint64_t(product << shift);
        return true;
    }
    if (shift <= -127)
        return false;
    const unsigned __int128 one = 1, rest = product & ((one << -shift) - 1),
                            half = one << (-shift - 1);
    if (rest == half)
        return false;
    rounded = std::uint64_t(product >> -shift) + (rest > half ? 1 : 0);
    return true;
}

// The `count` decimal digits of v (leading zeros written) at `at`, two at a time.
void digitsAt(char *at, std::uint32_t v, int count)
{
    static constexpr char Pairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    for (; count >= 2; count -= 2, v /= 100)
        std::memcpy(at + count - 2, Pairs + 2 * (v % 100), 2);
    if (count == 1)
        *at = char('0' + v);
}

// The 15 digits of a number below 10^15 at `at`, in two halves of 7 and 8
// digits that do not wait for each other.
void fifteenDigitsAt(char *at, std::uint64_t n)
{
    constexpr std::uint64_t EightDigits = 100'000'000;
    digitsAt(at, std::uint32_t(n / EightDigits), SignificantDigits - 8);
    digitsAt(at + SignificantDigits - 8, std::uint32_t(n % EightDigits), 8);
}

// The 15 digits by exact integer arithmetic, for a normal value between
// 1e-13 and 1e15 that lies off a tie. The decimal exponent is first taken
// from the binary one (it can be one short), then raised while the rounding
// gives 16 digits.
bool fifteenDigitsExactly(double value, Digits &d)
{
    constexpr std::uint64_t SixteenDigits = 1'000'000'000'000'000;
    constexpr int MantissaBits = 52, ExponentBias = 1023, ExponentMask = 0x7ff;
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const int biased = int(bits >> MantissaBits) & ExponentMask;
    if (biased == 0 || biased == ExponentMask) // zero, subnormal, not finite
        return false;
    const std::uint64_t implicitOne = std::uint64_t(1) << MantissaBits;
    const std::uint64_t mantissa = (bits & (implicitOne - 1)) | implicitOne;
    const int binary = biased - ExponentBias; // |value| = 1.m x 2^binary
    // floor(binary x log10 2) for |binary| < 1650, without a floating call
    constexpr int Log10Of2Times2To18 = 78913;
    int exponent = (binary * Log10Of2Times2To18) >> 18;
    std::uint64_t rounded = 0;
    for (;; ++exponent) {
        if (!roundedScaled(mantissa, binary - MantissaBits, SignificantDigits - 1 - exponent,
                           rounded))
            return false;
        if (rounded < SixteenDigits)
            break;
    }
    fifteenDigitsAt(d.digits, rounded);
    d.count = SignificantDigits;
    d.exponent = exponent;
    d.negative = value < 0;
    dropTrailingZeros(d);
    return true;
}

// The value rounded to 15 significant digits, as printf's "%.14e" rounds.
void fifteenDigitsOf(double value, Digits &d)
{
    if (fifteenDigitsExactly(value, d))
        return;
    char text[40];
    const char *end = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific,
                                    SignificantDigits - 1)
                          .ptr;
    readScientific(text, end, d);
}

char *zeros(char *at, int count)
{
    std::memset(at, '0', count <= Block ? Block : std::size_t(count));
    return at + count;
}

// count (at most a block of) digits from `from`, which has a block to read.
char *digitsFrom(char *at, const char *from, int count)
{
    std::memcpy(at, from, Block);
    return at + count;
}

// The digits placed around the point.
char *placed(char *at, const Digits &d)
{
    if (d.count == 0) {
        *at++ = '0'; // zero, and never "-0"
        return at;
    }
    if (d.negative)
        *at++ = '-';
    if (d.exponent < 0) {
        *at++ = '0';
        *at++ = '.';
        return digitsFrom(zeros(at, -d.exponent - 1), d.digits, d.count);
    }
    const int whole = d.exponent + 1; // digits before the point
    if (d.count <= whole)
        return zeros(digitsFrom(at, d.digits, d.count), whole - d.count);
    at = digitsFrom(at, d.digits, whole);
    *at++ = '.';
    return digitsFrom(at, d.digits + whole, d.count - whole);
}

// The plain form of a finite value written at `at` (PlainNumberRoom bytes
// free); the end of it. A whole number of at most 15 digits (zero, and a
// sample's count, among them) is written as an integer.
char *writePlainNumber(char *at, double value)
{
    if (constexpr double SixteenDigits = 1e15; std::abs(value) < SixteenDigits)
        if (const auto whole = static_cast<long long>(value); double(whole) == value)
            return std::to_chars(at, at + PlainNumberRoom, whole).ptr;
    Digits d;
    fifteenDigitsOf(value, d);
    return placed(at, d);
}

} // namespace

QByteArray plainNumber(double value)
{
    if (!std::isfinite(value))
        return {};
    char text[PlainNumberRoom];
    return QByteArray(text, writePlainNumber(text, value) - text);
}

QString plainNumberText(double value)
{
    return QString::fromLatin1(plainNumber(value));
}

QByteArray latin1Bytes(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar c : text)
        bytes += latin1Byte(c);
    return bytes;
}

char *CsvLines::room(qsizetype size)
{
    if (bytes_.size() < used_ + size)
        bytes_.resize(std::max(used_ + size, 2 * bytes_.size()));
    return bytes_.data() + used_;
}

char *CsvLines::separated(char *at)
{
    if (lineStarted_)
        *at++ = ',';
    lineStarted_ = true;
    return at;
}

CsvLines &CsvLines::text(const QString &value)
{
    char *at = separated(room(1 + 2 + 2 * value.size()));
    *at++ = '"';
    for (const QChar c : value) {
        const char16_t u = c.unicode();
        if (u == '"') {
            *at++ = '"';
            *at++ = '"';
        } else {
            *at++ = u == '\r' || u == '\n' ? ' ' : latin1Byte(c);
        }
    }
    *at++ = '"';
    wrote(at);
    return *this;
}

CsvLines &CsvLines::text(const char *latin1)
{
    return text(QString::fromLatin1(latin1));
}

CsvLines &CsvLines::number(double value)
{
    char *at = separated(room(1 + PlainNumberRoom));
    wrote(std::isfinite(value) ? writePlainNumber(at, value) : at);
    return *this;
}

CsvLines &CsvLines::date(const QDate &value)
{
    const QByteArray text =
        value.isValid() ? '#' + value.toString(QStringLiteral("yyyy-MM-dd")).toLatin1() + '#'
                        : QByteArray();
    char *at = separated(room(1 + text.size()));
    std::memcpy(at, text.constData(), std::size_t(text.size()));
    wrote(at + text.size());
    return *this;
}

CsvLines &CsvLines::empty()
{
    wrote(separated(room(1)));
    return *this;
}

CsvLines &CsvLines::end()
{
    char *at = room(2);
    *at++ = '\r';
    *at++ = '\n';
    wrote(at);
    lineStarted_ = false;
    return *this;
}

const QByteArray &CsvLines::bytes() const
{
    bytes_.truncate(used_);
    return bytes_;
}

} // namespace common
