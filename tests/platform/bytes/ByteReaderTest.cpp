/*
 * Checks a bounds-checked reader over raw bytes and its counterpart over hexadecimal text. Reads
 * move a cursor forward, at() gives a separate reader at an offset, and from() gives one whose
 * offsets count from a new base. A read that does not fit yields zero or nothing and marks that
 * reader failed for good, so calling code can read several fields and ask ok() once at the end.
 * The hex tests hold bad digits and odd ends to the same rule.
 */
#include "platform/bytes/ByteReader.h"
#include "platform/bytes/QtHex.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>

namespace {

using namespace platform::bytes;

// The bytes all differ, so a wrong order or offset shows in the value, and the last two have their
// top bit set, which the 16-bit signed read needs.
constexpr std::array<std::uint8_t, 6> Data = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xFE};

TEST(ByteReader, ReadsEveryWidthInBothOrders)
{
    ByteReader r = byteReader(Data);
    EXPECT_EQ(r.u8(), 0x12u);
    EXPECT_EQ(r.be16(), 0x3456u);
    EXPECT_EQ(r.position(), 3u);
    EXPECT_EQ(r.remaining(), 3u);
    EXPECT_TRUE(r.ok());

    EXPECT_EQ(byteReader(Data).le16(), 0x3412u);
    EXPECT_EQ(byteReader(Data).be32(), 0x12345678u);
    EXPECT_EQ(byteReader(Data).le32(), 0x78563412u);
    // 0x9AFE is 39678, and less 65536 it is -25858. The 32-bit value on the next line has its top
    // bit clear and stays positive.
    EXPECT_EQ(byteReader(Data).at(4).sbe16(), std::int16_t(0x9AFE - 0x10000));
    EXPECT_EQ(byteReader(Data).at(2).sbe32(), std::int32_t(0x56789AFE));
    EXPECT_EQ(byteReader(Data).at(2).bytes(4), (std::vector<std::uint8_t>{0x56, 0x78, 0x9A, 0xFE}));
}

// Every read that reaches past the end gives 0, fails, and nothing is read
// after it: the table names the reads done before it and the failing one.
TEST(ByteReader, AReadPastTheEndFailsAndStaysFailed)
{
    struct Case {
        const char *what;
        std::size_t start;
        // Lambdas without captures convert to this pointer. Each turns its outcome into a number
        // that is 0 when the read failed as it should.
        std::uint32_t (*read)(ByteReader &);
    };
    const Case cases[] = {
        {"u8 at the end", 6, [](ByteReader &r) { return std::uint32_t(r.u8()); }},
        {"be16 over the end", 5, [](ByteReader &r) { return std::uint32_t(r.be16()); }},
        {"le16 over the end", 5, [](ByteReader &r) { return std::uint32_t(r.le16()); }},
        {"be32 over the end", 3, [](ByteReader &r) { return r.be32(); }},
        {"le32 over the end", 4, [](ByteReader &r) { return r.le32(); }},
        {"sbe16 over the end", 5, [](ByteReader &r) { return std::uint32_t(r.sbe16()); }},
        {"bytes over the end", 2, [](ByteReader &r) { return std::uint32_t(r.bytes(5).size()); }},
        {"bytes of a huge count", 1,
         [](ByteReader &r) {
             // From offset 1 this count wraps the sum round to 0, so a check written as position +
             // count <= size would let it through.
             return std::uint32_t(r.bytes(std::numeric_limits<std::size_t>::max()).size());
         }},
        {"skip over the end", 4,
         [](ByteReader &r) { return std::uint32_t(r.skip(3).position() != 6); }},
        {"skip of a huge count", 1,
         [](ByteReader &r) {
             // Wrapping here would put the cursor back at 0 and read 0x12 instead of 0.
             return std::uint32_t(r.skip(std::numeric_limits<std::size_t>::max()).u8());
         }},
        {"seek past the end", 0, [](ByteReader &r) { return std::uint32_t(r.seek(7).u8()); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ByteReader r = byteReader(Data).at(c.start);
        EXPECT_EQ(c.read(r), 0u);
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.remaining(), 0u);
        // sticky: in-range offsets read nothing once failed
        EXPECT_EQ(r.seek(0).u8(), 0u);
        EXPECT_EQ(r.be16(), 0u);
        EXPECT_FALSE(r.ok());
    }
}

TEST(ByteReader, ReadsUpToTheLastByteAndSeeksToTheEnd)
{
    ByteReader r = byteReader(Data);
    EXPECT_EQ(r.skip(2).be32(), 0x56789AFEu);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.remaining(), 0u);
    // Offset 6, just past the last byte, is a valid place to stand, and reading no bytes there
    // succeeds; offset 7 fails in the table above.
    EXPECT_TRUE(r.seek(6).ok());
    EXPECT_TRUE(r.bytes(0).empty());
    EXPECT_TRUE(r.ok());

    // An empty input is not a failure in itself; only the first read from it is.
    ByteReader empty = byteReader(std::span<const std::uint8_t>());
    EXPECT_EQ(empty.remaining(), 0u);
    EXPECT_EQ(empty.u8(), 0u);
    EXPECT_FALSE(empty.ok());
}

TEST(ByteReader, FieldReadersAreIndependentAndRecordsCountFromTheirBase)
{
    // at() works on a const reader and leaves it unchanged, so the failure below stays in the
    // copy.
    const ByteReader whole = byteReader(Data);
    ByteReader shortField = whole.at(5);
    EXPECT_EQ(shortField.be16(), 0u);
    EXPECT_EQ(whole.at(0).be16(), 0x1234u) << "a failed field leaves the others readable";

    // The record has 6 - 2 = 4 bytes, and its offset 3 is offset 5 of the whole.
    const ByteReader record = whole.from(2);
    EXPECT_EQ(record.size(), 4u);
    EXPECT_EQ(record.at(0).be16(), 0x5678u);
    EXPECT_EQ(record.at(3).u8(), 0xFEu);
    EXPECT_FALSE(whole.from(7).ok());
    EXPECT_TRUE(whole.from(6).ok());
    EXPECT_EQ(whole.from(6).size(), 0u);
}

TEST(HexReader, ReadsTheBytesATextSpellsInEitherCase)
{
    // Sizes and offsets count bytes, not characters: twelve digits are six bytes.
    HexReader r = hexReader("12345678aBfE");
    EXPECT_EQ(r.size(), 6u);
    EXPECT_EQ(r.u8(), 0x12u);
    EXPECT_EQ(r.be16(), 0x3456u);
    EXPECT_EQ(r.le16(), 0xAB78u);
    EXPECT_EQ(r.u8(), 0xFEu);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(hexReader("0A0B0C0D").from(1).at(1).be16(), 0x0C0Du);
}

TEST(HexReader, BadDigitsAndOddEndsFailLikeShortReads)
{
    struct Case {
        const char *text;
        std::size_t at;
        int width; // 1, 2 or 4 bytes
    };
    // A bad digit spoils the whole read: "12 4" as a 16-bit word gives 0, not the 0x12 that its
    // first pair spells.
    const Case cases[] = {
        {"1G", 0, 1},   // bad low digit
        {"G1", 0, 1},   // bad high digit
        {"12 4", 0, 2}, // a space inside a word
        {"123", 1, 1},  // a trailing odd digit is no byte
        {"123", 0, 2},  {"1234567", 0, 4},
        {"", 0, 1},     {"0011\r\n", 2, 1}, // line end after the digits
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        HexReader r = hexReader(c.text).at(c.at);
        const std::uint32_t v = c.width == 1 ? r.u8() : c.width == 2 ? r.be16() : r.be32();
        EXPECT_EQ(v, 0u);
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.u8(), 0u);
    }
    // The first two bytes are good, but a failed bytes() returns none of them.
    HexReader r = hexReader("0102ZZ04");
    EXPECT_TRUE(r.bytes(3).empty());
    EXPECT_FALSE(r.ok());
}

TEST(HexReader, ReadsQtTexts)
{
    const QString text = QStringLiteral("AABBBBAA01");
    // A QStringView does not own its characters, so the text is kept in a variable that outlives
    // the reader.
    QHexReader r = hexReader(QStringView(text));
    EXPECT_EQ(r.be32(), 0xAABBBBAAu);
    EXPECT_EQ(r.u8(), 1u);
    // Unicode classes this character as a decimal digit, so a test such as QChar::isDigit() would
    // accept it.
    QHexReader wide = hexReader(QStringView(u"\uFF11A")); // a full-width one is no digit
    EXPECT_EQ(wide.u8(), 0u);
    EXPECT_FALSE(wide.ok());
}

} // namespace
