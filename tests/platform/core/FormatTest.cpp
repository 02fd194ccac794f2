#include "platform/vb/Format.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct NumberCase {
    double value;
    const char *pattern;
    const char *expected;
};

// Patterns the programs print with, and the rules behind them.
const NumberCase NumberCases[] = {
    // A lone leading "#" drops the zero before the point.
    {0.5, "#.00", ".50"},
    {0.5, "0.00", "0.50"},
    {12.345, "#.00", "12.35"},
    {-0.5, "#.00", "-.50"},
    // Optional places after the point drop trailing zeros, required ones stay.
    {1.5, "###0.0###", "1.5"},
    {1.23456789, "###0.0###", "1.2346"},
    {12345.0, "###0.0###", "12345.0"},
    {0.25, "#.00##", ".25"},
    {1.5, "#.00##", "1.50"},
    {0.123456, "#.00##", ".1235"},
    {1.5, "###.#0", "1.50"},
    {1.25, "###.#0", "1.25"},
    {0.0, "###.#0", ".00"},
    {1.2, "0.0#", "1.2"},
    {1.234, "0.0#", "1.23"},
    {3.0, "##0.0#", "3.0"},
    {2.0, "#0.#000", "2.0000"},
    // Whole numbers and padding.
    {7, "00", "07"},
    {123, "00", "123"},
    {0, "###", ""},
    // A value the pattern leaves without a digit reads 0, never a bare point.
    {0, "###.###", "0"},
    {0.0004, "##.###", "0"},
    {-0.0001, "###.##", "0"},
    {0, "###.0", ".0"},
    {0.4, "###", ""},
    {1234.5, "###", "1235"},
    {5, "#0", "5"},
    {0, "#0", "0"},
    {42, "00000#", "000042"},
    {1.5, "0.0000000", "1.5000000"},
    {0.1, "0.0000000", "0.1000000"},
    // Rounding is half away from zero on the number as it reads.
    {2.5, "0", "3"},
    {-2.5, "0", "-3"},
    {0.125, "0.00", "0.13"},
    {2.675, "0.00", "2.68"},
    {1.005, "0.00", "1.01"},
    // Rounded on their 15 significant digits first: a value a hair below a
    // tie rounds as the tie does.
    {0.49999999999999994, "0", "1"},
    {1234.4999999999998, "0", "1235"},
    {0.123449999, "#.0000", ".1234"},
    {0.99999999999999989, "#.0000", "1.0000"},
    {9999.994999, "###.00", "9999.99"},
    {9.995, "0.00", "10.00"},
    {99.96, "##.0", "100.0"},
    // No negative zero.
    {-0.001, "0.00", "0.00"},
    {-0.4, "0", "0"},
    // Percent and thousands.
    {0.1234, "###.##%", "12.34%"},
    {1.0, "###.##%", "100.%"},
    {0.5, "0%", "50%"},
    {1234567, "#,##0", "1,234,567"},
    {999, "#,##0", "999"},
    {0, "#,##0", "0"},
    {-1234.5, "#,##0.00", "-1,234.50"},
    {12345678, "##,###,##0", "12,345,678"},
    // A point with no digit shown after it is still printed.
    {5, "#.##", "5."},
    // Literals, escapes and sections.
    {3.5, "0.0 \"mm/s\"", "3.5 mm/s"},
    {3.5, "0.0\\s", "3.5s"},
    {-3, "0;(0)", "(3)"},
    {3, "0;(0)", "3"},
    {0, "0.0;-0.0;\"zero\"", "zero"},
    {-2, "0.0;;\"zero\"", "-2.0"},
    // Named forms and the empty pattern.
    {1234.5, "Standard", "1,234.50"},
    {0.5, "Fixed", "0.50"},
    {0.125, "Percent", "12.50%"},
    {0.5, "", "0.5"},
    {1, "Yes/No", "Yes"},
    {0, "True/False", "False"},
};

class CoreFormatNumber : public ::testing::TestWithParam<NumberCase> {};

TEST_P(CoreFormatNumber, ShowsTheClassicText)
{
    const NumberCase &c = GetParam();
    EXPECT_EQ(vb::Format(c.value, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.expected))
        << "Format(" << c.value << ", \"" << c.pattern << "\")";
}

INSTANTIATE_TEST_SUITE_P(Patterns, CoreFormatNumber, ::testing::ValuesIn(NumberCases));

TEST(CoreFormatNumberEdges, LargeAndOddValuesDoNotBreakThePattern)
{
    EXPECT_EQ(vb::Format(1e15, "0"), "1000000000000000");
    EXPECT_EQ(vb::Format(123456789012.0, "#,##0"), "123,456,789,012");
    EXPECT_EQ(vb::Format(1e-20, "0.00"), "0.00");
    EXPECT_FALSE(vb::Format(std::nan(""), "0.00").isEmpty());
    EXPECT_FALSE(vb::Format(INFINITY, "0.00").isEmpty());
}

struct DateCase {
    const char *pattern;
    const char *expected;
};

// 2024-03-05 14:07:09, a Tuesday.
const DateCase DateCases[] = {
    {"dd-mmm-yy", "05-Mar-24"},
    {"hh:mm:ss", "14:07:09"},
    {"hh:nn:ss", "14:07:09"},
    {"mm/dd/yyyy", "03/05/2024"},
    {"dd/mm/yy", "05/03/24"},
    {"yyyy", "2024"},
    {"yyyymmdd", "20240305"},
    {"d/m/yyyy", "5/3/2024"},
    {"mmmm d, yyyy", "March 5, 2024"},
    {"ddd dd", "Tue 05"},
    {"dddd", "Tuesday"},
    {"h:nn AM/PM", "2:07 PM"},
    {"hh:mm am/pm", "02:07 pm"},
    {"h A/P", "2 P"},
    {"q", "1"},
    {"y", "65"},
    {"w", "3"},
    {"\\d\\a\\y d", "day 5"},
    {"\"Date: \"yyyy-mm-dd", "Date: 2024-03-05"},
    {"Long Date", "Tuesday, March 5, 2024"},
    {"Short Date", "3/5/2024"},
    {"Medium Date", "05-Mar-24"},
    {"Long Time", "2:07:09 PM"},
    {"Short Time", "14:07"},
    {"General Date", "3/5/2024 2:07:09 PM"},
    {"", "3/5/2024 2:07:09 PM"},
};

class CoreFormatDate : public ::testing::TestWithParam<DateCase> {};

TEST_P(CoreFormatDate, ShowsTheClassicText)
{
    const DateCase &c = GetParam();
    const QDateTime when(QDate(2024, 3, 5), QTime(14, 7, 9));
    EXPECT_EQ(vb::Format(when, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.expected))
        << c.pattern;
}

INSTANTIATE_TEST_SUITE_P(Patterns, CoreFormatDate, ::testing::ValuesIn(DateCases));

TEST(CoreFormatDateEdges, MidnightNoonAndDateOnlyValues)
{
    EXPECT_EQ(vb::Format(QTime(0, 5, 0), "h:nn AM/PM"), "12:05 AM");
    EXPECT_EQ(vb::Format(QTime(12, 0, 0), "hh AM/PM"), "12 PM");
    EXPECT_EQ(vb::Format(QTime(9, 3, 1), "hh:mm:ss"), "09:03:01");
    EXPECT_EQ(vb::Format(QTime(9, 3, 1), ""), "9:03:01 AM");
    EXPECT_EQ(vb::Format(QDate(1999, 12, 31), "dd-mmm-yy"), "31-Dec-99");
    EXPECT_EQ(vb::Format(QDate(1999, 12, 31), ""), "12/31/1999");
    // "m" after a literal that follows the hour still means minutes; elsewhere months.
    EXPECT_EQ(vb::Format(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)), "mm hh:mm"), "03 14:07");
}

} // namespace
