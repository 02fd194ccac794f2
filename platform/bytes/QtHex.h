#pragma once
// The hexadecimal codec and the hex-text reader for Qt texts (Qt Core only).

#include "platform/bytes/ByteReader.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace platform::bytes {

inline std::u16string_view utf16View(QStringView text)
{
    return {text.utf16(), std::size_t(text.size())};
}

inline std::span<const std::uint8_t> byteSpan(const QByteArray &bytes)
{
    return {reinterpret_cast<const std::uint8_t *>(bytes.constData()), std::size_t(bytes.size())};
}

// Two upper-case digits per byte.
inline QString hexQString(std::span<const std::uint8_t> bytes)
{
    QString out(qsizetype(2 * bytes.size()), Qt::Uninitialized);
    encodeHex(bytes, reinterpret_cast<char16_t *>(out.data()));
    return out;
}

// Two upper-case digits per character, of its code's low byte.
inline QString hexOfLatin1(QStringView text)
{
    QString out(2 * text.size(), Qt::Uninitialized);
    auto *o = reinterpret_cast<char16_t *>(out.data());
    for (qsizetype i = 0; i < text.size(); ++i)
        encodeHexByte(std::uint8_t(text[i].unicode() & 0xFFu), o + 2 * i);
    return out;
}

// Reader of the bytes a hexadecimal text spells; the text must outlive it.
using QHexReader = BasicHexReader<char16_t>;
inline QHexReader hexReader(QStringView text)
{
    return hexReader(utf16View(text));
}

inline ByteReader byteReader(const QByteArray &bytes)
{
    return byteReader(byteSpan(bytes));
}

} // namespace platform::bytes
