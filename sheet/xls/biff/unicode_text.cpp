#include "unicode_text.h"

#include "../read_failure.h"

namespace tarvo::sheet::xls::biff::reading {

void AppendUtf8(std::string& out, const std::u16string& units) {
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
}

bool ContinuedReader::Advance() {
    while (part_ < parts_.size() && pos_ >= parts_[part_].size()) {
        if (part_ + 1 >= parts_.size())
            return false;
        ++part_;
        pos_ = 0;
    }
    return part_ < parts_.size();
}

bool ContinuedReader::AtEnd() {
    return !Advance();
}

ContinuedReader::ContinuedReader(std::span<const std::span<const std::uint8_t>> parts)
    : parts_(parts) {
    if (parts_.empty())
        ThrowCorrupt("记录为空");
    for (const auto& p : parts_)
        total_ += p.size();
}

std::uint8_t ContinuedReader::U8() {
    if (!Advance())
        ThrowCorrupt("字符串表比应有的短");
    ++consumed_;
    return parts_[part_][pos_++];
}
std::uint16_t ContinuedReader::U16() {
    std::uint16_t lo = U8();
    return static_cast<std::uint16_t>(lo | (U8() << 8));
}
std::uint32_t ContinuedReader::U32() {
    std::uint32_t lo = U16();
    return lo | (static_cast<std::uint32_t>(U16()) << 16);
}

void ContinuedReader::Skip(std::size_t n) {
    while (n > 0) {
        if (!Advance())
            ThrowCorrupt("字符串表比应有的短");
        std::size_t take = std::min(n, parts_[part_].size() - pos_);
        pos_ += take;
        consumed_ += take;
        n -= take;
    }
}

void ContinuedReader::Characters(std::size_t count, bool wide, std::u16string& out) {
    while (count > 0) {
        if (pos_ >= parts_[part_].size()) {
            // The string goes on in the next CONTINUE body, which starts with
            // its own option byte.
            if (part_ + 1 >= parts_.size())
                ThrowCorrupt("字符串比记录长");
            ++part_;
            pos_ = 0;
            if (parts_[part_].empty())
                ThrowCorrupt("续记录为空");
            wide = (parts_[part_][pos_++] & 0x01) != 0;
            ++consumed_;
            continue;
        }
        const auto& p = parts_[part_];
        std::size_t unit = wide ? 2 : 1;
        std::size_t available = (p.size() - pos_) / unit;
        if (available == 0)
            ThrowCorrupt("字符在记录边界处被截断");
        std::size_t take = std::min(count, available);
        for (std::size_t i = 0; i < take; ++i) {
            out.push_back(wide ? static_cast<char16_t>(p[pos_] | (p[pos_ + 1] << 8))
                               : static_cast<char16_t>(p[pos_]));
            pos_ += unit;
        }
        consumed_ += take * unit;
        count -= take;
    }
}

RichString ReadRichString(ContinuedReader& in) {
    std::uint16_t count = in.U16();
    std::uint8_t options = in.U8();
    const bool wide = (options & 0x01) != 0;
    const bool phonetic = (options & 0x04) != 0;
    const bool rich = (options & 0x08) != 0;
    std::uint16_t runs = rich ? in.U16() : 0;
    std::uint32_t phoneticBytes = phonetic ? in.U32() : 0;
    if (count > in.RemainingBytes())
        ThrowCorrupt("字符串长度超出字符串表");
    std::u16string units;
    units.reserve(count);
    in.Characters(count, wide, units);
    in.Skip(std::size_t{runs} * 4);
    in.Skip(phoneticBytes);
    RichString s;
    AppendUtf8(s.text, units);
    s.hasRuns = runs > 0;
    return s;
}

namespace {
std::string ReadChars(ByteReader& in, std::size_t count, bool wide) {
    std::u16string units;
    auto bytes = in.Bytes(count * (wide ? 2 : 1));
    units.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        units.push_back(wide ? static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8))
                             : static_cast<char16_t>(bytes[i]));
    }
    std::string out;
    AppendUtf8(out, units);
    return out;
}
}  // namespace

std::string ReadStringNoCch(ByteReader& in, std::size_t count) {
    bool wide = (in.U8() & 0x01) != 0;
    return ReadChars(in, count, wide);
}
std::string ReadString16(ByteReader& in) {
    std::size_t count = in.U16();
    return ReadStringNoCch(in, count);
}
std::string ReadString8(ByteReader& in) {
    std::size_t count = in.U8();
    return ReadStringNoCch(in, count);
}

}  // namespace tarvo::sheet::xls::biff::reading
