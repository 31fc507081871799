#pragma once
// A growing little-endian byte buffer: the one way the file layer lays out
// binary structures, so every field is written with its exact width.
//
// The storage is kept a little ahead of what was written, so a field is one
// copy into place: writers of large files call these many millions of
// times. Reserve() sets aside room without touching it: memory that a large
// reservation does not need is never filled.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace tarvo::sheet::xls {

class ByteWriter {
  public:
    void U8(std::uint8_t v) { *Grow(1) = v; }
    void U16(std::uint16_t v) {
        std::uint8_t* p = Grow(2);
        p[0] = static_cast<std::uint8_t>(v);
        p[1] = static_cast<std::uint8_t>(v >> 8);
    }
    void U32(std::uint32_t v) {
        std::uint8_t* p = Grow(4);
        for (int i = 0; i < 4; ++i) {
            p[i] = static_cast<std::uint8_t>(v >> (8 * i));
        }
    }
    void U64(std::uint64_t v) {
        std::uint8_t* p = Grow(8);
        for (int i = 0; i < 8; ++i) {
            p[i] = static_cast<std::uint8_t>(v >> (8 * i));
        }
    }
    void F64(double v) { U64(std::bit_cast<std::uint64_t>(v)); }
    void Bytes(std::span<const std::uint8_t> data) {
        if (!data.empty()) {
            std::memcpy(Grow(data.size()), data.data(), data.size());
        }
    }
    void Zeros(std::size_t count) {
        if (count > 0) {
            std::memset(Grow(count), 0, count);
        }
    }

    void PatchU8(std::size_t at, std::uint8_t v) { bytes_[at] = v; }
    void PatchU16(std::size_t at, std::uint16_t v) {
        bytes_[at] = static_cast<std::uint8_t>(v);
        bytes_[at + 1] = static_cast<std::uint8_t>(v >> 8);
    }
    void PatchU32(std::size_t at, std::uint32_t v) {
        PatchU16(at, static_cast<std::uint16_t>(v));
        PatchU16(at + 2, static_cast<std::uint16_t>(v >> 16));
    }

    std::size_t Size() const { return size_; }
    // Empties the writer; its storage stays for what is written next.
    void Clear() { size_ = 0; }
    void Reserve(std::size_t n) { bytes_.reserve(n); }
    std::span<const std::uint8_t> View() const { return {bytes_.data(), size_}; }
    std::vector<std::uint8_t> Take() {
        bytes_.resize(size_);
        size_ = 0;
        return std::move(bytes_);
    }

  private:
    // Room for n more bytes; returns where they go.
    std::uint8_t* Grow(std::size_t n) {
        if (bytes_.size() - size_ < n) {
            MakeRoom(n);
        }
        std::uint8_t* at = bytes_.data() + size_;
        size_ += n;
        return at;
    }

    // The room grows by a step within the reserved capacity (doubling the
    // capacity when it is used up). Out of line, so that Grow stays small
    // enough to be inlined into every field write.
    void MakeRoom(std::size_t n);

    std::vector<std::uint8_t> bytes_;  // bytes_.size() is the room, size_ what was written
    std::size_t size_ = 0;
};

}  // namespace tarvo::sheet::xls
