/*
 * Formats dates and times and reads month names back, all through the locale that userLocale picks
 * anew at each call, so a changed default locale takes effect at once.
 */
#include "platform/app/UserDates.h"

#include <QRegularExpression>

namespace platform::app {

QLocale userLocale()
{
    const QLocale locale;
    return locale.language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates)
                                           : locale;
}

QString Month_Name(int month)
{
    if (month < 1 || month > 12)
        return QString();
    return userLocale().monthName(month, QLocale::ShortFormat);
}

QString dayMonthYearText(const QDate &date)
{
    const auto two = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    return two(date.day()) + QLatin1Char('-') + Month_Name(date.month()) + QLatin1Char('-') +
           two(date.year() % 100);
}

QString longDateText(const QDate &date)
{
    return userLocale().toString(date, QLocale::LongFormat);
}

QString shortDateText(const QDate &date)
{
    // Matches exactly two y's, so "M/d/yy" becomes "M/d/yyyy" while a form that already has "yyyy"
    // stays as it is.
    static const QRegularExpression twoDigitYear(QStringLiteral("(?<!y)yy(?!y)"));
    QString form = userLocale().dateFormat(QLocale::ShortFormat);
    form.replace(twoDigitYear, QStringLiteral("yyyy"));
    return userLocale().toString(date, form);
}

QString longTimeText(const QTime &time)
{
    // Takes the zone mark with the spaces before it: "h:mm:ss AP t" becomes "h:mm:ss AP". The
    // later trim covers a form that starts with the zone.
    static const QRegularExpression zone(QStringLiteral("\\s*t+"));
    QString form = userLocale().timeFormat(QLocale::LongFormat);
    form.remove(zone);
    return userLocale().toString(time, form.trimmed());
}

QString shortTimeText(const QTime &time)
{
    return userLocale().toString(time, QLocale::ShortFormat);
}

int Month_Number(const QString &name)
{
    static const char *const english[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                          "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    // All twelve local names are tried before any English one, so the user's language wins.
    for (int m = 1; m <= 12; ++m)
        if (Month_Name(m) == name)
            return m;
    for (int m = 1; m <= 12; ++m)
        if (name.compare(QLatin1String(english[m - 1]), Qt::CaseInsensitive) == 0)
            return m;
    return 0;
}

} // namespace platform::app
