/*
 * Writes numbers, dates and times as text according to a pattern or a named format. For numbers,
 * NumberFormat compiles the pattern once into up to three parsed sections; each call then picks a
 * section by the value's sign, and formatWith walks its tokens over the rounded decimal digits.
 * Dates have no compiled form: formatDate turns a name into a pattern and interprets it letter by
 * letter on each call. Plain dates and times are first widened to a QDateTime, so all three
 * overloads share that one path.
 */
#include "platform/vb/Format.h"

#include "platform/vb/NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <vector>

namespace vb {
namespace {

// ---------------------------------------------------------------- numbers

struct Token {
    // Zero and Hash are written out the same way; what sets them apart is counted in minInt and
    // minFrac of the pattern.
    enum Kind { Literal, Zero, Hash, Point } kind;
    QString text; // Literal only
};

// One parsed section. "#,##0.00" gives grouping, intPlaces 4, minInt 1, fracPlaces 2 and minFrac
// 2; the comma leaves no token behind.
struct NumberPattern {
    std::vector<Token> tokens;
    bool grouping = false;
    // Each "%" multiplies the value by 100 once more.
    int percents = 0;
    int intPlaces = 0;  // digit places before the point
    int minInt = 0;     // from the first "0" before the point
    int fracPlaces = 0; // digit places after the point
    int minFrac = 0;    // up to the last "0" after the point
};

// Splits a pattern into sections at ";" outside quotes and escapes.
QStringList sections(const QString &pattern)
{
    QStringList out;
    QString cur;
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == '"')
            quoted = !quoted;
        // Quotes and backslashes stay in the section text, because parseNumber reads them again.
        // Inside quotes a backslash is an ordinary character.
        if (!quoted && c == '\\' && i + 1 < pattern.size()) {
            cur += c;
            cur += pattern[++i];
            continue;
        }
        if (!quoted && c == ';') {
            out << cur;
            cur.clear();
            continue;
        }
        cur += c;
    }
    // The last section is added even when empty, so the result has at least one entry and parts[0]
    // in compile is valid.
    out << cur;
    return out;
}

NumberPattern parseNumber(const QString &section)
{
    NumberPattern p;
    bool afterPoint = false;
    bool seenZero = false;
    int placesSinceZero = 0;
    // Joins neighbouring literal characters into one token.
    auto literal = [&](const QString &t) {
        if (!p.tokens.empty() && p.tokens.back().kind == Token::Literal)
            p.tokens.back().text += t;
        else
            p.tokens.push_back({Token::Literal, t});
    };
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (c == '0' || c == '#') {
            p.tokens.push_back({c == '0' ? Token::Zero : Token::Hash, {}});
            if (afterPoint) {
                ++p.fracPlaces;
                if (c == '0')
                    p.minFrac = p.fracPlaces;
            } else {
                ++p.intPlaces;
                // Counting starts at the first "0" and takes in each later place, "#" included, so
                // "#0##" asks for at least 3 digits.
                if (c == '0' && !seenZero) {
                    seenZero = true;
                    placesSinceZero = 0;
                }
                if (seenZero)
                    ++placesSinceZero;
            }
        } else if (c == '.' && !afterPoint) {
            afterPoint = true;
            p.tokens.push_back({Token::Point, {}});
        } else if (c == ',' && !afterPoint) {
            p.grouping = true;
        } else if (c == '%') {
            ++p.percents;
            literal(QStringLiteral("%"));
        } else if (c == '\\' && i + 1 < section.size()) {
            literal(QString(section[++i]));
        } else if (c == '"') {
            // A quote that is never closed runs to the end of the section.
            const qsizetype end = section.indexOf('"', i + 1);
            literal(section.mid(i + 1, end < 0 ? -1 : end - i - 1));
            i = end < 0 ? section.size() : end;
        } else {
            literal(QString(c));
        }
    }
    p.minInt = seenZero ? placesSinceZero : 0;
    return p;
}

// The digits of a whole number n read as n / 10^places, as toDecimal gives them.
detail::Decimal decimalOfScaled(std::uint64_t n, int places)
{
    // 24 characters are enough for decimalOf, which passes at most 14 digits and 12 places.
    char digits[24];
    int count = 0;
    do {
        digits[count++] = char('0' + n % 10);
        n /= 10;
    } while (n > 0);
    // Pads until at least one digit stands before the point. For n = 5 and places = 2 the digits
    // become "005"; the leading zero is then stripped, leaving an empty whole part and "05".
    while (count <= places)
        digits[count++] = '0';
    std::reverse(digits, digits + count);
    int lead = 0;
    while (lead < count - places && digits[lead] == '0')
        ++lead;
    detail::Decimal d;
    d.intDigits = QString::fromLatin1(digits + lead, count - places - lead);
    d.fracDigits = QString::fromLatin1(digits + count - places, places);
    return d;
}

// toDecimal(value, places) for value >= 0. A value whose scaled form
// value x 10^places lies clearly away from a rounding tie is rounded by
// integer arithmetic: its 15 significant digits, which toDecimal rounds
// first, move it by far less than that distance, so they cannot change the
// result. A value near a tie, or too large for it, goes through toDecimal.
detail::Decimal decimalOf(double value, int places)
{
    constexpr double Powers[] = {1e0, 1e1, 1e2, 1e3,  1e4,  1e5, 1e6,
                                 1e7, 1e8, 1e9, 1e10, 1e11, 1e12};
    constexpr double Largest = 4398046511104.0; // 2^42: the scaled value and its fraction exact
    if (value > 0 && places >= 0 && places < int(std::size(Powers))) {
        // For example 1.005 to 2 places scales to just under 100.5, well within the tolerance of
        // the tie, so it is left to toDecimal; 1.004 scales to about 100.4 and is settled here.
        const double scaled = value * Powers[places];
        if (scaled < Largest) {
            const double whole = std::floor(scaled), fraction = scaled - whole;
            // The tolerance grows with the scaled value because the error of the multiplication
            // does.
            if (std::fabs(fraction - 0.5) > 1e-14 * std::max(1.0, scaled))
                return decimalOfScaled(std::uint64_t(whole) + (fraction > 0.5 ? 1 : 0), places);
        }
    }
    return detail::toDecimal(value, places);
}

QString formatWith(double magnitude, bool negative, const NumberPattern &p)
{
    double v = magnitude;
    // Scaling comes before rounding, so 0.256 under "0%" is rounded as 25.6 and gives "26%".
    for (int i = 0; i < p.percents; ++i)
        v *= 100.0;
    const detail::Decimal d = decimalOf(v, p.fracPlaces);
    QString intDigits = d.intDigits;
    // Supplies the zeros the pattern insists on: 7 under "000" becomes "007".
    if (intDigits.size() < p.minInt)
        intDigits.prepend(QString(p.minInt - intDigits.size(), '0'));
    QString frac = d.fracDigits;
    // The digits were rounded to all the places; zeros that only "#" places asked for go again, so
    // 1.5 under "0.0#" stays "1.5".
    while (frac.size() > p.minFrac && frac.endsWith('0'))
        frac.chop(1);

    // The sign depends on the rounded digits, so -0.001 under "0.00" gives "0.00". It goes before
    // any literal: -5 under "$0" gives "-$5".
    QString out = negative && !d.zero() ? QStringLiteral("-") : QString();
    const int n = int(intDigits.size());
    int place = 0;     // digit places before the point met so far
    int fracPlace = 0; // digit places after the point met so far
    bool afterPoint = false;
    qsizetype pointAt = -1; // where the point stands in out
    int digits = 0;         // digits written
    // Emits the digit at position pos (counted from the right, 0 = units) with its separator.
    auto emitDigit = [&](int pos) {
        ++digits;
        out += intDigits[n - 1 - pos];
        // The separator follows a digit that has a multiple of three digits to its right: in 1234
        // the 1 is at position 3 and is written as "1,".
        if (p.grouping && pos > 0 && pos % 3 == 0)
            out += ',';
    };
    for (const Token &t : p.tokens) {
        switch (t.kind) {
        case Token::Literal:
            out += t.text;
            break;
        case Token::Point:
            afterPoint = true;
            pointAt = out.size();
            out += '.';
            break;
        case Token::Zero:
        case Token::Hash:
            if (afterPoint) {
                // Places whose zeros were trimmed above write nothing.
                if (fracPlace < frac.size()) {
                    ++digits;
                    out += frac[fracPlace];
                }
                ++fracPlace;
                break;
            }
            {
                const int pos = p.intPlaces - 1 - place; // this place's digit position
                // With "#,##0" and 1234567 the first place stands for position 3, so positions 6,
                // 5 and 4 are written before it and no digit is lost.
                if (place == 0) // digits beyond the pattern's places come first
                    for (int extra = n - 1; extra > pos; --extra)
                        emitDigit(extra);
                // A place to the left of the number's first digit writes nothing, while literals
                // around it still appear.
                if (pos < n)
                    emitDigit(pos);
                ++place;
            }
            break;
        }
    }
    // 12.5 under ".00" has produced ".50" so far; the 12 goes in before the point. Adding to
    // digits also keeps the last check from using pointAt, which this insertion may have made
    // stale.
    if (p.intPlaces == 0 && !intDigits.isEmpty()) {
        // A pattern without places before the point still shows the whole part.
        const qsizetype at = out.indexOf('.');
        QString whole;
        for (int pos = n - 1; pos >= 0; --pos)
            whole += intDigits[n - 1 - pos];
        out.insert(at < 0 ? out.size() : at, whole);
        digits += n;
    }
    // A value the pattern leaves without a digit ("###.###" of 0 gives ".")
    // reads 0, never a bare point.
    if (digits == 0 && pointAt >= 0)
        out.replace(pointAt, 1, QStringLiteral("0"));
    return out;
}

QString namedNumberPattern(const QString &name)
{
    const QString n = name.toLower();
    if (n == QLatin1String("fixed"))
        return QStringLiteral("0.00");
    if (n == QLatin1String("standard"))
        return QStringLiteral("#,##0.00");
    if (n == QLatin1String("percent"))
        return QStringLiteral("0.00%");
    // Any other text is returned unchanged and is read as a pattern.
    return name;
}

// ---------------------------------------------------------------- dates

const char *const MonthNames[] = {"January",   "February", "March",    "April",
                                  "May",       "June",     "July",     "August",
                                  "September", "October",  "November", "December"};
const char *const DayNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                "Thursday", "Friday", "Saturday"};

const QDate NoDate(1899, 12, 30); // the date part of a time without a date

QString two(int v)
{
    return QStringLiteral("%1").arg(v, 2, 10, QChar('0'));
}

QString namedDatePattern(const QDateTime &v, const QString &name)
{
    const QString n = name.toLower();
    // The general format depends on the value: at midnight only the date shows, on NoDate only the
    // time, otherwise both.
    if (n.isEmpty() || n == QLatin1String("general date") || n == QLatin1String("c")) {
        if (v.time() == QTime(0, 0))
            return QStringLiteral("m/d/yyyy");
        if (v.date() == NoDate)
            return QStringLiteral("h:nn:ss AM/PM");
        return QStringLiteral("m/d/yyyy h:nn:ss AM/PM");
    }
    if (n == QLatin1String("long date"))
        return QStringLiteral("dddd, mmmm d, yyyy");
    if (n == QLatin1String("medium date"))
        return QStringLiteral("dd-mmm-yy");
    if (n == QLatin1String("short date"))
        return QStringLiteral("m/d/yyyy");
    if (n == QLatin1String("long time"))
        return QStringLiteral("h:nn:ss AM/PM");
    if (n == QLatin1String("medium time"))
        return QStringLiteral("hh:nn AM/PM");
    if (n == QLatin1String("short time"))
        return QStringLiteral("hh:nn");
    // What is no name is taken as a pattern, with its case kept for the literals.
    return name;
}

// The AM/PM marker at i, its length, or 0.
int ampmAt(const QString &p, qsizetype i)
{
    if (p.mid(i, 5).compare(QLatin1String("AM/PM"), Qt::CaseInsensitive) == 0)
        return 5;
    if (p.mid(i, 3).compare(QLatin1String("A/P"), Qt::CaseInsensitive) == 0)
        return 3;
    return 0;
}

QString formatDate(const QDateTime &v, const QString &pattern)
{
    const QString p = namedDatePattern(v, pattern);
    // The hour usually stands before the marker, so the whole pattern is searched first to know
    // whether hours run to 12 or to 23.
    bool twelveHour = false;
    for (qsizetype i = 0; i < p.size(); ++i)
        if (ampmAt(p, i))
            twelveHour = true;
    const QDate date = v.date();
    const QTime time = v.time();
    // On the 12-hour clock hours 0 and 12 both show as 12, and 13 shows as 1.
    const int hour = twelveHour ? (time.hour() % 12 == 0 ? 12 : time.hour() % 12) : time.hour();
    QString out;
    // True while the last field written was an hour, which lets a following "m" or "mm" mean
    // minutes. The marker, escape and quote branches continue without touching it, so text between
    // the two does not matter.
    bool afterHour = false;
    for (qsizetype i = 0; i < p.size();) {
        const QChar c = p[i];
        if (int len = ampmAt(p, i)) {
            const bool pm = time.hour() >= 12;
            const QString marker = len == 5 ? (pm ? QStringLiteral("PM") : QStringLiteral("AM"))
                                            : (pm ? QStringLiteral("P") : QStringLiteral("A"));
            // The case of the marker's first letter decides: "am/pm" writes "pm".
            out += p[i].isLower() ? marker.toLower() : marker;
            i += len;
            continue;
        }
        if (c == '\\' && i + 1 < p.size()) {
            out += p[i + 1];
            i += 2;
            continue;
        }
        if (c == '"') {
            const qsizetype end = p.indexOf('"', i + 1);
            out += p.mid(i + 1, end < 0 ? -1 : end - i - 1);
            i = end < 0 ? p.size() : end + 1;
            continue;
        }
        // A run of the same letter, in either case, is one field, and its length selects the form.
        const QChar l = c.toLower();
        qsizetype run = 1;
        while (i + run < p.size() && p[i + run].toLower() == l)
            ++run;
        // One or two letters give the day number, three or four its name, five the short date and
        // more the long date. Qt numbers Monday 1 to Sunday 7, so % 7 puts Sunday at index 0 of
        // DayNames. The nested calls use patterns with at most four "d", so they go no deeper.
        if (l == 'd') {
            if (run == 1)
                out += QString::number(date.day());
            else if (run == 2)
                out += two(date.day());
            else if (run == 3)
                out += QString::fromLatin1(DayNames[date.dayOfWeek() % 7]).left(3);
            else if (run == 4)
                out += QString::fromLatin1(DayNames[date.dayOfWeek() % 7]);
            else if (run == 5)
                out += formatDate(QDateTime(date, QTime(0, 0)), QStringLiteral("m/d/yyyy"));
            else
                out +=
                    formatDate(QDateTime(date, QTime(0, 0)), QStringLiteral("dddd, mmmm d, yyyy"));
        } else if (l == 'm') {
            // "h:mm" shows minutes but "m/d" the month; three or more letters name the month even
            // after an hour.
            if (afterHour && run <= 2) {
                out += run == 1 ? QString::number(time.minute()) : two(time.minute());
            } else if (run == 1)
                out += QString::number(date.month());
            else if (run == 2)
                out += two(date.month());
            else if (run == 3)
                out += QString::fromLatin1(MonthNames[date.month() - 1]).left(3);
            else
                out += QString::fromLatin1(MonthNames[date.month() - 1]);
        } else if (l == 'y') {
            // A single "y" is the day of the year, two or three give the last two digits of the
            // year, and more give the full year.
            if (run == 1)
                out += QString::number(date.dayOfYear());
            else if (run <= 3)
                out += two(date.year() % 100);
            else
                out += QString::number(date.year());
        } else if (l == 'h') {
            out += run == 1 ? QString::number(hour) : two(hour);
        } else if (l == 'n') {
            out += run == 1 ? QString::number(time.minute()) : two(time.minute());
        } else if (l == 's') {
            out += run == 1 ? QString::number(time.second()) : two(time.second());
        } else if (l == 'q') {
            // August, month 8, gives 7 / 3 + 1 = 3.
            out += QString::number((date.month() - 1) / 3 + 1);
        } else if (l == 'w') {
            // "w" is the weekday with Sunday as 1. A longer run is the week of the year: weeks
            // start on Sunday and January 1 is in week 1. If January 1 is a Saturday its offset is
            // 6, so January 2 gives (2 + 6 - 1) / 7 + 1 = 2.
            if (run == 1)
                out += QString::number(date.dayOfWeek() % 7 + 1);
            else
                out += QString::number(
                    (date.dayOfYear() + QDate(date.year(), 1, 1).dayOfWeek() % 7 - 1) / 7 + 1);
        } else if (l == 't' && run == 5) {
            out += formatDate(v, QStringLiteral("h:nn:ss AM/PM"));
        } else if (l == 'c' && run == 1) {
            // An empty pattern selects the general format, whose patterns contain no "c", so the
            // call does not repeat itself.
            out += formatDate(v, QString());
        } else {
            out += p.mid(i, run);
            i += run;
            continue; // a literal does not end the hour's claim on the next "m"
        }
        afterHour = l == 'h';
        i += run;
    }
    return out;
}

} // namespace

// The pattern read once: its kind (a name such as "Yes/No", the general
// number, or digit sections) and the sections' parsed forms.
struct NumberFormat::Compiled {
    enum Kind { General, YesNo, TrueFalse, OnOff, Sections } kind = General;
    // Without its flag below, negative or zero stays unparsed and positive serves those values
    // too.
    NumberPattern positive, negative, zero;
    bool hasNegative = false, hasZero = false;
};

NumberFormat::NumberFormat(const QString &pattern) : compiled_(compile(pattern)) {}

std::shared_ptr<const NumberFormat::Compiled> NumberFormat::compile(const QString &pattern)
{
    auto made = std::make_shared<Compiled>();
    Compiled &c = *made;
    const QString named = pattern.toLower();
    // A fresh Compiled is already General, so it can go back as it is.
    if (pattern.isEmpty() || named == QLatin1String("general number"))
        return made;
    if (named == QLatin1String("yes/no")) {
        c.kind = Compiled::YesNo;
        return made;
    }
    if (named == QLatin1String("true/false")) {
        c.kind = Compiled::TrueFalse;
        return made;
    }
    if (named == QLatin1String("on/off")) {
        c.kind = Compiled::OnOff;
        return made;
    }
    c.kind = Compiled::Sections;
    const QStringList parts = sections(namedNumberPattern(pattern));
    // A missing or empty section falls back to the first one.
    c.positive = parseNumber(parts[0]);
    // An empty section counts as absent: "0;;z" uses the first section for negatives and the third
    // for zero.
    c.hasNegative = parts.size() > 1 && !parts[1].isEmpty();
    c.hasZero = parts.size() > 2 && !parts[2].isEmpty();
    if (c.hasNegative)
        c.negative = parseNumber(parts[1]);
    if (c.hasZero)
        c.zero = parseNumber(parts[2]);
    return made;
}

QString NumberFormat::operator()(double value) const
{
    const Compiled &c = *compiled_;
    switch (c.kind) {
    case Compiled::General:
        return detail::generalNumber(value, true);
    // The three word pairs test the value directly, before the check for infinities and NaN, so
    // any nonzero value takes the first word.
    case Compiled::YesNo:
        return value != 0 ? QStringLiteral("Yes") : QStringLiteral("No");
    case Compiled::TrueFalse:
        return value != 0 ? QStringLiteral("True") : QStringLiteral("False");
    case Compiled::OnOff:
        return value != 0 ? QStringLiteral("On") : QStringLiteral("Off");
    case Compiled::Sections:
        break;
    }
    // Infinities and NaN have no digits to fit into places, so they skip the sections.
    if (!std::isfinite(value))
        return detail::generalNumber(value, true);
    // The exact value is tested, not the rounded one: 0.001 under "0.00;;z" still uses the first
    // section.
    if (value == 0 && c.hasZero)
        return formatWith(0, false, c.zero);
    // A negative section shows the sign in its own way, so no minus is added: -5 under "0;(0)"
    // gives "(5)". In the fallback below formatWith writes the minus.
    if (value < 0 && c.hasNegative)
        return formatWith(-value, false, c.negative);
    return formatWith(std::fabs(value), value < 0, c.positive);
}

QString Format(double value, const QString &pattern)
{
    // The pattern is compiled anew on each call; a loop over many values can keep one NumberFormat
    // instead.
    return NumberFormat(pattern)(value);
}

QString Format(const QDateTime &value, const QString &pattern)
{
    return formatDate(value, pattern);
}

QString Format(const QDate &value, const QString &pattern)
{
    // Midnight as the time makes the general format show the date alone.
    return formatDate(QDateTime(value, QTime(0, 0)), pattern);
}

QString Format(const QTime &value, const QString &pattern)
{
    // NoDate marks the date part as absent, so the general format shows the time alone unless it
    // is midnight.
    return formatDate(QDateTime(NoDate, value), pattern);
}

} // namespace vb
