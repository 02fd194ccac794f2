/*
 * Reads hexadecimal text into a double and leaves the same value in the shared Conversion_Result,
 * which the next conversion overwrites.
 */
#include "common/HexValue.h"

#include "common/EventRecord.h"
#include "platform/bytes/QtHex.h"

namespace common {

double Hex_To_Dec(QString &text)
{
    text = text.toUpper();
    // The const cast prevents endless recursion into this overload.
    return Hex_To_Dec(static_cast<const QString &>(text));
}

double Hex_To_Dec(const QString &text)
{
    double value = 0;
    double place = 1;
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        const int d = platform::bytes::hexDigit(text[i].unicode());
        if (d > 0)
            value += d * place;
        place *= 16;
    }
    Conversion_Result = value;
    return value;
}

} // namespace common
