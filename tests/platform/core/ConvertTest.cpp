/*
 * Pins down the number conversions in vb: how text is read, how values are rounded and checked for
 * range, and how numbers become text. Val takes the leading number of a text and gives 0 when
 * there is none, while CInt, CLng and CDbl want the whole text to be a number and throw vb::Error
 * otherwise. The try forms answer such input with nullopt.
 */
#include "platform/vb/Convert.h"

#include <gtest/gtest.h>

namespace {

struct ValCase {
    const char *text;
    double expected;
};

// Val skips blanks even between digits and stops at the first character that cannot continue the
// number, so "1,234" is 1 and "3e" is 3. &HFFFF is read as a signed 16-bit value and gives -1,
// while &H10000 no longer fits 16 bits and gives 65536.
const ValCase ValCases[] = {
    {"1234 ft", 1234},
    {"  -12.5abc", -12.5},
    {"1 2 3", 123},
    {"\t42\n", 42},
    {".5", 0.5},
    {"1.2.3", 1.2},
    {"1,234", 1},
    {"1e3", 1000},
    {"2.5E-2x", 0.025},
    {"3e", 3},
    {"+7", 7},
    {"abc", 0},
    {"", 0},
    {"-", 0},
    {"&H1F", 31},
    {"&h1f", 31},
    {"&HFFFF", -1},
    {"&H7FFF", 32767},
    {"&H10000", 65536},
    {"&HFFFFFFFF", -1},
    {"&O17", 15},
    {"&HZZ", 0},
    {"38400,N,8,1", 38400},
};

class CoreVal : public ::testing::TestWithParam<ValCase> {};

TEST_P(CoreVal, ReadsTheLeadingNumber)
{
    EXPECT_DOUBLE_EQ(vb::Val(QString::fromUtf8(GetParam().text)), GetParam().expected)
        << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Texts, CoreVal, ::testing::ValuesIn(ValCases));

TEST(CoreConvert, RoundingIsHalfToEven)
{
    // 0.125 and 0.375 are exact in binary, so they are true ties at two digits: one goes down to
    // 0.12, the other up to 0.38, each time to the even last digit.
    const struct {
        double value;
        int digits;
        double expected;
    } cases[] = {{2.5, 0, 2},      {3.5, 0, 4},         {-2.5, 0, -2},
                 {-3.5, 0, -4},    {2.4999, 0, 2},      {0.125, 2, 0.12},
                 {0.375, 2, 0.38}, {1.23456, 3, 1.235}, {12.0, 2, 12.0}};
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(vb::Round(c.value, c.digits), c.expected) << c.value << " " << c.digits;
    EXPECT_THROW(vb::Round(1.0, -1), vb::Error);
    EXPECT_EQ(vb::CInt(2.5), 2);
    EXPECT_EQ(vb::CInt(3.5), 4);
    EXPECT_EQ(vb::CInt(-0.5), 0);
    EXPECT_EQ(vb::CInt(-1.5), -2);
    EXPECT_EQ(vb::CLng(2147483647.4), 2147483647);
    EXPECT_EQ(vb::CLng(-2.5), -2);
}

TEST(CoreConvert, OutOfRangeAndNonNumbersAreErrors)
{
    // Rounding comes before the range check: 32767.4 becomes 32767 and fits, while the tie 32767.5
    // goes to the even 32768 and overflows.
    EXPECT_EQ(vb::CInt(32767.4), 32767);
    EXPECT_EQ(vb::CInt(-32768.5), -32768); // half to even stays in range
    try {
        vb::CInt(32767.5);
        // FAIL ends the test here; without it a call that does not throw would pass unnoticed.
        FAIL() << "no overflow";
    } catch (const vb::Error &e) {
        EXPECT_EQ(e.number(), vb::Overflow);
    }
    EXPECT_THROW(vb::CLng(2147483648.0), vb::Error);
    try {
        vb::CInt(QString("12 ft"));
        FAIL() << "no type mismatch";
    } catch (const vb::Error &e) {
        EXPECT_EQ(e.number(), vb::TypeMismatch);
    }
    EXPECT_THROW(vb::CDbl(QString("")), vb::Error);
    EXPECT_EQ(vb::CInt(QString(" 12.5 ")), 12);
    // The comma is taken as a group separator here, where Val would stop at it and give 1.
    EXPECT_EQ(vb::CLng(QString("1,234")), 1234);
    EXPECT_EQ(vb::tryCInt("abc"), std::nullopt);
    EXPECT_EQ(vb::tryCInt("40000"), std::nullopt);
    EXPECT_EQ(vb::tryCInt("-7"), -7);
    EXPECT_EQ(vb::tryCLng("&H1F"), 31);
    EXPECT_EQ(vb::tryCDbl("1e3"), 1000.0);
    EXPECT_EQ(vb::tryCDbl("1e"), std::nullopt);
}

TEST(CoreConvert, IsNumericAcceptsWholeNumbersOnly)
{
    for (const char *yes : {"12", " 12 ", "-1.5", "+.5", "1e5", "1,234.5", "&H1F", "0"})
        EXPECT_TRUE(vb::IsNumeric(yes)) << yes;
    // A comma needs digits on both sides, and an exponent or &H needs at least one digit after it.
    for (const char *no :
         {"", " ", "12 ft", "1 2", ".", "-", "abc", "1,", ",1", "1e", "&H", "1..2"})
        EXPECT_FALSE(vb::IsNumeric(no)) << no;
}

TEST(CoreConvert, NumberTexts)
{
    // Str keeps a blank where the minus sign would stand and drops the zero before the point; CStr
    // does neither. Both hide the binary error of 0.1 + 0.2 and change to the exponent form at
    // 1E+15.
    const struct {
        double value;
        const char *str;
        const char *cstr;
    } cases[] = {{0.5, " .5", "0.5"},
                 {-0.5, "-.5", "-0.5"},
                 {42, " 42", "42"},
                 {-42, "-42", "-42"},
                 {0, " 0", "0"},
                 {1.25, " 1.25", "1.25"},
                 {0.1 + 0.2, " .3", "0.3"},
                 {123456789012345.0, " 123456789012345", "123456789012345"},
                 {1e15, " 1E+15", "1E+15"},
                 {1.5e-7, " 1.5E-07", "1.5E-07"},
                 {0.00001, " .00001", "0.00001"}};
    for (const auto &c : cases) {
        EXPECT_EQ(vb::Str(c.value), c.str) << c.value;
        EXPECT_EQ(vb::CStr(c.value), c.cstr) << c.value;
    }
    EXPECT_EQ(vb::CStr(true), "True");
}

TEST(CoreConvert, HexAndTruncation)
{
    EXPECT_EQ(vb::Hex(255), "FF");
    EXPECT_EQ(vb::Hex(0), "0");
    // A negative value comes out as 32-bit two's complement.
    EXPECT_EQ(vb::Hex(-1), "FFFFFFFF");
    EXPECT_EQ(vb::Hex(2.5), "2");
    EXPECT_EQ(vb::Hex(65536), "10000");
    EXPECT_THROW(vb::Hex(1e12), vb::Error);
    // Fix cuts towards zero and Int goes down, so -2.7 gives -2 with one and -3 with the other.
    EXPECT_EQ(vb::Fix(-2.7), -2);
    EXPECT_EQ(vb::Int(-2.7), -3);
    EXPECT_EQ(vb::Int(2.7), 2);
}

} // namespace
