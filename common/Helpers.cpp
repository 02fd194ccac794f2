/*
 * Converts hexadecimal text to numbers, month names to month numbers and back, and raw bytes to
 * hexadecimal text. The hexadecimal conversion also overwrites the shared Conversion_Result, so
 * read that before converting again.
 */
#include "common/Helpers.h"

#include "common/EventRecord.h"

#include <QLocale>

namespace common {

double Hex_To_Dec(QString& text)
{
    text = text.toUpper();
    // The const cast selects the other overload; without it this function would call itself
    // without end.
    return Hex_To_Dec(static_cast<const QString&>(text));
}

double Hex_To_Dec(const QString& text)
{
    double value = 0;
    double place = 1;
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        const char16_t c = text[i].toUpper().unicode();
        int d = -1;
        if (c >= u'0' && c <= u'9') d = c - u'0';
        else if (c >= u'A' && c <= u'F') d = c - u'A' + 10;
        // "1G" gives 16: G leaves d at -1 and adds nothing, yet place still grows to 16 for the 1.
        if (d > 0) value += d * place;
        place *= 16;
    }
    Conversion_Result = value;
    return value;
}

QString Month_Name(int month)
{
    if (month < 1 || month > 12) return QString();
    return QLocale::system().monthName(month, QLocale::ShortFormat);
}

int Month_Number(const QString& name)
{
    static const char* const english[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                          "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    // A name found in both lists takes the locale's number, because this loop runs first.
    for (int m = 1; m <= 12; ++m)
        if (Month_Name(m) == name) return m;
    for (int m = 1; m <= 12; ++m)
        if (name == QLatin1String(english[m - 1])) return m;
    return 0;
}

QString hexText(const char* data, qsizetype size)
{
    static const char digits[] = "0123456789ABCDEF";
    QString out(size * 2, Qt::Uninitialized);
    QChar* o = out.data();
    for (qsizetype i = 0; i < size; ++i) {
        // A plain char may be negative, which would index before the digits table.
        const auto b = static_cast<unsigned char>(data[i]);
        *o++ = QLatin1Char(digits[b >> 4]);
        *o++ = QLatin1Char(digits[b & 15]);
    }
    return out;
}

} // namespace common
