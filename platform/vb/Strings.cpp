/*
 * Text functions over QString that translate between positions counted from 1 and Qt's positions
 * counted from 0. Bad positions, lengths and codes are refused with InvalidProcedureCall before Qt
 * sees them, since Qt has its own meanings for negative values. The searches add 1 to Qt's result,
 * which also turns its -1 for "not found" into 0. MidSet changes the text it is given; the others
 * leave theirs alone and return a result.
 */
#include "platform/vb/Strings.h"

namespace vb {
namespace {

void requireNonNegative(int n, const char *what)
{
    if (n < 0)
        throw Error(InvalidProcedureCall, std::string(what) + ": negative length");
}

} // namespace

QString Left(const QString &s, int length)
{
    requireNonNegative(length, "Left");
    return s.left(length);
}

QString Right(const QString &s, int length)
{
    requireNonNegative(length, "Right");
    return s.right(length);
}

QString Mid(const QString &s, int start, int length)
{
    if (start < 1)
        throw Error(InvalidProcedureCall, "Mid: start before the first character");
    // -1 is the default and stands for "up to the end", so only lengths below it are refused.
    if (length < -1)
        throw Error(InvalidProcedureCall, "Mid: negative length");
    // A start past the end gives an empty text here, while MidSet throws for it.
    if (start > s.size())
        return {};
    return length < 0 ? s.mid(start - 1) : s.mid(start - 1, length);
}

void MidSet(QString &s, int start, const QString &replacement, int length)
{
    if (start < 1 || start > s.size())
        throw Error(InvalidProcedureCall, "Mid: start outside the text");
    qsizetype n = replacement.size();
    if (length >= 0 && length < n)
        n = length;
    // Cut to the room left so that s keeps its length: "XYZ" put at 5 in "abcdef" has room for 2
    // characters and gives "abcdXY".
    n = std::min<qsizetype>(n, s.size() - (start - 1));
    s.replace(start - 1, n, replacement.left(n));
}

int InStr(const QString &s, const QString &find)
{
    return InStr(1, s, find);
}

int InStr(int start, const QString &s, const QString &find, bool ignoreCase)
{
    if (start < 1)
        throw Error(InvalidProcedureCall, "InStr: start before the first character");
    // This test comes before the one for an empty find, so an empty find in an empty text gives 0,
    // not start.
    if (s.isEmpty() || start > s.size())
        return 0;
    if (find.isEmpty())
        return start;
    return int(s.indexOf(find, start - 1, ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive)) +
           1;
}

int InStrRev(const QString &s, const QString &find)
{
    // An empty find counts as found at the last character, which is 0 for an empty s.
    if (find.isEmpty())
        return int(s.size());
    return int(s.lastIndexOf(find)) + 1;
}

int Len(const QString &s)
{
    return int(s.size());
}

QString LTrim(const QString &s)
{
    qsizetype i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    return s.mid(i);
}

QString RTrim(const QString &s)
{
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == ' ')
        --n;
    return s.left(n);
}

QString Trim(const QString &s)
{
    return LTrim(RTrim(s));
}

QString UCase(const QString &s)
{
    return s.toUpper();
}

QString LCase(const QString &s)
{
    return s.toLower();
}

QString Space(int count)
{
    requireNonNegative(count, "Space");
    return QString(count, ' ');
}

QString String(int count, QChar ch)
{
    requireNonNegative(count, "String");
    return QString(count, ch);
}

QString String(int count, const QString &firstCharOf)
{
    if (firstCharOf.isEmpty())
        throw Error(InvalidProcedureCall, "String: empty character");
    return String(count, firstCharOf[0]);
}

QString Chr(int code)
{
    if (code < 0 || code > 255)
        throw Error(InvalidProcedureCall, "Chr: code outside 0..255");
    return QString(QChar(char16_t(code)));
}

int Asc(const QString &s)
{
    if (s.isEmpty())
        throw Error(InvalidProcedureCall, "Asc: empty text");
    return s[0].unicode();
}

QString Replace(const QString &s, const QString &find, const QString &with)
{
    // QString::replace would match an empty find between all characters and insert the new text
    // there.
    if (find.isEmpty())
        return s;
    QString out = s;
    return out.replace(find, with);
}

} // namespace vb
