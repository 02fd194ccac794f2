#pragma once
// Base64 coding of texts whose characters are single bytes (codes 0 to 255,
// the Latin-1 range): the standard alphabet of RFC 4648, "=" as the fill
// symbol, no line breaks.

#include <QByteArray>
#include <QString>

namespace platform::codec {

// The decoder's failures: vb::Error with these numbers, source "Base64Decode".
inline constexpr int BadBase64String = 1;    // "Bad Base64 string."
inline constexpr int BadBase64Character = 2; // "Bad character In Base64 string."

QByteArray base64Encode(const QByteArray &bytes);

// Removes every CR LF pair, tab and blank first; a lone CR or LF stays and
// fails. "=" counts as a fill symbol wherever it stands. Throws vb::Error.
QByteArray base64Decode(const QByteArray &symbols);

// The same on texts: each character is one byte (codes above 255 become "?").
QString Base64Encode(const QString &text);
QString Base64Decode(const QString &text);

} // namespace platform::codec
