// CRC-32 of instrument frames: the table and check values (the reply frames' check is
// link/ReplyFrame's, tests/link/ReplyFrameTest.cpp).
#include "common/Crc.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <QByteArray>

using namespace common;

// Checks frameCrc against fixed values and against zlib, whose result differs by a final
// inversion: the usual check value 0xCBF43926 becomes 0x340BC6D9 here.
TEST(Crc, TableAndCheckValue)
{
    Init_CRC_Table();
    EXPECT_EQ(CRC_Table[0], 0u);
    EXPECT_EQ(CRC_Table[1], 0x77073096u);
    EXPECT_EQ(CRC_Table[255], 0x2D02EF8Du);
    const QByteArray check("123456789");
    EXPECT_EQ(frameCrc(reinterpret_cast<const std::uint8_t *>(check.constData()), 9), 0x340BC6D9u);
}

TEST(Crc, AgreesWithZlibWithoutFinalInversion)
{
    QByteArray data;
    for (int i = 0; i < 1000; ++i)
        data.append(char((i * 37 + 11) & 0xFF));
    for (int n : {0, 1, 7, 64, 999, 1000}) {
        const auto *p = reinterpret_cast<const std::uint8_t *>(data.constData());
        const auto z = static_cast<std::uint32_t>(crc32(0L, p, uInt(n)));
        // XOR with all ones undoes zlib's last step; length 0 therefore expects 0xFFFFFFFF.
        EXPECT_EQ(frameCrc(p, std::size_t(n)), z ^ 0xFFFFFFFFu) << n;
    }
}
