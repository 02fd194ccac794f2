#pragma once
// Bounded readers of byte layouts: one over bytes, its twin over the
// hexadecimal text of bytes (two digits a byte). Header-only and Qt-free.
//
// Failure is sticky: a read past the end (or of a bad hex digit) returns 0,
// sets the failure and makes every later read return 0 too. A read of n
// bytes is checked as n <= remaining(), never by adding n to the position,
// so no length taken from the data can overflow the bounds test.
// For a field read at a fixed offset use at(offset), a fresh reader there:
// one short field then leaves the others readable; from(offset) gives a
// reader whose offsets count from a record's first byte.

#include "platform/bytes/Hex.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace platform::bytes {

// The bytes themselves.
class SpanSource {
public:
    explicit SpanSource(std::span<const std::uint8_t> data) : data_(data) {}
    std::size_t size() const { return data_.size(); }
    SpanSource tail(std::size_t from) const { return SpanSource(data_.subspan(from)); }
    bool get(std::size_t i, std::uint8_t &out) const
    {
        out = data_[i];
        return true;
    }

private:
    std::span<const std::uint8_t> data_;
};

// Byte i of a hexadecimal text: its digits 2i and 2i + 1 (a trailing odd
// digit is no byte).
template <class CharT> class HexSource {
public:
    explicit HexSource(std::basic_string_view<CharT> text) : text_(text) {}
    std::size_t size() const { return text_.size() / 2; }
    HexSource tail(std::size_t from) const { return HexSource(text_.substr(2 * from)); }
    bool get(std::size_t i, std::uint8_t &out) const
    {
        const auto b = hexByteAt(text_, 2 * i);
        out = b.value_or(0);
        return b.has_value();
    }

private:
    std::basic_string_view<CharT> text_;
};

template <class Source> class BasicByteReader {
public:
    explicit BasicByteReader(Source source) : src_(source) {}

    bool ok() const { return ok_; }
    std::size_t size() const { return src_.size(); }
    std::size_t position() const { return pos_; }
    // 0 once failed.
    std::size_t remaining() const { return ok_ ? src_.size() - pos_ : 0; }

    // A fresh reader of the same bytes at `offset` (failed when past the end).
    BasicByteReader at(std::size_t offset) const
    {
        BasicByteReader r(src_);
        r.seek(offset);
        return r;
    }

    // A reader of the bytes from `offset` on, whose offset 0 is this one's
    // `offset`: the base of a record (failed when past the end).
    BasicByteReader from(std::size_t offset) const
    {
        if (offset > src_.size())
            return at(offset);
        return BasicByteReader(src_.tail(offset));
    }

    // Moves to `offset` (the end itself is allowed); past the end fails.
    BasicByteReader &seek(std::size_t offset)
    {
        if (!ok_ || offset > src_.size())
            fail();
        else
            pos_ = offset;
        return *this;
    }
    BasicByteReader &skip(std::size_t n)
    {
        if (take(n))
            pos_ += n;
        return *this;
    }

    std::uint8_t u8() { return std::uint8_t(big(1)); }
    std::uint16_t be16() { return std::uint16_t(big(2)); }
    std::uint32_t be32() { return big(4); }
    std::uint16_t le16() { return std::uint16_t(little(2)); }
    std::uint32_t le32() { return little(4); }
    std::int16_t sbe16() { return std::int16_t(be16()); }
    std::int32_t sbe32() { return std::int32_t(be32()); }

    // n bytes, or none (and the failure) when fewer remain.
    std::vector<std::uint8_t> bytes(std::size_t n)
    {
        std::vector<std::uint8_t> out;
        if (!take(n))
            return out;
        out.resize(n);
        for (std::size_t i = 0; i < n && ok_; ++i)
            read(out[i]);
        if (!ok_)
            out.clear();
        return out;
    }

private:
    void fail()
    {
        ok_ = false;
        pos_ = src_.size();
    }
    bool take(std::size_t n)
    {
        if (ok_ && n <= src_.size() - pos_)
            return true;
        fail();
        return false;
    }
    void read(std::uint8_t &b)
    {
        if (src_.get(pos_, b))
            ++pos_;
        else
            fail();
    }
    std::uint32_t big(std::size_t n)
    {
        if (!take(n))
            return 0;
        std::uint32_t v = 0;
        for (std::size_t i = 0; i < n; ++i) {
            std::uint8_t b = 0;
            read(b);
            v = v << 8 | b;
        }
        return ok_ ? v : 0;
    }
    std::uint32_t little(std::size_t n)
    {
        if (!take(n))
            return 0;
        std::uint32_t v = 0;
        for (std::size_t i = 0; i < n; ++i) {
            std::uint8_t b = 0;
            read(b);
            v |= std::uint32_t(b) << (8 * i);
        }
        return ok_ ? v : 0;
    }

    Source src_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

using ByteReader = BasicByteReader<SpanSource>;
template <class CharT> using BasicHexReader = BasicByteReader<HexSource<CharT>>;
using HexReader = BasicHexReader<char>;

inline ByteReader byteReader(std::span<const std::uint8_t> data)
{
    return ByteReader(SpanSource(data));
}
inline ByteReader byteReader(const void *data, std::size_t size)
{
    return byteReader(std::span<const std::uint8_t>(static_cast<const std::uint8_t *>(data), size));
}
template <class CharT> BasicHexReader<CharT> hexReader(std::basic_string_view<CharT> text)
{
    return BasicHexReader<CharT>(HexSource<CharT>(text));
}
inline HexReader hexReader(std::string_view text)
{
    return hexReader<char>(text);
}

} // namespace platform::bytes
