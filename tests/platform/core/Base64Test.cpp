// Base64 coding: the RFC 4648 vectors, what the decoder strips and what it refuses,
// and every byte value through both directions.
#include "platform/codec/Base64.h"
#include "platform/vb/Error.h"

#include <gtest/gtest.h>

using platform::codec::base64Decode;
using platform::codec::Base64Decode;
using platform::codec::base64Encode;
using platform::codec::Base64Encode;

namespace {

// The decoder's failure as number, source and text; "" when it decodes.
std::string failureOf(const QByteArray &symbols)
{
    try {
        base64Decode(symbols);
        return {};
    } catch (const vb::Error &e) {
        return std::to_string(e.number()) + " " + e.source() + ": " + e.what();
    }
}

TEST(Base64, Rfc4648VectorsBothWays)
{
    const std::pair<const char *, const char *> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto &[plain, coded] : vectors) {
        EXPECT_EQ(Base64Encode(QString::fromLatin1(plain)), QString::fromLatin1(coded)) << plain;
        EXPECT_EQ(Base64Decode(QString::fromLatin1(coded)), QString::fromLatin1(plain)) << coded;
    }
}

TEST(Base64, DecoderDropsCrLfPairsTabsAndBlanksButNotALoneBreak)
{
    EXPECT_EQ(base64Decode("Zm9v\r\nYmFy"), "foobar");
    EXPECT_EQ(base64Decode(" Zm9v\tYm\r\nFy "), "foobar");
    EXPECT_EQ(failureOf("Zm9v\nYmFy"), "1 Base64Decode: Bad Base64 string.");
    EXPECT_EQ(failureOf("Zm9\rv"), "1 Base64Decode: Bad Base64 string.");
    EXPECT_EQ(failureOf("Zm9\nvYmF"), "2 Base64Decode: Bad character In Base64 string.");
}

TEST(Base64, SymbolsAreCaseSensitiveAndBadInputFailsWithItsNumber)
{
    EXPECT_EQ(base64Decode("AAAA"), QByteArray(3, '\0'));
    EXPECT_EQ(base64Decode("aaaa"), QByteArray("\x69\xA6\x9A", 3)); // "a" is 26
    EXPECT_EQ(failureOf("Zm9vY"), "1 Base64Decode: Bad Base64 string.");
    EXPECT_EQ(failureOf("Zm-v"), "2 Base64Decode: Bad character In Base64 string.");
    // A fill symbol counts wherever it stands, as the stored logons were always read.
    EXPECT_EQ(base64Decode("Z=9v").size(), 2);
}

TEST(Base64, EveryByteValueRoundTrips)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    for (int cut = 254; cut <= 256; ++cut) { // lengths 3k+2, 3k and 3k+1
        const QByteArray part = all.left(cut);
        EXPECT_EQ(base64Decode(base64Encode(part)), part) << cut;
        EXPECT_EQ(base64Encode(part), part.toBase64()) << cut;
    }
    const QString high = QStringLiteral("\u00e9\u00ff\u0080");
    EXPECT_EQ(Base64Decode(Base64Encode(high)), high);
}

} // namespace
