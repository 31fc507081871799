/*
 * Turns the model's cell formats into the FONT, FORMAT and XF records of the workbook globals. The
 * constructor walks the formats in id order, encodes each one and lets formats with equal bytes
 * share a record; XfIndex() then translates a format id into the XF number a cell stores. Fonts
 * and XFs are numbered by their place in the stream, so Write() must emit them in just the order
 * in which the constructor numbered them. Too many distinct kinds end in a SheetError during
 * construction, before anything is written.
 */
#include "style_table.h"

#include <algorithm>
#include <string>

#include "biff_string.h"
#include "file_codes.h"
#include "record_ids.h"
#include "tarvo/sheet/sheet_error.h"

namespace tarvo::sheet::xls::biff {
namespace {

constexpr std::uint16_t kNormalWeight = 400;
constexpr std::uint16_t kBoldWeight = 700;
constexpr std::uint16_t kAutomaticPatternBack = 65;

// Stores the low byte first, as BIFF does, whatever the byte order of the machine.
void Put16(XfRecord& r, std::size_t at, std::uint16_t v) {
    r[at] = static_cast<std::uint8_t>(v);
    r[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(XfRecord& r, std::size_t at, std::uint32_t v) {
    Put16(r, at, static_cast<std::uint16_t>(v));
    Put16(r, at + 2, static_cast<std::uint16_t>(v >> 16));
}

// A border side's line style and colour; a side without a line has colour 0.
std::pair<std::uint32_t, std::uint32_t> Side(const BorderLine& line) {
    const std::uint32_t style = LineStyleCode(line.style);
    // Each colour has a field of 7 bits in the XF, and the mask keeps it from spilling into its
    // neighbour. Zeroing the colour of an absent line also lets formats that differ only there
    // share one XF.
    return {style, style == 0 ? 0u : ColourCode(line.colour) & 0x7Fu};
}

XfRecord StyleXf(bool normal) {
    XfRecord r{};
    Put16(r, 0, 0);       // font 0
    Put16(r, 2, 0);       // General
    Put16(r, 4, 0xFFF5);  // locked, style XF, no parent
    r[6] = 0x20;          // general, bottom aligned
    r[9] = normal ? 0x00 : 0xF4;
    Put16(r, 18, static_cast<std::uint16_t>(kAutomaticColour | (kAutomaticPatternBack << 7)));
    return r;
}

std::string FontErrorText() {
    return "工作簿的字体种类过多：.xls 文件最多可容纳 " + std::to_string(kMaxFontRecords) +
           " 种字体";
}

}  // namespace

// The result is also the key by which equal formats are found, so every byte must depend on the
// arguments alone; bytes not set here stay zero.
XfRecord EncodeCellXf(const CellFormat& f, std::uint16_t fontIndex,
                      std::uint16_t numberFormatIndex) {
    XfRecord r{};
    Put16(r, 0, fontIndex);
    Put16(r, 2, numberFormatIndex);
    Put16(r, 4, f.locked ? 0x0001 : 0x0000);  // cell XF whose parent is the Normal style (XF 0)
    // Horizontal alignment fills the low bits, wrapping is bit 3 and vertical alignment starts at
    // bit 4: codes 1 and 2 with wrapping give 1 + 8 + 32 = 0x29.
    r[6] = static_cast<std::uint8_t>(HorizontalCode(f.horizontal) | (f.wrapText ? 0x08 : 0x00) |
                                     (VerticalCode(f.vertical) << 4));
    r[7] = 0;     // no rotation
    r[8] = 0;     // no indent, no shrink
    r[9] = 0xFC;  // number format, font, alignment, border, fill and protection all set here
    const auto [left, leftColour] = Side(f.left);
    const auto [right, rightColour] = Side(f.right);
    const auto [top, topColour] = Side(f.top);
    const auto [bottom, bottomColour] = Side(f.bottom);
    // Four line styles of 4 bits each, then the left and right colours from bits 16 and 23. A left
    // line of style 1 in colour 8, alone, gives 0x00080001.
    Put32(r, 10,
          left | (right << 4) | (top << 8) | (bottom << 12) | (leftColour << 16) |
              (rightColour << 23));
    const std::uint32_t solid = f.fill ? 1u : 0u;
    Put32(r, 14, topColour | (bottomColour << 7) | (solid << 26));
    // A solid pattern is painted in its foreground colour, so the fill goes there and not into the
    // background.
    const std::uint16_t fore = f.fill ? *f.fill : kAutomaticColour;
    const std::uint16_t back = f.fill ? kAutomaticColour : kAutomaticPatternBack;
    Put16(r, 18, static_cast<std::uint16_t>((fore & 0x7F) | ((back & 0x7F) << 7)));
    return r;
}

// The bytes serve as the key for sharing fonts too. Clamping comes first, so heights of 9,000 and
// 10,000 twips both become 8,191 and end up as one font.
std::vector<std::uint8_t> EncodeFont(const FontFormat& font) {
    ByteWriter w;
    w.U16(
        static_cast<std::uint16_t>(std::clamp(font.heightTwips, 20, 8191)));  // 1 to 409.55 points
    // Bit 0 repeats the weight's boldness; some readers look only at it.
    w.U16(static_cast<std::uint16_t>((font.bold ? 0x01 : 0) | (font.italic ? 0x02 : 0) |
                                     (font.strikeout ? 0x08 : 0)));
    w.U16(font.colour ? *font.colour : kAutomaticFontColour);
    w.U16(font.bold ? kBoldWeight : kNormalWeight);
    w.U16(0);  // no super- or subscript
    w.U8(UnderlineCode(font.underline));
    w.U8(font.family);
    w.U8(font.charset);
    w.U8(0);
    // A font name has 1 to 31 characters.
    WriteString8(w, MakeBiffString(font.name.empty() ? FontFormat{}.name : font.name, 31));
    return w.Take();
}

int BuiltInNumberFormat(const std::string& code) {
    // Only formats whose code is the same in every locale are referred to by
    // number; every other code gets its own FORMAT record.
    static const std::pair<const char*, int> kBuiltIn[] = {
        {"General", 0},  {"0", 1},          {"0.00", 2},   {"#,##0", 3},
        {"#,##0.00", 4}, {"0%", 9},         {"0.00%", 10}, {"0.00E+00", 11},
        {"# ?/?", 12},   {"# ?\?/?\?", 13}, {"@", 49},
    };
    for (const auto& [text, index] : kBuiltIn) {
        if (code == text) {
            return index;
        }
    }
    // An empty code counts as General and needs no FORMAT record; -1 tells the caller to make one.
    if (code.empty()) {
        return 0;
    }
    return -1;
}

StyleTable::StyleTable(const FormatTable& formats, const std::vector<bool>& used) {
    // The first four FONT records are the default font; index 4 is never used
    // by the file's readers, so the fifth record is font 5.
    const CellFormat& defaults = formats.Get(0);
    const auto defaultFont = EncodeFont(defaults.font);
    for (int i = 0; i < 4; ++i) {
        fonts_.push_back(defaultFont);
    }
    fontIndex_.emplace(defaultFont, 0);

    xfOfFormat_.reserve(formats.Size());
    for (std::size_t id = 0; id < formats.Size(); ++id) {
        // An empty `used` means that all formats are kept. Format 0 is kept in any case, so it
        // becomes the first cell XF. A skipped format still gets an entry, because xfOfFormat_ is
        // looked up by format id.
        if (id != 0 && !used.empty() && (id >= used.size() || !used[id])) {
            xfOfFormat_.push_back(kDefaultCellXf);
            continue;
        }
        const CellFormat& f = formats.Get(static_cast<FormatId>(id));
        // The two index calls may run in either order, as they fill separate tables.
        const XfRecord xf = EncodeCellXf(f, FontIndex(f.font), NumberFormatIndex(f.numberFormat));
        auto [it, inserted] =
            xfIndex_.try_emplace(xf, static_cast<std::uint16_t>(kDefaultCellXf + cellXfs_.size()));
        if (inserted) {
            // Counts the fifteen style XFs, the cell XFs so far and the new one.
            if (15 + cellXfs_.size() + 1 > kMaxXfRecords) {
                throw SheetError("工作簿的单元格格式种类过多：.xls 文件最多可容纳 " +
                                 std::to_string(kMaxXfRecords - 15) + " 种");
            }
            cellXfs_.push_back(xf);
        }
        xfOfFormat_.push_back(it->second);
    }
}

std::uint16_t StyleTable::FontIndex(const FontFormat& font) {
    auto data = EncodeFont(font);
    auto it = fontIndex_.find(data);
    if (it != fontIndex_.end()) {
        return it->second;
    }
    if (fonts_.size() >= kMaxFontRecords) {
        throw SheetError(FontErrorText());
    }
    // With the four default fonts in place, the first new font gets 4 + 1 = 5.
    const auto index = static_cast<std::uint16_t>(fonts_.size() + 1);  // skip index 4
    fonts_.push_back(data);
    fontIndex_.emplace(std::move(data), index);
    return index;
}

std::uint16_t StyleTable::NumberFormatIndex(const std::string& code) {
    const int builtIn = BuiltInNumberFormat(code);
    if (builtIn >= 0) {
        return static_cast<std::uint16_t>(builtIn);
    }
    auto it = numberFormatIndex_.find(code);
    if (it != numberFormatIndex_.end()) {
        return it->second;
    }
    if (numberFormats_.size() >= kMaxCustomNumberFormats) {
        throw SheetError("工作簿的数字格式种类过多：.xls 文件最多可容纳 " +
                         std::to_string(kMaxCustomNumberFormats) + " 种自定义数字格式");
    }
    const auto index = static_cast<std::uint16_t>(kFirstCustomNumberFormat + numberFormats_.size());
    numberFormats_.emplace_back(index, code);
    numberFormatIndex_.emplace(code, index);
    return index;
}

std::uint16_t StyleTable::XfIndex(FormatId id) const {
    // An id beyond the table falls back to the default cell format instead of failing.
    return id < xfOfFormat_.size() ? xfOfFormat_[id] : kDefaultCellXf;
}

void StyleTable::Write(RecordStream& out, const std::vector<std::uint32_t>& palette) const {
    for (const auto& font : fonts_) {
        out.Add(record::kFont, font);
    }
    for (const auto& [index, code] : numberFormats_) {
        ByteWriter w;
        w.U16(index);
        WriteString16(w, MakeBiffString(code, 255));
        out.Add(record::kFormat, w);
    }
    // These take positions 0 to 14, so the first of cellXfs_ lands at 15.
    for (int i = 0; i < 15; ++i) {
        out.Add(record::kXf, StyleXf(i == 0));
    }
    for (const auto& xf : cellXfs_) {
        out.Add(record::kXf, xf);
    }
    ByteWriter style;
    style.U16(0x8000);  // built-in style, XF 0
    style.U8(0);        // Normal
    style.U8(0xFF);     // no outline level
    out.Add(record::kStyle, style);
    // With any other number of colours no PALETTE is written, and readers use the standard
    // colours.
    if (palette.size() == 56) {
        ByteWriter w;
        w.U16(56);
        for (std::uint32_t rgb : palette) {
            // Red goes first, then green, blue and a zero byte: 0x336699 becomes 33 66 99 00.
            w.U8(static_cast<std::uint8_t>(rgb >> 16));
            w.U8(static_cast<std::uint8_t>(rgb >> 8));
            w.U8(static_cast<std::uint8_t>(rgb));
            w.U8(0);
        }
        out.Add(record::kPalette, w);
    }
}

}  // namespace tarvo::sheet::xls::biff
