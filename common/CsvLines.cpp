#include "common/CsvLines.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace common {

namespace {

// The plain form of a finite value appended to out, without a text of its own.
void appendPlainNumber(QByteArray &out, double value)
{
    // 15 significant digits d.dddddddddddddde±x (as printf's "%.14e" gives
    // them, without its cost), then placed around the point.
    char sci[32];
    *std::to_chars(sci, sci + sizeof sci - 1, value, std::chars_format::scientific, 14).ptr = '\0';
    const bool negative = sci[0] == '-';
    const char *p = sci + (negative ? 1 : 0);
    char digits[16];
    int count = 0;
    for (; *p != 'e'; ++p)
        if (*p != '.')
            digits[count++] = *p;
    const int exponent = std::atoi(p + 1);
    while (count > 0 && digits[count - 1] == '0')
        --count;
    if (count == 0) {
        out += '0'; // zero, and never "-0"
        return;
    }
    if (negative)
        out += '-';
    if (exponent < 0) {
        out += "0.";
        out.append(-exponent - 1, '0');
        out.append(digits, count);
        return;
    }
    const int whole = exponent + 1; // digits before the point
    if (count <= whole) {
        out.append(digits, count);
        out.append(whole - count, '0');
    } else {
        out.append(digits, whole);
        out += '.';
        out.append(digits + whole, count - whole);
    }
}

} // namespace

QByteArray plainNumber(double value)
{
    QByteArray out;
    if (std::isfinite(value))
        appendPlainNumber(out, value);
    return out;
}

QString plainNumberText(double value)
{
    return QString::fromLatin1(plainNumber(value));
}

QByteArray latin1Bytes(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar c : text)
        bytes += latin1Byte(c);
    return bytes;
}

void CsvLines::separate()
{
    if (lineStarted_)
        bytes_ += ',';
    lineStarted_ = true;
}

CsvLines &CsvLines::text(const QString &value)
{
    separate();
    bytes_ += '"';
    for (const QChar c : value) {
        const char16_t u = c.unicode();
        if (u == '"')
            bytes_ += "\"\"";
        else if (u == '\r' || u == '\n')
            bytes_ += ' ';
        else
            bytes_ += latin1Byte(c);
    }
    bytes_ += '"';
    return *this;
}

CsvLines &CsvLines::text(const char *latin1)
{
    return text(QString::fromLatin1(latin1));
}

CsvLines &CsvLines::number(double value)
{
    separate();
    if (std::isfinite(value))
        appendPlainNumber(bytes_, value);
    return *this;
}

CsvLines &CsvLines::date(const QDate &value)
{
    separate();
    if (value.isValid())
        bytes_ += '#' + value.toString(QStringLiteral("yyyy-MM-dd")).toLatin1() + '#';
    return *this;
}

CsvLines &CsvLines::empty()
{
    separate();
    return *this;
}

CsvLines &CsvLines::end()
{
    bytes_ += "\r\n";
    lineStarted_ = false;
    return *this;
}

} // namespace common
