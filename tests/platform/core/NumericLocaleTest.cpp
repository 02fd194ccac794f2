// Numbers under a real decimal-comma locale of the C library: the start-up
// rule keeps LC_NUMERIC at "C" and leaves the rest to the user, and the
// number texts of Format, CStr and Val follow no locale at all.
#include "platform/app/NumericLocale.h"
#include "platform/vb/Convert.h"
#include "platform/vb/Format.h"
#include "tests/support/CommaLocale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

TEST(NumericLocale, StartUpRuleKeepsNumbersInCAndTheRestWithTheUser)
{
    for (const char *name : testsupport::CommaLocales) {
        ASSERT_TRUE(testsupport::haveCommaLocale(name)) << name;
        ASSERT_NE(std::setlocale(LC_ALL, name), nullptr) << name; // as the application object does
        platform::app::keepCNumericLocale();
        EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
        EXPECT_EQ(std::string(std::setlocale(LC_TIME, nullptr)), name);
        EXPECT_EQ(std::string(std::setlocale(LC_MESSAGES, nullptr)), name);
        EXPECT_EQ(std::strtod("1.5", nullptr), 1.5);
        std::setlocale(LC_ALL, "C");
    }
}

TEST(NumericLocale, NumberTextsFollowNoLocale)
{
    for (const char *name : testsupport::CommaLocales) {
        testsupport::ScopedNumericLocale comma(name);
        ASSERT_TRUE(comma.active()) << name;
        EXPECT_EQ(vb::Format(1.221, QStringLiteral("0.000")), QStringLiteral("1.221")) << name;
        EXPECT_EQ(vb::Format(12.0, QStringLiteral("0")), QStringLiteral("12")) << name;
        EXPECT_EQ(vb::Format(2.675, QStringLiteral("0.00")), QStringLiteral("2.68")) << name;
        EXPECT_EQ(vb::Format(1234567.5, QStringLiteral("#,##0.0")), QStringLiteral("1,234,567.5"))
            << name;
        EXPECT_EQ(vb::CStr(0.05), QStringLiteral("0.05")) << name;
        EXPECT_EQ(vb::CStr(1.5e15), QStringLiteral("1.5E+15")) << name;
        EXPECT_EQ(vb::CStr(1e-6), QStringLiteral("1E-06")) << name;
        EXPECT_EQ(vb::Val(QStringLiteral("1.5")), 1.5) << name;
    }
}
