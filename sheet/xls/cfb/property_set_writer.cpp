#include "property_set_writer.h"

#include <array>
#include <string>
#include <utility>
#include <variant>

#include "../byte_writer.h"
#include "../text_encoding.h"

namespace tarvo::sheet::xls::cfb {
namespace {

using FormatId = std::array<std::uint8_t, 16>;
// F29F85E0-4FF9-1068-AB91-08002B27B3D9, stored as the GUID's bytes.
constexpr FormatId kSummaryInformation = {0xE0, 0x85, 0x9F, 0xF2, 0xF9, 0x4F, 0x68, 0x10,
                                          0xAB, 0x91, 0x08, 0x00, 0x2B, 0x27, 0xB3, 0xD9};
// D5CDD502-2E9C-101B-9397-08002B2CF9AE.
constexpr FormatId kDocumentSummaryInformation = {0x02, 0xD5, 0xCD, 0xD5, 0x9C, 0x2E, 0x1B, 0x10,
                                                  0x93, 0x97, 0x08, 0x00, 0x2B, 0x2C, 0xF9, 0xAE};

constexpr std::uint32_t kCodePageId = 1;
constexpr std::uint32_t kTitleId = 2;
constexpr std::uint32_t kApplicationNameId = 0x12;
constexpr std::uint16_t kTypeI2 = 2;       // VT_I2
constexpr std::uint16_t kTypeLpwstr = 31;  // VT_LPWSTR
constexpr std::int16_t kCodePageUtf16 = 1200;

using PropertyValue = std::variant<std::int16_t, std::u16string>;
using Property = std::pair<std::uint32_t, PropertyValue>;

void WriteValue(ByteWriter& out, const PropertyValue& value) {
    if (const auto* i = std::get_if<std::int16_t>(&value)) {
        out.U32(kTypeI2);
        out.U16(static_cast<std::uint16_t>(*i));
        out.U16(0);  // padding to 4 bytes
        return;
    }
    const auto& text = std::get<std::u16string>(value);
    out.U32(kTypeLpwstr);
    out.U32(static_cast<std::uint32_t>(text.size() + 1));  // characters with the terminator
    for (char16_t c : text) {
        out.U16(c);
    }
    out.U16(0);
    if ((text.size() + 1) % 2 != 0) {
        out.U16(0);  // padding to 4 bytes
    }
}

std::vector<std::uint8_t> PropertySetStream(const FormatId& formatId,
                                            const std::vector<Property>& properties) {
    ByteWriter section;
    section.U32(0);  // section size, patched below
    section.U32(static_cast<std::uint32_t>(properties.size()));
    const std::size_t table = section.Size();
    section.Zeros(8 * properties.size());
    for (std::size_t i = 0; i < properties.size(); ++i) {
        section.PatchU32(table + 8 * i, properties[i].first);
        section.PatchU32(table + 8 * i + 4, static_cast<std::uint32_t>(section.Size()));
        WriteValue(section, properties[i].second);
    }
    section.PatchU32(0, static_cast<std::uint32_t>(section.Size()));

    ByteWriter out;
    out.U16(0xFFFE);      // byte order
    out.U16(0);           // format version
    out.U32(0x00020006);  // originating system: Win32, version 6
    out.Zeros(16);        // class id
    out.U32(1);           // one section
    out.Bytes(formatId);
    out.U32(48);  // section offset: right after this header
    out.Bytes(section.View());
    return out.Take();
}

}  // namespace

std::vector<std::uint8_t> SummaryInformationStream(std::string_view title,
                                                   std::string_view applicationName) {
    std::vector<Property> properties;
    properties.emplace_back(kCodePageId, kCodePageUtf16);
    if (!title.empty()) {
        properties.emplace_back(kTitleId, Utf8ToUtf16(title));
    }
    properties.emplace_back(kApplicationNameId, Utf8ToUtf16(applicationName));
    return PropertySetStream(kSummaryInformation, properties);
}

std::vector<std::uint8_t> DocumentSummaryInformationStream() {
    return PropertySetStream(kDocumentSummaryInformation, {{kCodePageId, kCodePageUtf16}});
}

}  // namespace tarvo::sheet::xls::cfb
