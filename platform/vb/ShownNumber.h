#pragma once
// Numbers as the user sees them. vb::Format and vb::CStr always write a
// period; every number a window, a picture or a page shows goes through these
// instead, which put in the decimal separator of the user's locale
// (QLocale::system(), or the locale a test chose).

#include "platform/vb/Format.h"

#include <QLocale>
#include <QString>

namespace vb {

// Format(value, pattern) with the user's decimal separator (and, for a
// pattern with ",", the user's thousands separator).
QString FormatShown(double value, const QString &pattern = QString());

// FormatShown for many numbers of one pattern: the pattern read and the
// separators taken once, when it is made.
class ShownFormat {
public:
    explicit ShownFormat(const QString &pattern);
    QString operator()(double value) const;

private:
    NumberFormat format_;
    QString point_, group_;
    bool groups_;
};

// The plain shortest decimal form of a number (CStr) with the user's
// decimal separator.
QString CStrShown(double value);

// A number text written with a period (as Format writes it) with the
// user's decimal separator put in; any other character stays.
QString shownNumberText(const QString &periodText);

// A number shown or typed in a window, read back: the user's decimal
// separator and the period both stand for the decimal point, so under a
// decimal-comma locale "0,25" and "0.25" both read 0.25. Otherwise as Val
// and IsNumeric.
QString periodNumberText(const QString &shownText);
double ValShown(const QString &shownText);
bool IsNumericShown(const QString &shownText);

// The user's decimal separator.
QString shownDecimalSeparator();

// The locale whose separators the texts take: QLocale::system() unless a
// test (or a setting) chose another.
QLocale shownNumberLocale();
void setShownNumberLocale(const QLocale &locale);
void resetShownNumberLocale();

} // namespace vb
