#include "cell_formats.h"

#include "../byte_reader.h"
#include "../read_failure.h"
#include "file_codes.h"
#include "unicode_text.h"

namespace tarvo::sheet::xls::biff::reading {
namespace {

// Palette index of a font or border colour; the system colours (64 and up,
// 0x7FFF for fonts) are the automatic colour.
ColourIndex PaletteColour(std::uint32_t icv) {
    if (icv < 64)
        return static_cast<std::uint8_t>(icv);
    return std::nullopt;
}

BorderLine BorderOf(std::uint32_t style, std::uint32_t colour) {
    BorderLine line;
    const std::optional<LineStyle> drawn = LineStyleOfCode(style);
    if (!drawn || *drawn == LineStyle::None)
        return line;
    line.style = *drawn;
    line.colour = PaletteColour(colour);
    return line;
}

HorizontalAlignment HorizontalOf(std::uint8_t alignment, SkippedParts& skipped) {
    if (const auto horizontal = HorizontalOfCode(alignment & 0x07))
        return *horizontal;
    skipped.Add("分散对齐（已按居中读入）");
    return HorizontalAlignment::Centre;
}

VerticalAlignment VerticalOf(std::uint8_t alignment, SkippedParts& skipped) {
    if (const auto vertical = VerticalOfCode((alignment >> 4) & 0x07))
        return *vertical;
    skipped.Add("分散对齐（已按居中读入）");
    return VerticalAlignment::Centre;
}

// Text direction, indent and shrink-to-fit, which the model does not hold.
void NoteTextLayout(std::uint8_t rotation, std::uint8_t indentShrink, SkippedParts& skipped) {
    if (rotation != 0)
        skipped.Add("文字方向");
    if ((indentShrink & 0x0F) != 0)
        skipped.Add("缩进");
    if ((indentShrink & 0x10) != 0)
        skipped.Add("缩小字体填充");
}

void SetBordersAndFill(std::uint32_t border1, std::uint32_t border2, std::uint16_t fillColours,
                       CellFormat& f, SkippedParts& skipped) {
    f.left = BorderOf(border1 & 0x0F, (border1 >> 16) & 0x7F);
    f.right = BorderOf((border1 >> 4) & 0x0F, (border1 >> 23) & 0x7F);
    f.top = BorderOf((border1 >> 8) & 0x0F, border2 & 0x7F);
    f.bottom = BorderOf((border1 >> 12) & 0x0F, (border2 >> 7) & 0x7F);
    if ((border1 >> 30) != 0 && ((border2 >> 21) & 0x0F) != 0)
        skipped.Add("斜线边框");

    std::uint32_t pattern = (border2 >> 26) & 0x3F;
    if (pattern != 0) {
        f.fill = PaletteColour(fillColours & 0x7F);
        if (pattern != 1)
            skipped.Add("图案填充（已按纯色读入）");
    }
}

struct BuiltInFormat {
    std::uint16_t id;
    const char* code;
};

// Formats every Excel knows by number; the Chinese-locale date and time
// formats are those of a Chinese Excel, which writes them without FORMAT.
constexpr BuiltInFormat kBuiltInFormats[] = {
    {0, "General"},
    {1, "0"},
    {2, "0.00"},
    {3, "#,##0"},
    {4, "#,##0.00"},
    {5, "\"$\"#,##0_);(\"$\"#,##0)"},
    {6, "\"$\"#,##0_);[Red](\"$\"#,##0)"},
    {7, "\"$\"#,##0.00_);(\"$\"#,##0.00)"},
    {8, "\"$\"#,##0.00_);[Red](\"$\"#,##0.00)"},
    {9, "0%"},
    {10, "0.00%"},
    {11, "0.00E+00"},
    {12, "# ?/?"},
    {13, "# ?\?/?\?"},
    {14, "m/d/yy"},
    {15, "d-mmm-yy"},
    {16, "d-mmm"},
    {17, "mmm-yy"},
    {18, "h:mm AM/PM"},
    {19, "h:mm:ss AM/PM"},
    {20, "h:mm"},
    {21, "h:mm:ss"},
    {22, "m/d/yy h:mm"},
    {27, "yyyy\"年\"m\"月\""},
    {28, "m\"月\"d\"日\""},
    {29, "m\"月\"d\"日\""},
    {30, "m-d-yy"},
    {31, "yyyy\"年\"m\"月\"d\"日\""},
    {32, "h\"时\"mm\"分\""},
    {33, "h\"时\"mm\"分\"ss\"秒\""},
    {34, "上午/下午h\"时\"mm\"分\""},
    {35, "上午/下午h\"时\"mm\"分\"ss\"秒\""},
    {36, "yyyy\"年\"m\"月\""},
    {37, "#,##0_);(#,##0)"},
    {38, "#,##0_);[Red](#,##0)"},
    {39, "#,##0.00_);(#,##0.00)"},
    {40, "#,##0.00_);[Red](#,##0.00)"},
    {41, "_(* #,##0_);_(* (#,##0);_(* \"-\"_);_(@_)"},
    {42, "_(\"$\"* #,##0_);_(\"$\"* (#,##0);_(\"$\"* \"-\"_);_(@_)"},
    {43, "_(* #,##0.00_);_(* (#,##0.00);_(* \"-\"??_);_(@_)"},
    {44, "_(\"$\"* #,##0.00_);_(\"$\"* (#,##0.00);_(\"$\"* \"-\"??_);_(@_)"},
    {45, "mm:ss"},
    {46, "[h]:mm:ss"},
    {47, "mm:ss.0"},
    {48, "##0.0E+0"},
    {49, "@"},
    {50, "yyyy\"年\"m\"月\""},
    {51, "m\"月\"d\"日\""},
    {52, "yyyy\"年\"m\"月\""},
    {53, "m\"月\"d\"日\""},
    {54, "m\"月\"d\"日\""},
    {55, "上午/下午h\"时\"mm\"分\""},
    {56, "上午/下午h\"时\"mm\"分\"ss\"秒\""},
    {57, "yyyy\"年\"m\"月\""},
    {58, "m\"月\"d\"日\""},
};

}  // namespace

std::optional<std::string> BuiltInNumberFormat(std::uint16_t id) {
    for (const BuiltInFormat& f : kBuiltInFormats) {
        if (f.id == id)
            return f.code;
    }
    return std::nullopt;
}

void CellFormats::AddFont(std::span<const std::uint8_t> data) {
    ByteReader r(data, "字体记录");
    FontFormat f;
    f.heightTwips = r.U16();
    std::uint16_t options = r.U16();
    f.italic = (options & 0x0002) != 0;
    f.strikeout = (options & 0x0008) != 0;
    f.colour = PaletteColour(r.U16());
    f.bold = r.U16() >= 600;
    std::uint16_t script = r.U16();
    f.underline = UnderlineOfCode(r.U8());
    f.family = r.U8();
    f.charset = r.U8();
    r.U8();
    f.name = ReadString8(r);
    fonts_.push_back(std::move(f));
    fontScripts_.push_back(static_cast<std::uint8_t>(script != 0));
}

void CellFormats::AddFormat(std::span<const std::uint8_t> data) {
    ByteReader r(data, "数字格式记录");
    std::uint16_t id = r.U16();
    numberFormats_[id] = ReadString16(r);
}

void CellFormats::AddXf(std::span<const std::uint8_t> data) {
    ByteReader r(data, "单元格格式记录");
    Xf x;
    x.font = r.U16();
    x.numberFormat = r.U16();
    std::uint16_t type = r.U16();
    x.locked = (type & 0x0001) != 0;
    x.style = (type & 0x0004) != 0;
    x.alignment = r.U8();
    x.rotation = r.U8();
    x.indentShrink = r.U8();
    r.U8();  // which attribute groups differ from the parent style (see Translate)
    x.border1 = r.U32();
    x.border2 = r.U32();
    x.fillColours = r.U16();
    xfs_.push_back(x);
}

void CellFormats::SetPalette(std::span<const std::uint8_t> data, WorkbookModel& book) {
    ByteReader r(data, "调色板记录");
    std::uint16_t count = r.U16();
    if (count > 56)
        ThrowCorrupt("调色板的颜色数超过 56");
    book.palette.clear();
    for (std::uint16_t i = 0; i < count; ++i) {
        std::uint32_t red = r.U8(), green = r.U8(), blue = r.U8();
        r.U8();
        book.palette.push_back((red << 16) | (green << 8) | blue);
    }
    if (book.palette.size() != 56)
        book.palette.clear();  // only a full palette means anything
}

std::uint16_t CellFormats::DefaultXf() const {
    if (xfs_.size() > 15 && !xfs_[15].style)
        return 15;
    for (std::size_t i = 0; i < xfs_.size(); ++i) {
        if (!xfs_[i].style)
            return static_cast<std::uint16_t>(i);
    }
    return 0;
}

FontFormat CellFormats::FontOf(std::uint16_t font, SkippedParts& skipped) const {
    // The file numbers fonts 0, 1, 2, 3, 5, ...: number 4 does not exist.
    std::size_t fontIndex = font < 4 ? font : font - 1u;
    if (font != 4 && fontIndex < fonts_.size()) {
        if (fontScripts_[fontIndex])
            skipped.Add("上标和下标");
        return fonts_[fontIndex];
    }
    skipped.Add("编号为 " + std::to_string(font) + " 的字体（文件中没有，已按默认字体读入）");
    return fonts_.empty() ? FontFormat{} : fonts_[0];
}

std::string CellFormats::NumberFormatOf(std::uint16_t id, SkippedParts& skipped) const {
    if (id == 0)
        return "General";
    if (auto it = numberFormats_.find(id); it != numberFormats_.end())
        return it->second;
    if (auto builtIn = BuiltInNumberFormat(id))
        return *builtIn;
    skipped.Add("编号为 " + std::to_string(id) + " 的数字格式（本程序不认识，已按常规格式读入）");
    return "General";
}

CellFormat CellFormats::Translate(const Xf& x, SkippedParts& skipped) const {
    // A cell XF names a parent style and flags which attribute groups it
    // takes from it, but it also carries every attribute itself, and Excel
    // and LibreOffice draw a cell from the cell XF's own attributes wherever
    // they differ from the style's. So the record's own values are the
    // effective ones and the parent is not consulted.
    CellFormat f;
    f.font = FontOf(x.font, skipped);
    f.numberFormat = NumberFormatOf(x.numberFormat, skipped);
    f.horizontal = HorizontalOf(x.alignment, skipped);
    f.wrapText = (x.alignment & 0x08) != 0;
    f.vertical = VerticalOf(x.alignment, skipped);
    NoteTextLayout(x.rotation, x.indentShrink, skipped);
    SetBordersAndFill(x.border1, x.border2, x.fillColours, f, skipped);
    f.locked = x.locked;
    return f;
}

void CellFormats::InstallDefault(FormatTable& table, SkippedParts& skipped) {
    if (xfs_.empty())
        return;
    table.SetDefault(Translate(xfs_[DefaultXf()], skipped));
}

FormatId CellFormats::FormatOf(std::uint16_t xf, FormatTable& table, SkippedParts& skipped) {
    if (xf >= xfs_.size()) {
        skipped.Add("编号为 " + std::to_string(xf) +
                    " 的单元格格式（文件中没有，已按默认格式读入）");
        return 0;
    }
    if (auto it = ids_.find(xf); it != ids_.end())
        return it->second;
    CellFormat f = Translate(xfs_[xf], skipped);
    FormatId id = f == table.Get(0) ? 0 : table.Intern(f);
    ids_.emplace(xf, id);
    return id;
}

}  // namespace tarvo::sheet::xls::biff::reading
