#pragma once
// An expected text written for an English user, with each month abbreviation
// of a date ("10-Mar-21", "10Mar21") put in the user's language as the
// programs write it (platform::app::Month_Name), so a test run under another locale
// compares every number and date with the C run's text and lets only the
// month names differ.

#include "platform/app/UserDates.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QString>

namespace testsupport {

// The same with the month names a program takes from `monthName` (1 to 12).
template <class MonthName> QString withMonthNames(const QString &english, MonthName monthName)
{
    static const QRegularExpression month(
        QStringLiteral("(?<=[0-9-])(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)(?=[0-9-])"));
    static const QStringList names = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    QString out;
    qsizetype from = 0;
    for (auto it = month.globalMatch(english); it.hasNext();) {
        const auto m = it.next();
        out += english.mid(from, m.capturedStart() - from) +
               monthName(int(names.indexOf(m.captured())) + 1);
        from = m.capturedEnd();
    }
    return out + english.mid(from);
}

inline QString withUserMonthNames(const QString &english)
{
    return withMonthNames(english, platform::app::Month_Name);
}

// The same for a file's bytes written in Latin-1.
inline QByteArray withUserMonthNames(const QByteArray &englishLatin1)
{
    return withUserMonthNames(QString::fromLatin1(englishLatin1)).toLatin1();
}

} // namespace testsupport
