/*
 * Checks hex text in both directions: bytes to text through toHex, hexQString and hexOfLatin1, and
 * text to bytes through decodeHex, which returns an optional and, on failure, the position of the
 * first bad digit. The last case feeds one direction into the other, so an error in either shows
 * as a changed byte.
 */
#include "platform/bytes/Hex.h"
#include "platform/bytes/QtHex.h"

#include <gtest/gtest.h>

namespace {

using namespace platform::bytes;

TEST(Hex, EncodesUpperCaseByDefault)
{
    const std::vector<std::uint8_t> bytes = {0x00, 0x0F, 0xA5, 0xFF};
    EXPECT_EQ(toHex(bytes), "000FA5FF");
    EXPECT_EQ(toHex(bytes, HexCase::Lower), "000fa5ff");
    EXPECT_EQ(toHex({}), "");
    EXPECT_EQ(hexQString(bytes), QStringLiteral("000FA5FF"));
    // A code above 0xFF loses its high bits: U+0141 becomes 41.
    EXPECT_EQ(hexOfLatin1(u"DSMx\u00FF\u0141"), QStringLiteral("44534D78FF41"))
        << "low byte of each code";
}

TEST(Hex, DecodesEitherCaseAndReportsTheFirstBadDigit)
{
    struct Case {
        const char *text;
        bool ok;
        std::size_t badAt;
    };
    const Case cases[] = {
        {"", true, 0},
        {"00fFa5", true, 0},
        // odd length: reported at the end
        {"0", false, 1},
        {"abc", false, 3},
        {"0g", false, 1},
        {"x0", false, 0},
        {"12 34", false, 2},
        {"1234\n", false, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // 99 is no position in the table, so a decoder that fails without storing one is caught.
        std::size_t bad = 99;
        const auto bytes = decodeHex(c.text, &bad);
        EXPECT_EQ(bytes.has_value(), c.ok);
        if (!c.ok) {
            EXPECT_EQ(bad, c.badAt);
        }
    }
    EXPECT_EQ(*decodeHex("00fFa5"), (std::vector<std::uint8_t>{0x00, 0xFF, 0xA5}));
    EXPECT_EQ(*decodeHex(std::u16string_view(u"0A")), (std::vector<std::uint8_t>{0x0A}));
}

TEST(Hex, RoundTripsEveryByte)
{
    std::vector<std::uint8_t> all(256);
    for (int i = 0; i < 256; ++i)
        all[std::size_t(i)] = std::uint8_t(i);
    EXPECT_EQ(*decodeHex(toHex(all)), all);
    EXPECT_EQ(*decodeHex(toHex(all, HexCase::Lower)), all);
    // Going on to 0x1FF catches a lookup that drops the high bits: U+0130 would then pass for '0',
    // which is 0x30.
    for (char32_t c = 0; c < 0x200; ++c) {
        const bool digit =
            (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        EXPECT_EQ(hexDigit(c) >= 0, digit) << int(c);
    }
}

} // namespace
