#pragma once
// BIFF8 text: one byte per character when every character is Latin-1
// ("compressed"), UTF-16 otherwise, with a flags byte saying which.
#include <cstdint>
#include <string>
#include <string_view>

#include "../byte_writer.h"

namespace tarvo::sheet::xls::biff {

struct BiffString {
    std::u16string units;
    bool wide = false;  // some unit is above U+00FF
    std::size_t CharBytes() const { return units.size() * (wide ? 2 : 1); }
    std::uint8_t Flags() const { return wide ? 0x01 : 0x00; }
};

// `maxUnits` bounds the length (longer texts are cut without splitting a pair).
BiffString MakeBiffString(std::string_view utf8, std::size_t maxUnits = 0xFFFF);

// Characters only (no length, no flags); `from`..`from+count` units.
void WriteChars(ByteWriter& out, const BiffString& s, std::size_t from, std::size_t count);
// Flags byte and characters, without a length (names, the SST's parts).
void WriteFlagsAndChars(ByteWriter& out, const BiffString& s);
// 16-bit length, flags, characters.
void WriteString16(ByteWriter& out, const BiffString& s);
// 8-bit length, flags, characters.
void WriteString8(ByteWriter& out, const BiffString& s);

}  // namespace tarvo::sheet::xls::biff
