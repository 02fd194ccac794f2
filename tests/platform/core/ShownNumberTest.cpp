// Numbers as shown: the user's decimal separator in place of the period.
#include "platform/vb/ShownNumber.h"

#include <gtest/gtest.h>

namespace {

// The chosen locale outlives the test object, so it is reset here or later tests would run under
// it.
class ShownNumber : public ::testing::Test {
protected:
    void TearDown() override { vb::resetShownNumberLocale(); }
};

} // namespace

TEST_F(ShownNumber, TakesTheSeparatorsOfTheChosenLocale)
{
    struct Case {
        QLocale::Language language;
        const char *format, *plain, *grouped, *text;
    };
    const Case cases[] = {
        {QLocale::English, "1.2346", "0.05", "12,345.50", "<80 .20"},
        {QLocale::German, "1,2346", "0,05", "12.345,50", "<80 ,20"},
    };
    for (const Case &c : cases) {
        vb::setShownNumberLocale(QLocale(c.language));
        // The format shows at least one and at most four decimals, so 1.23456789 is rounded to
        // 1.2346 before the separator is put in.
        EXPECT_EQ(vb::FormatShown(1.23456789, QStringLiteral("###0.0###")),
                  QString::fromUtf8(c.format));
        EXPECT_EQ(vb::CStrShown(0.05), QString::fromUtf8(c.plain));
        // Text around the period stays as it is, even where the whole is no number: "<80 .20"
        // becomes "<80 ,20" in German.
        EXPECT_EQ(vb::shownNumberText(QStringLiteral("<80 .20")), QString::fromUtf8(c.text));
        // Grouping and decimal signs trade places: 12,345.50 in English is 12.345,50 in German.
        EXPECT_EQ(vb::FormatShown(12345.5, QStringLiteral("#,##0.00")),
                  QString::fromUtf8(c.grouped));
    }
}

TEST_F(ShownNumber, FollowsTheSystemLocaleUnlessOneIsChosen)
{
    EXPECT_EQ(vb::shownDecimalSeparator(), QLocale::system().decimalPoint());
    vb::setShownNumberLocale(QLocale(QLocale::German));
    EXPECT_EQ(vb::shownDecimalSeparator(), QStringLiteral(","));
    vb::resetShownNumberLocale();
    EXPECT_EQ(vb::shownNumberLocale(), QLocale::system());
}

TEST_F(ShownNumber, ReadsBackTheUsersSeparatorAndThePeriod)
{
    struct Case {
        QLocale::Language language;
        const char *text;
        double value;
        bool numeric;
    };
    // "12,5 ft" parts the two functions: ValShown takes the leading 12.5, IsNumericShown refuses
    // the whole. In English "0,25" is numeric, yet its value stops at the comma and is 0.
    const Case cases[] = {
        {QLocale::German, "0,25", 0.25, true},   {QLocale::German, "0.25", 0.25, true},
        {QLocale::German, "-1,5E2", -150, true}, {QLocale::German, "12,5 ft", 12.5, false},
        {QLocale::French, "3,75", 3.75, true},   {QLocale::English, "0.25", 0.25, true},
        {QLocale::English, "0,25", 0, true}, // a group comma, as IsNumeric reads it
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        vb::setShownNumberLocale(QLocale(c.language));
        EXPECT_EQ(vb::ValShown(QString::fromLatin1(c.text)), c.value);
        EXPECT_EQ(vb::IsNumericShown(QString::fromLatin1(c.text)), c.numeric);
        // The value, not the text, goes round: -150 is written out and must read back the same
        // under the case's locale.
        EXPECT_EQ(vb::ValShown(vb::CStrShown(c.value)), c.value) << "shown and read back";
    }
}
