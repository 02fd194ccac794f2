#pragma once
// A small writer of configuration frames for the tests, placing bytes at
// the frame positions written out here (not through the program's layout
// table), so a wrong row in that table shows as a wrong decoded value.

#include "common/Crc.h"

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

namespace recordtest {

struct Frame {
    std::vector<std::uint8_t> bytes;

    // A frame of `size` bytes under `header` (16 characters), zero data.
    Frame(const char *header, std::size_t size) : bytes(size, 0)
    {
        for (int i = 0; i < 16; ++i)
            bytes[std::size_t(i)] = std::uint8_t(header[i]);
    }

    Frame &put(std::size_t at, std::size_t width, std::uint64_t value)
    {
        for (std::size_t i = 0; i < width; ++i)
            bytes[at + i] = std::uint8_t(value >> (8 * (width - 1 - i)));
        return *this;
    }
    Frame &put(std::size_t at, const std::vector<std::uint8_t> &run)
    {
        for (std::size_t i = 0; i < run.size(); ++i)
            bytes[at + i] = run[i];
        return *this;
    }
    Frame &text(std::size_t at, const std::string &s)
    {
        return put(at, std::vector<std::uint8_t>(s.begin(), s.end()));
    }

    // The frame with its CRC (over all bytes before the last four) as hex text.
    QString hex() const
    {
        std::vector<std::uint8_t> b = bytes;
        const std::uint32_t crc = common::frameCrc(b.data(), b.size() - 4);
        for (int i = 0; i < 4; ++i)
            b[b.size() - 4 + std::size_t(i)] = std::uint8_t(crc >> (24 - 8 * i));
        QString out;
        for (std::uint8_t x : b)
            out += QStringLiteral("%1").arg(x, 2, 16, QLatin1Char('0')).toUpper();
        return out;
    }
};

inline std::vector<std::uint8_t> clock(int y, int mo, int d, int h, int mi, int s)
{
    return {std::uint8_t(y), std::uint8_t(mo), std::uint8_t(d), 0, 0,
            std::uint8_t(h), std::uint8_t(mi), std::uint8_t(s), 0};
}

// The golden VX300 record: every field the VX300 carries set, the VX400's
// own bytes holding values it must not read.
inline Frame goldenVx300()
{
    Frame f("DCMx0100000444FF", 444);
    f.put(16, 1, 0x0A).put(17, 1, 0x10).put(20, clock(21, 3, 10, 14, 30, 5));
    f.put(32, 4, 12345).put(36, 4, 5000).put(40, 2, 1024).put(42, 2, 2048).put(44, 2, 2);
    f.put(46, 1, 16).put(47, 1, 1).put(48, 1, 4).put(49, 1, 1).put(50, 1, 1).put(51, 1, 64);
    f.put(52, {0x01, 0x01, 0x00, 0xEE, 0x01, 0x02, 0x00, 0xEE, 0x01, 0x03, 0x00, 0xEE, 0x02, 0x04,
               0x01, 0xEE});
    f.put(84, 4, 160)
        .put(88, 4, 120)
        .put(92, 4, 3)
        .put(98, 2, 1)
        .put(100, 2, 4)
        .put(102, 2, 10)
        .put(104, 2, 900);
    f.text(106, "Quarry Works Ltd")
        .text(138, "A. Operator")
        .text(170, "North Pit")
        .text(202, "Bench 4, face east");
    f.put(304, 1, 0x02).put(305, 1, 0x04);
    f.put(344, {3, 24, 1, 1, 1, 5, 1, 1, 1, 4}); // 344-353
    f.put(354, 1, 2).put(355, 1, 8);
    f.put(356, 1, 4).put(357, 1, 2).put(358, 1, 9).put(359, 1, 9);
    f.put(360, 4, 320).put(368, 4, 130).put(376, 4, 0x1FFF).put(384, 4, 0xEFFF);
    f.put(392, 4, 150).put(396, 4, 50);
    f.put(404, 1, 1).put(405, 1, 4).put(406, 2, 60);
    f.put(408, clock(22, 4, 1, 7, 15, 0)).put(420, {0xFF, 0xFF, 1, 0, 0, 18, 0, 0, 0});
    f.put(432, 1, 1).put(433, 1, 'C');
    return f;
}

// The golden VX400 record: its own bytes set, the VX300's own bytes junk.
inline Frame goldenVx400()
{
    Frame f("DCMx0100000444FF", 444);
    f.put(16, 1, 0x0B).put(17, 1, 0x01).put(20, clock(24, 12, 31, 23, 59, 58));
    f.put(32, 4, 0).put(36, 4, 123456).put(40, 2, 8192).put(42, 2, 51200).put(44, 2, 0xABCD);
    f.put(46, 1, 14).put(47, 1, 1).put(48, 1, 12).put(49, 1, 7).put(50, 1, 2).put(51, 1, 5);
    f.put(84, 4, 4000)
        .put(88, 4, 4096)
        .put(92, 4, 10)
        .put(98, 2, 7)
        .put(100, 2, 7)
        .put(102, 2, 60)
        .put(104, 2, 3600);
    f.text(106, std::string(32, 'C'))
        .text(138, "Op")
        .text(170, "Loc")
        .text(202, std::string(100, 'n'));
    f.put(304, 1, 0x01).put(305, 1, 0x01);
    f.put(344, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    f.put(354, 1, 2).put(355, 1, 8).put(356, 1, 1).put(357, 1, 2).put(358, 1, 1).put(359, 1, 3);
    f.put(360, 4, 8000).put(368, 4, 4096).put(376, 4, 0xEFFF).put(384, 4, 2048);
    f.put(392, 4, 1).put(396, 4, 6000);
    f.put(404, 1, 0).put(405, 1, 1).put(406, 2, 0);
    f.put(408, clock(0, 0, 0, 0, 0, 0)).put(420, clock(25, 1, 31, 0, 0, 0));
    f.put(432, 1, 1).put(433, 1, 'A');
    return f;
}

inline Frame goldenModem()
{
    Frame f("DMMx0100000140FF", 140);
    f.put(16, 4, 1)
        .put(20, 2, 7)
        .text(22, "AT&F&C1&D2")
        .text(86, "ATDT")
        .text(118, "ATZ")
        .put(134, 1, 5)
        .put(135, 1, 10);
    return f;
}

inline Frame goldenFlash()
{
    Frame f("GFSx0100000040FF", 40);
    f.put(16, 4, 15000000).put(20, 4, 1777216).put(24, 2, 321).put(26, 2, 99).put(28, 2, 500);
    f.put(30, 1, 89).put(31, 1, 11).put(32, 4, 0x00010000);
    return f;
}

} // namespace recordtest
