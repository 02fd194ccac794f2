#pragma once
// Dates and times in the user's language: month names, the event files' date
// form and the user's long and short forms, all from the user's locale.

#include <QDate>
#include <QLocale>
#include <QString>
#include <QTime>

namespace platform::app {

// The user's locale, whose names and forms every shown date takes: the
// default locale (the system's unless a program sets another), the C locale
// read as US English, the language of the program's own texts.
QLocale userLocale();

// Abbreviated month name in the user's language ("Dec" for 12); empty for
// a number outside 1 to 12.
QString Month_Name(int month);

// A date as the event files' dates read, day, month name in the user's
// language and two-digit year: "04-Mar-21", "04-März-21".
QString dayMonthYearText(const QDate &date);

// A date in the user's long form ("Wednesday, January 1, 2025",
// "Mittwoch, 1. Januar 2025").
QString longDateText(const QDate &date);
// A date in the user's short form with the whole year ("1/1/2025",
// "01.01.2025").
QString shortDateText(const QDate &date);
// A time in the user's long form without a time zone ("10:05:00 AM",
// "10:05:00").
QString longTimeText(const QTime &time);
// A time in the user's short form, hours and minutes ("2:30 PM", "14:30").
QString shortTimeText(const QTime &time);

// 1 to 12 for the first month whose abbreviated name (as Month_Name gives
// it) equals the text exactly, or else whose English abbreviation ("JAN" ..
// "DEC") equals it in any letter case ("Mar", as the background service
// writes it for a German user); 0 when none does.
int Month_Number(const QString &name);

} // namespace platform::app
