/*
 * Decodes binary fields from a borrowed span by moving a cursor: each read first checks that
 * enough bytes remain, then steps past what it took, so fields must be read in their stored order.
 * The free Load functions take an explicit offset instead and do no check, for buffers whose
 * length the caller has already established.
 */
#pragma once
// Little-endian reads from a byte span, bounds-checked: reading past the end
// throws ReadFailure (corrupt), so no caller can run off its buffer.
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

#include "read_failure.h"

namespace tarvo::sheet::xls {

class ByteReader {
  public:
    explicit ByteReader(std::span<const std::uint8_t> bytes, const char* what = "记录")
        : bytes_(bytes), what_(what) {}

    std::size_t Position() const { return pos_; }
    std::size_t Remaining() const { return bytes_.size() - pos_; }
    bool AtEnd() const { return pos_ >= bytes_.size(); }

    void Skip(std::size_t n) {
        Need(n);
        pos_ += n;
    }
    std::uint8_t U8() {
        Need(1);
        return bytes_[pos_++];
    }
    std::uint16_t U16() {
        Need(2);
        auto v = static_cast<std::uint16_t>(bytes_[pos_] | (bytes_[pos_ + 1] << 8));
        pos_ += 2;
        return v;
    }
    std::int16_t I16() { return static_cast<std::int16_t>(U16()); }
    std::uint32_t U32() {
        Need(4);
        std::uint32_t v = 0;
        for (int i = 3; i >= 0; --i)
            v = (v << 8) | bytes_[pos_ + i];
        pos_ += 4;
        return v;
    }
    std::uint64_t U64() {
        // Two statements fix the order: the low half is stored first and must be read first.
        std::uint64_t lo = U32();
        std::uint64_t hi = U32();
        return lo | (hi << 32);
    }
    double F64() { return std::bit_cast<double>(U64()); }
    // Returns a view into the source bytes, not a copy, so it is valid only as long as they are.
    std::span<const std::uint8_t> Bytes(std::size_t n) {
        Need(n);
        auto s = bytes_.subspan(pos_, n);
        pos_ += n;
        return s;
    }

  private:
    // Compares against what remains rather than adding n to the position, so a huge n cannot wrap
    // around.
    void Need(std::size_t n) const {
        if (n > Remaining())
            ThrowCorrupt(std::string(what_) + "比应有的短");
    }
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
    const char* what_;
};

// The caller guarantees that at + 2 bytes exist.
inline std::uint16_t LoadU16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
inline std::uint32_t LoadU32(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
           (static_cast<std::uint32_t>(b[at + 2]) << 16) |
           (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

}  // namespace tarvo::sheet::xls
