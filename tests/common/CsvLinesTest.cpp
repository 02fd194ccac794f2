// The suite's CSV line writer: quoting, bare numbers and line ends.
#include "common/CsvLines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using common::CsvLines;
using common::plainNumber;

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
        {std::nan(""), ""},
        {std::numeric_limits<double>::infinity(), ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(plainNumber(c.value), QByteArray(c.text)) << c.text;
}

TEST(CsvLines, LineOfTextsNumbersAndEmptyPositions)
{
    CsvLines out;
    out.text(QStringLiteral("File")).number(12).empty().empty().text("").number(-0.0025).end();
    out.textLine(QStringLiteral(" "));
    out.empty().number(1).end();
    EXPECT_EQ(out.bytes(), QByteArray("\"File\",12,,,\"\",-0.0025\r\n\" \"\r\n,1\r\n"));
}

TEST(CsvLines, DateValuesBetweenHashSigns)
{
    CsvLines out;
    out.date(QDate(2021, 3, 10)).date(QDate(1999, 12, 31)).date(QDate()).number(1).end();
    EXPECT_EQ(out.bytes(), QByteArray("#2021-03-10#,#1999-12-31#,,1\r\n"));
}

TEST(CsvLines, TextsCannotAddFieldsOrRows)
{
    CsvLines out;
    out.text(QStringLiteral("Say \"hi\", co\r\nLine 2\nEnd\r")).end();
    EXPECT_EQ(out.bytes(), QByteArray("\"Say \"\"hi\"\", co  Line 2 End \"\r\n"));
}

TEST(CsvLines, TextsAreLatin1Bytes)
{
    CsvLines out;
    out.text(QStringLiteral("R\u00e9sultante \u20ac")).end();
    EXPECT_EQ(out.bytes(), QByteArray("\"R\xe9sultante ?\"\r\n"));
}
