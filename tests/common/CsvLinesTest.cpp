// The suite's CSV line writer: quoting, bare numbers and line ends.
#include "common/CsvLines.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

using common::CsvLines;
using common::plainNumber;

// Pins the exact bytes that CsvLines and plainNumber produce. Numbers are checked first against a
// fixed table, then in bulk against printf, with decimalOf reducing both spellings to one
// comparable form. The remaining tests chain fields onto a CsvLines, close each row with end() and
// compare bytes().
TEST(CsvLines, NumbersArePlainWithFifteenSignificantDigits)
{
    const struct {
        double value;
        const char *text;
    } cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {12.5, "12.5"},
        {-5.12, "-5.12"},
        {0.5, "0.5"},
        {1.0 / 1024, "0.0009765625"},
        {0.1 + 0.2, "0.3"}, // 15 digits hide the binary rest
        {2.9999999999999996, "3"},
        {1e-7, "0.0000001"}, // never an exponent
        {-2.5e-10, "-0.00000000025"},
        {1e20, "100000000000000000000"},
        {123456789012345678.0, "123456789012346000"},
        {65535, "65535"},
        {-0.000244140625, "-0.000244140625"},
        {999999999999999.0, "999999999999999"},
        {1e15, "1000000000000000"},
        {1234567890123456.0, "1234567890123460"},
        {999999999999999.9, "1000000000000000"}, // rounds up into the next decade
        {0.30000000000000004, "0.3"},
        {0.99999999999999994, "1"},
        {123456789012345.5, "123456789012346"}, // an exact tie
        {1e-13, "0.0000000000001"},
        {std::nan(""), ""},
        {std::numeric_limits<double>::infinity(), ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(plainNumber(c.value), QByteArray(c.text)) << c.text;
}

namespace {

// A decimal text ("-0.00123", "120", "1.2300e+02") as its sign, its
// significant digits without leading or trailing zeros, and the power of
// ten of the first of them.
struct Decimal {
    bool negative = false;
    std::string digits;
    // For "-0.00123" the digits are "123" and the exponent is -3; for "120" they are "12" and 2.
    int exponent = 0;
    bool operator==(const Decimal &) const = default;
};

// Counts digits to find where the point and the first non-zero digit stand, then adds any written
// exponent. In "-0.00123" the point follows 1 digit and the first significant digit has index 3,
// so the exponent is 1 - 1 - 3 = -3. "1.2300e+02" gives 1 - 1 - 0 + 2 = 2. The text must not be
// empty.
Decimal decimalOf(const std::string &text)
{
    Decimal d;
    std::size_t i = 0;
    d.negative = text[0] == '-';
    i += d.negative ? 1 : 0;
    int point = -1, digitsSeen = 0, firstSignificant = -1;
    for (; i < text.size() && text[i] != 'e'; ++i) {
        if (text[i] == '.') {
            point = digitsSeen;
            continue;
        }
        if (text[i] != '0' && firstSignificant < 0)
            firstSignificant = digitsSeen;
        if (firstSignificant >= 0)
            d.digits += text[i];
        ++digitsSeen;
    }
    // Zero has no significant digit. Returning the default also drops the sign, so printf's
    // negative zero equals a plain "0", and the loop below can rely on digits not being empty.
    if (firstSignificant < 0)
        return {};
    while (d.digits.back() == '0')
        d.digits.pop_back();
    const int written = i < text.size() ? std::atoi(text.c_str() + i + 1) : 0;
    d.exponent = (point < 0 ? digitsSeen : point) - 1 - firstSignificant + written;
    return d;
}

} // namespace

// The number text is built by integer arithmetic where it can be; printf's
// own rounding to 15 digits ("%.14e") must agree everywhere: random bit
// patterns, whole and half values, near ties and near powers of ten.
TEST(CsvLines, NumbersAgreeWithPrintfRoundingToFifteenDigits)
{
    std::vector<double> values;
    std::mt19937_64 random(73);
    // Random bits also produce NaN and infinity, which the comparison loop skips.
    for (int i = 0; i < 100000; ++i)
        values.push_back(std::bit_cast<double>(random()));
    std::uniform_real_distribution<double> unit(-1, 1);
    for (int i = 0; i < 100000; ++i) {
        const double u = unit(random);
        for (double v :
             {u, u * 1e-3, u * 1e14, std::round(u * 2048) / 2048 * 0.1, std::round(u * 1e15) / 2})
            values.push_back(v);
    }
    std::uniform_int_distribution<long long> fifteen(100000000000000, 999999999999999);
    std::uniform_int_distribution<int> decade(-20, 20);
    for (int i = 0; i < 20000; ++i) { // a 15-digit decimal and a half: the doubles about it
        // Fifteen digits followed by a 5 lie exactly halfway between two 15-digit results, such as
        // 123456789012345 and "5e-1" for 123456789012345.5. The nearest double may fall on either
        // side of the tie, and so do its neighbours.
        const std::string tie =
            std::to_string(fifteen(random)) + "5e" + std::to_string(decade(random));
        const double v = std::strtod(tie.c_str(), nullptr);
        for (double near : {v, std::nextafter(v, 0.0), std::nextafter(v, 2 * v)})
            values.push_back(near);
    }
    // Runs from subnormal values up to the top of the double range; at 308 the product with
    // 9.99999999999999 overflows to infinity and is skipped.
    for (int e = -320; e <= 308; ++e) {
        const double p = std::pow(10.0, e);
        for (double v :
             {p, std::nextafter(p, 0.0), std::nextafter(p, 2 * p), p * 9.99999999999999, p * 0.5})
            values.push_back(v);
    }
    int mismatches = 0;
    for (const double v : values) {
        if (!std::isfinite(v))
            continue;
        char text[64];
        std::snprintf(text, sizeof text, "%.14e", v);
        const QByteArray plain = plainNumber(v);
        // The search for 'e' is needed because decimalOf accepts exponents and would let one pass.
        if (plain.contains('e') || decimalOf(plain.toStdString()) != decimalOf(text)) {
            EXPECT_LT(++mismatches, 10) << text << " written " << plain.constData();
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(CsvLines, LineOfTextsNumbersAndEmptyPositions)
{
    CsvLines out;
    // empty() leaves nothing between the commas, whereas text("") writes a pair of quotes.
    out.text(QStringLiteral("File")).number(12).empty().empty().text("").number(-0.0025).end();
    out.textLine(QStringLiteral(" "));
    out.empty().number(1).end();
    EXPECT_EQ(out.bytes(), QByteArray("\"File\",12,,,\"\",-0.0025\r\n\" \"\r\n,1\r\n"));
}

TEST(CsvLines, DateValuesBetweenHashSigns)
{
    CsvLines out;
    // An invalid date becomes an empty position without hash signs, so the columns after it keep
    // their places.
    out.date(QDate(2021, 3, 10)).date(QDate(1999, 12, 31)).date(QDate()).number(1).end();
    EXPECT_EQ(out.bytes(), QByteArray("#2021-03-10#,#1999-12-31#,,1\r\n"));
}

TEST(CsvLines, TextsCannotAddFieldsOrRows)
{
    CsvLines out;
    // CR and LF each become one space, hence two spaces after "co", and inner quotes are doubled.
    out.text(QStringLiteral("Say \"hi\", co\r\nLine 2\nEnd\r")).end();
    EXPECT_EQ(out.bytes(), QByteArray("\"Say \"\"hi\"\", co  Line 2 End \"\r\n"));
}

TEST(CsvLines, TextsAreLatin1Bytes)
{
    CsvLines out;
    // The accented letter fits in one Latin-1 byte; the euro sign has none and becomes a question
    // mark.
    out.text(QStringLiteral("R\u00e9sultante \u20ac")).end();
    EXPECT_EQ(out.bytes(), QByteArray("\"R\xe9sultante ?\"\r\n"));
}
