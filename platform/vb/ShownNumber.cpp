/*
 * Swaps the classic period and comma in finished number texts for a locale's separators, and turns
 * a typed decimal separator back into a period before parsing. Text to be shown passes through
 * withSeparators; text to be read passes through periodNumberText into Val or IsNumeric. The
 * locale comes from one program-wide choice, with the system's as fallback, and is asked for at
 * every call except in ShownFormat, which keeps its own separators.
 */
#include "platform/vb/ShownNumber.h"

#include "platform/vb/Convert.h"
#include "platform/vb/Format.h"

#include <optional>

namespace vb {

namespace {

std::optional<QLocale> &chosenLocale()
{
    static std::optional<QLocale> locale;
    return locale;
}

// Replaces the period and, when asked, the comma of a text written with the
// classic separators by the given separators, in one pass.
QString withSeparators(const QString &text, const QString &point, const QString &group, bool groups)
{
    if (point == QLatin1String(".") && (!groups || group == QLatin1String(",")))
        return text;
    QString out;
    out.reserve(text.size());
    // Each character is looked at once. Two replaces in a row would mix the separators up: with
    // point "," and group ".", "1,234.5" has to become "1.234,5".
    for (const QChar c : text) {
        if (c == QLatin1Char('.'))
            out += point;
        else if (groups && c == QLatin1Char(','))
            out += group;
        else
            out += c;
    }
    return out;
}

// The same with the locale's separators.
QString withLocaleSeparators(const QString &text, bool groups)
{
    const QLocale locale = shownNumberLocale();
    return withSeparators(text, locale.decimalPoint(), locale.groupSeparator(), groups);
}

} // namespace

QLocale shownNumberLocale()
{
    return chosenLocale().value_or(QLocale::system());
}
void setShownNumberLocale(const QLocale &locale)
{
    chosenLocale() = locale;
}
void resetShownNumberLocale()
{
    chosenLocale().reset();
}

QString shownDecimalSeparator()
{
    return shownNumberLocale().decimalPoint();
}

QString FormatShown(double value, const QString &pattern)
{
    return withLocaleSeparators(Format(value, pattern), pattern.contains(QLatin1Char(',')));
}

// A later setShownNumberLocale does not reach an object already made.
ShownFormat::ShownFormat(const QString &pattern)
    : format_(pattern), point_(shownNumberLocale().decimalPoint()),
      group_(shownNumberLocale().groupSeparator()), groups_(pattern.contains(QLatin1Char(',')))
{}

QString ShownFormat::operator()(double value) const
{
    return withSeparators(format_(value), point_, group_, groups_);
}

QString CStrShown(double value)
{
    return withLocaleSeparators(CStr(value), false);
}

QString shownNumberText(const QString &periodText)
{
    return withLocaleSeparators(periodText, false);
}

QString periodNumberText(const QString &shownText)
{
    const QString point = shownDecimalSeparator();
    // A text that holds a period is returned as it is, so its commas are not taken for decimal
    // points.
    if (point == QLatin1String(".") || shownText.contains(QLatin1Char('.')))
        return shownText;
    QString out = shownText;
    // Only the first separator is turned: "1,2,3" becomes "1.2,3".
    const qsizetype at = out.indexOf(point);
    if (at >= 0)
        out.replace(at, point.size(), QLatin1Char('.'));
    return out;
}

double ValShown(const QString &shownText)
{
    return Val(periodNumberText(shownText));
}

bool IsNumericShown(const QString &shownText)
{
    return IsNumeric(periodNumberText(shownText));
}

} // namespace vb
