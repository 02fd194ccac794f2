// Dates and times in the user's forms: the C locale read as US English, a
// German user's names and forms, and month texts read back either way.
#include "platform/app/UserDates.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QLocale>
#include <QTime>

using namespace platform::app;

namespace {

// The default locale for one case, the one before restored after it.
class DefaultLocale {
public:
    explicit DefaultLocale(const QLocale &locale) { QLocale::setDefault(locale); }
    ~DefaultLocale() { QLocale::setDefault(before_); }

private:
    QLocale before_;
};

} // namespace

TEST(UserDates, FormsFollowTheUserLocale)
{
    struct Case {
        QLocale locale;
        const char *december, *eventDate, *longDate, *shortDate, *longTime, *shortTime;
    };
    const Case cases[] = {
        {QLocale::c(), "Dec", "04-Mar-21", "Wednesday, January 1, 2025", "1/1/2025", "10:05:00 AM",
         "2:30 PM"},
        {QLocale(QLocale::German, QLocale::Germany), "Dez.", "04-März-21",
         "Mittwoch, 1. Januar 2025", "01.01.2025", "10:05:00", "14:30"},
    };
    const QDate newYear(2025, 1, 1);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        const DefaultLocale scope(c.locale);
        EXPECT_EQ(Month_Name(12), QString::fromUtf8(c.december));
        EXPECT_EQ(dayMonthYearText(QDate(2021, 3, 4)), QString::fromUtf8(c.eventDate));
        EXPECT_EQ(longDateText(newYear), QString::fromUtf8(c.longDate));
        EXPECT_EQ(shortDateText(newYear), QString::fromUtf8(c.shortDate));
        EXPECT_EQ(longTimeText(QTime(10, 5)), QString::fromUtf8(c.longTime));
        EXPECT_EQ(shortTimeText(QTime(14, 30)), QString::fromUtf8(c.shortTime));
    }
}

TEST(UserDates, MonthTextsReadBack)
{
    for (const QLocale &locale : {QLocale::c(), QLocale(QLocale::German, QLocale::Germany)}) {
        SCOPED_TRACE(locale.name().toStdString());
        const DefaultLocale scope(locale);
        for (int m = 1; m <= 12; ++m)
            EXPECT_EQ(Month_Number(Month_Name(m)), m);
        EXPECT_EQ(Month_Number(QStringLiteral("MAR")), 3);
        EXPECT_EQ(Month_Number(QStringLiteral("Mar")), 3); // the service's English month
        EXPECT_EQ(Month_Number(QStringLiteral("Xyz")), 0);
        EXPECT_TRUE(Month_Name(0).isEmpty());
        EXPECT_TRUE(Month_Name(13).isEmpty());
    }
}
