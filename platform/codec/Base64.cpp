/*
 * Turns bytes into Base64 symbols and back, four symbols for three bytes, through a 24-bit value
 * in each direction. Decoding first drops line breaks and blanks, then checks the length, then
 * maps symbols through a table built once from the encoder's own alphabet, so the two directions
 * agree. The QString functions wrap the byte functions by way of Latin-1. A failure leaves as a
 * vb::Error, with no partial result.
 */
#include "platform/codec/Base64.h"

#include "platform/vb/Error.h"

#include <array>

namespace platform::codec {

namespace {

constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char Fill = '=';
constexpr int NotASymbol = -1;

const std::array<int, 256> &symbolValues()
{
    static const std::array<int, 256> values = [] {
        std::array<int, 256> v;
        v.fill(NotASymbol);
        for (int i = 0; i < 64; ++i)
            v[static_cast<unsigned char>(Alphabet[i])] = i;
        return v;
    }();
    return values;
}

[[noreturn]] void fail(int number, const char *text)
{
    throw vb::Error(number, text, "Base64Decode");
}

// The input without its CR LF pairs, tabs and blanks.
QByteArray withoutBreaks(const QByteArray &symbols)
{
    QByteArray kept;
    kept.reserve(symbols.size());
    for (qsizetype i = 0; i < symbols.size(); ++i) {
        const char c = symbols[i];
        // Only the pair is skipped; a lone CR or LF is kept, so the decoder rejects it by the
        // length or as a bad character.
        if (c == '\r' && i + 1 < symbols.size() && symbols[i + 1] == '\n') {
            ++i;
            continue;
        }
        if (c != '\t' && c != ' ')
            kept.append(c);
    }
    return kept;
}

} // namespace

QByteArray base64Encode(const QByteArray &bytes)
{
    QByteArray out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (qsizetype i = 0; i < bytes.size(); i += 3) {
        auto byteAt = [&](qsizetype k) {
            return k < bytes.size() ? static_cast<unsigned char>(bytes[k]) : 0u;
        };
        const unsigned value = byteAt(i) << 16 | byteAt(i + 1) << 8 | byteAt(i + 2);
        for (int shift = 18; shift >= 0; shift -= 6)
            out.append(Alphabet[(value >> shift) & 63]);
    }
    const qsizetype rest = bytes.size() % 3;
    // Missing bytes were coded as zeros, and the symbols that stand for them give way to fill: one
    // byte left over ends in two fill symbols, two bytes in one.
    if (rest > 0)
        out.replace(out.size() - (3 - rest), 3 - rest, QByteArray(3 - rest, Fill));
    return out;
}

QByteArray base64Decode(const QByteArray &symbols)
{
    const QByteArray kept = withoutBreaks(symbols);
    if (kept.size() % 4 != 0)
        fail(BadBase64String, "Bad Base64 string.");
    QByteArray out;
    out.reserve(kept.size() / 4 * 3);
    for (qsizetype i = 0; i < kept.size(); i += 4) {
        unsigned value = 0;
        int byteCount = 3;
        for (qsizetype k = i; k < i + 4; ++k) {
            int symbol = 0;
            if (kept[k] == Fill)
                --byteCount;
            else if ((symbol = symbolValues()[static_cast<unsigned char>(kept[k])]) == NotASymbol)
                fail(BadBase64Character, "Bad character In Base64 string.");
            // A fill symbol adds six zero bits. For TWE= the values 19, 22, 4 and 0 make 0x4D6100,
            // and a byteCount of 2 yields 0x4D 0x61.
            value = value * 64 + static_cast<unsigned>(symbol);
        }
        for (int b = 0; b < byteCount; ++b)
            out.append(static_cast<char>((value >> (16 - 8 * b)) & 0xFF));
    }
    return out;
}

QString Base64Encode(const QString &text)
{
    return QString::fromLatin1(base64Encode(text.toLatin1()));
}

QString Base64Decode(const QString &text)
{
    return QString::fromLatin1(base64Decode(text.toLatin1()));
}

} // namespace platform::codec
