#pragma once
// The one hexadecimal codec: two upper-case digits per byte out, either
// case in. Header-only and Qt-free (the file library uses it too); the
// QString side is in QtHex.h.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::bytes {

enum class HexCase { Upper, Lower };

// Value of one hexadecimal digit (either case), -1 for any other character.
constexpr int hexDigit(char32_t c)
{
    if (c >= U'0' && c <= U'9')
        return int(c - U'0');
    if (c >= U'A' && c <= U'F')
        return int(c - U'A' + 10);
    if (c >= U'a' && c <= U'f')
        return int(c - U'a' + 10);
    return -1;
}

// The two digits of `byte`, most significant first.
template <class CharT>
constexpr void encodeHexByte(std::uint8_t byte, CharT *out, HexCase letters = HexCase::Upper)
{
    const char *digits = letters == HexCase::Upper ? "0123456789ABCDEF" : "0123456789abcdef";
    out[0] = CharT(digits[byte >> 4]);
    out[1] = CharT(digits[byte & 15]);
}

// Writes 2 * bytes.size() digits to `out`.
template <class CharT>
constexpr void encodeHex(std::span<const std::uint8_t> bytes, CharT *out,
                         HexCase letters = HexCase::Upper)
{
    for (std::size_t i = 0; i < bytes.size(); ++i)
        encodeHexByte(bytes[i], out + 2 * i, letters);
}

inline std::string toHex(std::span<const std::uint8_t> bytes, HexCase letters = HexCase::Upper)
{
    std::string out(2 * bytes.size(), '0');
    encodeHex(bytes, out.data(), letters);
    return out;
}

// The byte spelt by the two digits at `at`, or nothing when either is not
// a hexadecimal digit or the text ends first.
template <class CharT>
constexpr std::optional<std::uint8_t> hexByteAt(std::basic_string_view<CharT> text, std::size_t at)
{
    if (at >= text.size() || text.size() - at < 2)
        return std::nullopt;
    const int hi = hexDigit(char32_t(text[at])), lo = hexDigit(char32_t(text[at + 1]));
    if (hi < 0 || lo < 0)
        return std::nullopt;
    return std::uint8_t(hi << 4 | lo);
}

// The bytes of a hexadecimal text; nothing for an odd length or any
// character that is not a digit (badAt, when given, receives its index).
template <class CharT>
std::optional<std::vector<std::uint8_t>> decodeHex(std::basic_string_view<CharT> text,
                                                   std::size_t *badAt = nullptr)
{
    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (hexDigit(char32_t(text[i])) >= 0)
            continue;
        if (badAt)
            *badAt = i;
        return std::nullopt;
    }
    if (text.size() % 2) {
        if (badAt)
            *badAt = text.size();
        return std::nullopt;
    }
    for (std::size_t i = 0; i < text.size(); i += 2)
        out.push_back(*hexByteAt(text, i));
    return out;
}

inline std::optional<std::vector<std::uint8_t>> decodeHex(std::string_view text,
                                                          std::size_t *badAt = nullptr)
{
    return decodeHex<char>(text, badAt);
}

} // namespace platform::bytes
