#include "biff_string.h"

#include <algorithm>

#include "../text_encoding.h"

namespace tarvo::sheet::xls::biff {

BiffString MakeBiffString(std::string_view utf8, std::size_t maxUnits) {
    BiffString s;
    s.units = TruncateUtf16(Utf8ToUtf16(utf8), maxUnits);
    s.wide = std::any_of(s.units.begin(), s.units.end(), [](char16_t c) { return c > 0xFF; });
    return s;
}

void WriteChars(ByteWriter& out, const BiffString& s, std::size_t from, std::size_t count) {
    for (std::size_t i = from; i < from + count; ++i) {
        if (s.wide) {
            out.U16(s.units[i]);
        } else {
            out.U8(static_cast<std::uint8_t>(s.units[i]));
        }
    }
}

void WriteFlagsAndChars(ByteWriter& out, const BiffString& s) {
    out.U8(s.Flags());
    WriteChars(out, s, 0, s.units.size());
}

void WriteString16(ByteWriter& out, const BiffString& s) {
    out.U16(static_cast<std::uint16_t>(s.units.size()));
    WriteFlagsAndChars(out, s);
}

void WriteString8(ByteWriter& out, const BiffString& s) {
    out.U8(static_cast<std::uint8_t>(s.units.size()));
    WriteFlagsAndChars(out, s);
}

}  // namespace tarvo::sheet::xls::biff
