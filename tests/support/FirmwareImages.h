#pragma once
// Generated firmware images for tests: S-record text (an S0 header, S3
// records of 32 data bytes from the model's load address, an S7 end record,
// CR LF line ends) and binary images carrying the CRC-32 of the rest in their
// last four bytes, big-endian. Any size; no image from elsewhere.
// Header-only; link vxfile_fixture (its CRC is the independent reference).

#include "vxfile/fixture/Fixture.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace fwfixture {

enum class Model { Mcore, Msp430, Vx400 };

inline std::uint32_t loadAddress(Model m)
{
    switch (m) {
    case Model::Mcore:
        return 0x0000A000u;
    case Model::Msp430:
        return 0x00001100u;
    case Model::Vx400:
        break;
    }
    return 0x80000000u;
}

// One record: type digit, address of `addressBytes` bytes, data; the byte
// count and checksum as the S-record format defines them.
inline std::string sRecord(char type, std::uint32_t address, int addressBytes,
                           const std::vector<std::uint8_t> &data)
{
    std::vector<std::uint8_t> body;
    body.push_back(static_cast<std::uint8_t>(addressBytes + data.size() + 1));
    for (int i = addressBytes - 1; i >= 0; --i)
        body.push_back(static_cast<std::uint8_t>(address >> (8 * i)));
    body.insert(body.end(), data.begin(), data.end());
    unsigned sum = 0;
    for (std::uint8_t b : body)
        sum += b;
    body.push_back(static_cast<std::uint8_t>(255 - (sum & 0xFF)));
    std::string line = std::string("S") + type;
    char hex[3];
    for (std::uint8_t b : body) {
        std::snprintf(hex, sizeof hex, "%02X", b);
        line += hex;
    }
    return line;
}

inline std::vector<std::uint8_t> pattern(std::size_t size, std::uint32_t seed)
{
    std::vector<std::uint8_t> out(size);
    std::uint32_t x = seed * 2654435761u + 1;
    for (auto &b : out) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        b = static_cast<std::uint8_t>(x);
    }
    return out;
}

// The records of an image of `dataBytes` bytes (32 a record, the last one shorter).
inline std::vector<std::string> sRecordLines(Model m, std::size_t dataBytes, std::uint32_t seed = 1)
{
    std::vector<std::string> lines{sRecord('0', 0, 2, {'F', 'W', 'T', 'E', 'S', 'T'})};
    const std::vector<std::uint8_t> data = pattern(dataBytes, seed);
    for (std::size_t at = 0; at < data.size(); at += 32) {
        const std::size_t n = std::min<std::size_t>(32, data.size() - at);
        lines.push_back(
            sRecord('3', loadAddress(m) + static_cast<std::uint32_t>(at), 4,
                    std::vector<std::uint8_t>(data.begin() + at, data.begin() + at + n)));
    }
    lines.push_back(sRecord('7', loadAddress(m), 4, {}));
    return lines;
}

inline std::string sRecordImage(Model m, std::size_t dataBytes, std::uint32_t seed = 1)
{
    std::string text;
    for (const std::string &line : sRecordLines(m, dataBytes, seed))
        text += line + "\r\n";
    return text;
}

// `size` bytes in all, the last four the CRC-32 of the others.
inline std::vector<std::uint8_t> binaryImage(std::size_t size, std::uint32_t seed = 1)
{
    std::vector<std::uint8_t> image = pattern(size < 4 ? 0 : size - 4, seed);
    const std::uint32_t crc = vxfile::fixture::crc32(image.data(), image.size());
    for (int i = 3; i >= 0; --i)
        image.push_back(static_cast<std::uint8_t>(crc >> (8 * i)));
    return image;
}

} // namespace fwfixture
