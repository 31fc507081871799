#include "property_set_reader.h"

#include "../biff/unicode_text.h"
#include "../byte_reader.h"
#include "../read_failure.h"

namespace tarvo::sheet::xls::cfb {
namespace {

constexpr std::uint32_t kCodePageId = 1;
constexpr std::uint32_t kTitleId = 2;
constexpr std::uint32_t kTypeI2 = 2, kTypeLpstr = 30, kTypeLpwstr = 31;
constexpr std::uint16_t kUtf16 = 1200, kUtf8 = 65001;

std::optional<std::string> Title(std::span<const std::uint8_t> stream) {
    ByteReader header(stream, "属性集");
    header.Skip(24);
    if (header.U32() < 1)
        return std::nullopt;
    header.Skip(16);  // format id of the first section: the summary information
    std::uint32_t sectionAt = header.U32();
    if (sectionAt > stream.size())
        return std::nullopt;
    auto section = stream.subspan(sectionAt);
    ByteReader r(section, "属性集");
    r.U32();  // section size
    std::uint32_t count = r.U32();
    if (count > r.Remaining() / 8)
        return std::nullopt;
    std::optional<std::uint32_t> titleAt;
    std::uint16_t codePage = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t id = r.U32(), offset = r.U32();
        if (offset + 8 > section.size())
            continue;
        if (id == kTitleId)
            titleAt = offset;
        if (id == kCodePageId) {
            ByteReader v(section.subspan(offset), "属性");
            if (v.U32() == kTypeI2)
                codePage = v.U16();
        }
    }
    if (!titleAt)
        return std::nullopt;
    ByteReader v(section.subspan(*titleAt), "属性");
    std::uint32_t type = v.U32();
    std::uint32_t length = v.U32();
    std::u16string units;
    if (type == kTypeLpwstr || (type == kTypeLpstr && codePage == kUtf16)) {
        const std::size_t chars = type == kTypeLpwstr ? length : length / 2;
        if (chars > v.Remaining() / 2)
            return std::nullopt;
        for (std::size_t i = 0; i < chars; ++i)
            units.push_back(v.U16());
    } else if (type == kTypeLpstr) {
        auto bytes = v.Bytes(std::min<std::size_t>(length, v.Remaining()));
        std::string text(bytes.begin(), bytes.end());
        while (!text.empty() && text.back() == '\0')
            text.pop_back();
        if (codePage == kUtf8)
            return text;
        for (char c : text)
            if (static_cast<unsigned char>(c) >= 0x80)
                return std::nullopt;  // an ANSI code page
        return text;
    } else {
        return std::nullopt;
    }
    while (!units.empty() && units.back() == 0)
        units.pop_back();
    std::string text;
    biff::reading::AppendUtf8(text, units);
    return text;
}

}  // namespace

std::optional<std::string> ReadSummaryTitle(std::span<const std::uint8_t> stream) {
    try {
        return Title(stream);
    } catch (const ReadFailure&) {
        return std::nullopt;
    }
}

}  // namespace tarvo::sheet::xls::cfb
