#include "cell_formats.h"

#include "../byte_reader.h"
#include "../read_failure.h"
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

FontFormat::Underline UnderlineOf(std::uint8_t code) {
    switch (code) {
        case 0x01:
            return FontFormat::Underline::Single;
        case 0x02:
            return FontFormat::Underline::Double;
        case 0x21:
            return FontFormat::Underline::SingleAccounting;
        case 0x22:
            return FontFormat::Underline::DoubleAccounting;
        default:
            return FontFormat::Underline::None;
    }
}

BorderLine BorderOf(std::uint32_t style, std::uint32_t colour) {
    BorderLine line;
    if (style == 0 || style > 13)
        return line;
    line.style = static_cast<LineStyle>(style);  // the file's codes follow the model's order
    line.colour = PaletteColour(colour);
    return line;
}

}  // namespace

std::optional<std::string> BuiltInNumberFormat(std::uint16_t id) {
    // Formats every Excel knows by number; the Chinese-locale date and time
    // formats are those of a Chinese Excel, which writes them without FORMAT.
    switch (id) {
        case 0:
            return "General";
        case 1:
            return "0";
        case 2:
            return "0.00";
        case 3:
            return "#,##0";
        case 4:
            return "#,##0.00";
        case 5:
            return "\"$\"#,##0_);(\"$\"#,##0)";
        case 6:
            return "\"$\"#,##0_);[Red](\"$\"#,##0)";
        case 7:
            return "\"$\"#,##0.00_);(\"$\"#,##0.00)";
        case 8:
            return "\"$\"#,##0.00_);[Red](\"$\"#,##0.00)";
        case 9:
            return "0%";
        case 10:
            return "0.00%";
        case 11:
            return "0.00E+00";
        case 12:
            return "# ?/?";
        case 13:
            return "# ?\?/?\?";
        case 14:
            return "m/d/yy";
        case 15:
            return "d-mmm-yy";
        case 16:
            return "d-mmm";
        case 17:
            return "mmm-yy";
        case 18:
            return "h:mm AM/PM";
        case 19:
            return "h:mm:ss AM/PM";
        case 20:
            return "h:mm";
        case 21:
            return "h:mm:ss";
        case 22:
            return "m/d/yy h:mm";
        case 27:
        case 36:
        case 50:
        case 52:
        case 57:
            return "yyyy\"年\"m\"月\"";
        case 28:
        case 29:
        case 51:
        case 53:
        case 54:
        case 58:
            return "m\"月\"d\"日\"";
        case 30:
            return "m-d-yy";
        case 31:
            return "yyyy\"年\"m\"月\"d\"日\"";
        case 32:
            return "h\"时\"mm\"分\"";
        case 33:
            return "h\"时\"mm\"分\"ss\"秒\"";
        case 34:
        case 55:
            return "上午/下午h\"时\"mm\"分\"";
        case 35:
        case 56:
            return "上午/下午h\"时\"mm\"分\"ss\"秒\"";
        case 37:
            return "#,##0_);(#,##0)";
        case 38:
            return "#,##0_);[Red](#,##0)";
        case 39:
            return "#,##0.00_);(#,##0.00)";
        case 40:
            return "#,##0.00_);[Red](#,##0.00)";
        case 41:
            return "_(* #,##0_);_(* (#,##0);_(* \"-\"_);_(@_)";
        case 42:
            return "_(\"$\"* #,##0_);_(\"$\"* (#,##0);_(\"$\"* \"-\"_);_(@_)";
        case 43:
            return "_(* #,##0.00_);_(* (#,##0.00);_(* \"-\"??_);_(@_)";
        case 44:
            return "_(\"$\"* #,##0.00_);_(\"$\"* (#,##0.00);_(\"$\"* \"-\"??_);_(@_)";
        case 45:
            return "mm:ss";
        case 46:
            return "[h]:mm:ss";
        case 47:
            return "mm:ss.0";
        case 48:
            return "##0.0E+0";
        case 49:
            return "@";
        default:
            return std::nullopt;
    }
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
    f.underline = UnderlineOf(r.U8());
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

CellFormat CellFormats::Translate(const Xf& x, SkippedParts& skipped) const {
    // A cell XF names a parent style and flags which attribute groups it
    // takes from it, but it also carries every attribute itself, and Excel
    // and LibreOffice draw a cell from the cell XF's own attributes wherever
    // they differ from the style's. So the record's own values are the
    // effective ones and the parent is not consulted.
    CellFormat f;
    // The file numbers fonts 0, 1, 2, 3, 5, ...: number 4 does not exist.
    std::size_t fontIndex = x.font < 4 ? x.font : x.font - 1u;
    if (x.font != 4 && fontIndex < fonts_.size()) {
        f.font = fonts_[fontIndex];
        if (fontScripts_[fontIndex])
            skipped.Add("上标和下标");
    } else {
        if (!fonts_.empty())
            f.font = fonts_[0];
        skipped.Add("编号为 " + std::to_string(x.font) + " 的字体（文件中没有，已按默认字体读入）");
    }
    if (x.numberFormat == 0) {
        f.numberFormat = "General";
    } else if (auto it = numberFormats_.find(x.numberFormat); it != numberFormats_.end()) {
        f.numberFormat = it->second;
    } else if (auto builtIn = BuiltInNumberFormat(x.numberFormat)) {
        f.numberFormat = *builtIn;
    } else {
        skipped.Add("编号为 " + std::to_string(x.numberFormat) +
                    " 的数字格式（本程序不认识，已按常规格式读入）");
    }

    switch (x.alignment & 0x07) {
        case 0:
            f.horizontal = HorizontalAlignment::General;
            break;
        case 1:
            f.horizontal = HorizontalAlignment::Left;
            break;
        case 2:
            f.horizontal = HorizontalAlignment::Centre;
            break;
        case 3:
            f.horizontal = HorizontalAlignment::Right;
            break;
        case 4:
            f.horizontal = HorizontalAlignment::Fill;
            break;
        case 5:
            f.horizontal = HorizontalAlignment::Justify;
            break;
        case 6:
            f.horizontal = HorizontalAlignment::CentreAcross;
            break;
        default:
            f.horizontal = HorizontalAlignment::Centre;
            skipped.Add("分散对齐（已按居中读入）");
            break;
    }
    f.wrapText = (x.alignment & 0x08) != 0;
    switch ((x.alignment >> 4) & 0x07) {
        case 0:
            f.vertical = VerticalAlignment::Top;
            break;
        case 1:
            f.vertical = VerticalAlignment::Centre;
            break;
        case 2:
            f.vertical = VerticalAlignment::Bottom;
            break;
        case 3:
            f.vertical = VerticalAlignment::Justify;
            break;
        default:
            f.vertical = VerticalAlignment::Centre;
            skipped.Add("分散对齐（已按居中读入）");
            break;
    }
    if (x.rotation != 0)
        skipped.Add("文字方向");
    if ((x.indentShrink & 0x0F) != 0)
        skipped.Add("缩进");
    if ((x.indentShrink & 0x10) != 0)
        skipped.Add("缩小字体填充");

    f.left = BorderOf(x.border1 & 0x0F, (x.border1 >> 16) & 0x7F);
    f.right = BorderOf((x.border1 >> 4) & 0x0F, (x.border1 >> 23) & 0x7F);
    f.top = BorderOf((x.border1 >> 8) & 0x0F, x.border2 & 0x7F);
    f.bottom = BorderOf((x.border1 >> 12) & 0x0F, (x.border2 >> 7) & 0x7F);
    if ((x.border1 >> 30) != 0 && ((x.border2 >> 21) & 0x0F) != 0)
        skipped.Add("斜线边框");

    std::uint32_t pattern = (x.border2 >> 26) & 0x3F;
    if (pattern != 0) {
        f.fill = PaletteColour(x.fillColours & 0x7F);
        if (pattern != 1)
            skipped.Add("图案填充（已按纯色读入）");
    }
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
