// The radio modem's escape texts and call addresses, and the address it
// reports.
#include "link/modem/RadioAddress.h"

#include <gtest/gtest.h>

using namespace vxlink;

// The length and the characters are separate conditions: "++" and "++++" fail on length, while
// "++\r" has three characters and fails on the CR. A space counts as printable, so "a b" is valid;
// the section sign lies outside ASCII and is not.
TEST(RadioAddress, EscapeIsExactlyThreePrintableCharacters)
{
    struct Case {
        QString escape;
        bool valid;
    } cases[] = {
        {QStringLiteral("+++"), true},   {QStringLiteral("###"), true},
        {QStringLiteral("a b"), true},   {QString(), false},
        {QStringLiteral("++"), false},   {QStringLiteral("++++"), false},
        {QStringLiteral("++\r"), false}, {QString::fromUtf8("+\u00a7+"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.escape.toStdString());
        EXPECT_EQ(isValidRadioEscape(c.escape), c.valid);
    }
}

// Unlike in the escape, a space is refused here, and a leading one is not trimmed away. Letters
// and hyphens pass, and no length of four is demanded: "12" is valid.
TEST(RadioAddress, CallAddressIsOnePrintableWord)
{
    struct Case {
        QString address;
        bool valid;
    } cases[] = {
        {QStringLiteral("0123"), true},           {QStringLiteral("12"), true},
        {QStringLiteral("A7-F0"), true},          {QString(), false},
        {QStringLiteral("01 23"), false},         {QStringLiteral(" 0123"), false},
        {QStringLiteral("0123;ATCN"), false},     {QStringLiteral("0123\r"), false},
        {QString::fromUtf8("01\u00b223"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        EXPECT_EQ(isValidCallAddress(c.address), c.valid);
    }
}

// Empty lines in front are skipped before the first line is taken. An answer still under way gives
// what has arrived, so the result alone does not tell whether the address is complete.
TEST(RadioAddress, ReportedAddressIsTheFirstLineTrimmed)
{
    struct Case {
        const char *answer;
        QString address;
    } cases[] = {
        {"0123\r\nOK\r\n", QStringLiteral("0123")},
        {"\r\n  0123 \r\nOK\r\n", QStringLiteral("0123")},
        {"0123", QStringLiteral("0123")},       // the answer as far as it has come
        {"0123\rOK\r", QStringLiteral("0123")}, // lines ended by CR alone
        {"\r\n\r\n", QString()},
        {"", QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer);
        EXPECT_EQ(reportedCallAddress(QLatin1String(c.answer)), c.address);
    }
}

// This tells a finished address from one still arriving. CR alone ends the line, without waiting
// for LF. The line end must follow some text: a leading CR LF or a line of blanks does not count.
TEST(RadioAddress, ReportedLineIsWholeOnceItEnds)
{
    struct Case {
        const char *answer;
        bool whole;
    } cases[] = {
        {"0123\r\n", true},  {"\r\n0123\r", true},
        {"12345678", false}, // four characters and more, but no line yet
        {"\r\n0123", false}, {"\r\n  \r\n", false},
        {"", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer);
        EXPECT_EQ(holdsReportedLine(QLatin1String(c.answer)), c.whole);
    }
}

// The whole reported address is compared, not a part of it, so a radio at 0123 does not confirm 12
// or 123. An empty wanted address is never confirmed, even by an answer that reports none, where
// the two would be equal.
TEST(RadioAddress, OnlyTheExactAddressIsConfirmed)
{
    struct Case {
        const char *answer;
        const char *address;
        bool confirmed;
    } cases[] = {
        {"0123\r\nOK\r\n", "0123", true},
        {"\r\na7f0\r\nOK\r\n", "A7F0", true}, // letter case ignored
        {"0123\r\nOK\r\n", "12", false},      // contained in the reported one
        {"0123\r\nOK\r\n", "123", false},     // its end
        {"12\r\nOK\r\n", "123", false},       // a prefix of the wanted one
        {"123\r\nOK\r\n", "12", false},
        {"OK\r\n0123\r\n", "0123", false}, // not on the first line
        {"0123\r\nOK\r\n", "", false},
        {"\r\n", "", false},
    };
    for (const Case &c : cases) {
        // The first operand is made a std::string because two character pointers cannot be added.
        SCOPED_TRACE(std::string(c.answer) + " / " + c.address);
        EXPECT_EQ(confirmsCallAddress(QLatin1String(c.answer), QLatin1String(c.address)),
                  c.confirmed);
    }
}
