#include "feature_workbook.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "model_builders.h"

namespace tarvo::sheet::xls::testing {
namespace {

using Kind = FormulaToken::Kind;

CellFormat Boxed(LineStyle style) {
    CellFormat f;
    f.left = f.right = f.top = f.bottom = {style, std::nullopt};
    f.horizontal = HorizontalAlignment::Centre;
    f.vertical = VerticalAlignment::Centre;
    return f;
}

void FillRecordSheet(WorkbookModel& book, WorksheetModel& s) {
    s.columns.resize(8);
    s.columns[0].width256 = 2560;
    s.columns[1].width256 = 3000;
    s.columns[2].width256 = 4000;
    for (int c = 3; c < 8; ++c)
        s.columns[c].width256 = 2500;

    CellFormat title;
    title.font.name = "黑体";
    title.font.heightTwips = 360;
    title.font.bold = true;
    title.horizontal = HorizontalAlignment::Centre;
    title.vertical = VerticalAlignment::Centre;
    SetValue(s, 1, 1, std::string("电子水准测量记录手簿"), book.formats.Intern(title));
    s.merges.push_back(CellArea{1, 1, 1, 8});
    s.CellAt(1, 1);
    s.rows[0].heightTwips = 600;

    CellFormat head = Boxed(LineStyle::Thin);
    head.wrapText = true;
    head.font.bold = true;
    const FormatId headId = book.formats.Intern(head);
    const char* heads[] = {"测站编号", "后视读数", "前视读数", "高差",
                           "备注",     "空一",     "空二",     "空三"};
    for (int c = 1; c <= 8; ++c)
        SetValue(s, 2, c, std::string(heads[c - 1]), headId);
    s.rows[1].heightTwips = 500;

    CellFormat five = Boxed(LineStyle::Thin);
    five.numberFormat = "0.00000";
    five.horizontal = HorizontalAlignment::Right;
    CellFormat one = five;
    one.numberFormat = "0.0";
    one.vertical = VerticalAlignment::Top;
    CellFormat note = Boxed(LineStyle::Hair);
    note.horizontal = HorizontalAlignment::Left;
    const FormatId fiveId = book.formats.Intern(five), oneId = book.formats.Intern(one);
    const FormatId noteId = book.formats.Intern(note),
                   thinId = book.formats.Intern(Boxed(LineStyle::Thin));
    for (int i = 0; i < 10; ++i) {
        const int r = 3 + i;
        SetValue(s, r, 1, static_cast<double>(i + 1), thinId);
        const double back = 1.23456 + i, fore = 1.1 + i * 0.1;
        SetValue(s, r, 2, back, fiveId);
        SetValue(s, r, 3, fore, oneId);
        SetFormula(s, r, 4, {Ref(r, 2), Ref(r, 3), Op(Kind::Sub)}, back - fore, fiveId);
        SetValue(s, r, 5, std::string(i % 2 ? "良好" : "Café crème"), noteId);
        for (int c = 6; c <= 8; ++c)
            s.CellAt(r, c).format = thinId;  // formatted, empty
    }
    // Heavier lines under the table.
    CellFormat thick;
    thick.bottom = {LineStyle::Thick, std::nullopt};
    thick.top = {LineStyle::Medium, std::nullopt};
    const FormatId thickId = book.formats.Intern(thick);
    for (int c = 1; c <= 8; ++c)
        s.CellAt(13, c).format = thickId;

    // Formulas of every listed function, with results of every kind.
    double sum = 0, mn = 1e9, mx = -1e9;
    for (int i = 0; i < 10; ++i) {
        const double d = (1.23456 + i) - (1.1 + i * 0.1);
        sum += d;
        mn = std::min(mn, d);
        mx = std::max(mx, d);
    }
    const FormulaToken d3d12 = Area(3, 4, 12, 4);
    SetFormula(s, 14, 1, {d3d12, Fn(FormulaFunction::Sum, 1)}, sum, fiveId);
    SetFormula(s, 14, 2, {d3d12, Fn(FormulaFunction::Average, 1)}, sum / 10, fiveId);
    SetFormula(s, 14, 3, {d3d12, Fn(FormulaFunction::Min, 1)}, mn, fiveId);
    SetFormula(s, 14, 4, {d3d12, Fn(FormulaFunction::Max, 1)}, mx, fiveId);
    SetFormula(s, 14, 5, {Area(3, 1, 12, 5), Fn(FormulaFunction::Count, 1)}, 40.0);
    SetFormula(s, 14, 6, {Ref(3, 2, true), Num(2), Fn(FormulaFunction::Round, 2)}, 1.23);
    SetFormula(s, 14, 7, {Num(-5.5), Fn(FormulaFunction::Abs, 1)}, 5.5);
    SetFormula(s, 15, 1,
               {Ref(3, 4), Num(0), Op(Kind::Gt), Str("正"), Str("负"), Fn(FormulaFunction::If, 3)},
               std::string("正"));
    SetFormula(s, 15, 2, {Ref(3, 1), Str("号站"), Op(Kind::Concat)}, std::string("1号站"));
    SetFormula(s, 15, 3, {Ref(3, 2), Num(0), Op(Kind::Div)}, ErrorValue::Div0);
    SetFormula(s, 15, 4, {Ref(3, 2), Ref(3, 3), Op(Kind::Ge)}, true);
    SetFormula(s, 15, 5, {Ref(3, 2), Num(2), Op(Kind::Pow), Op(Kind::Paren), Op(Kind::Neg)},
               -(1.23456 * 1.23456));
    SetValue(s, 16, 1, true);
    SetValue(s, 16, 2, ErrorValue::NA);
    CellFormat percent;
    percent.numberFormat = "0.00%";
    SetValue(s, 16, 3, 0.125, book.formats.Intern(percent));
    CellFormat text;
    text.numberFormat = "@";
    SetValue(s, 16, 4, std::string("0123"), book.formats.Intern(text));
    CellFormat filled;
    filled.fill = ColourIndex{13};  // yellow
    filled.font.colour = ColourIndex{10};
    SetValue(s, 16, 5, std::string("填充"), book.formats.Intern(filled));
    SetValue(s, 16, 6, -1234567.5);
    SetValue(s, 16, 7, 3.14159265358979);

    s.merges.push_back(CellArea{17, 1, 18, 3});
    SetValue(s, 17, 1, std::string("签名：观测员"), noteId);
    for (int r = 17; r <= 18; ++r)
        for (int c = 1; c <= 3; ++c)
            if (r != 17 || c != 1)
                s.CellAt(r, c).format = noteId;

    // A hidden row and a hidden column keep their contents.
    SetValue(s, 20, 1, std::string("隐藏行"));
    s.rows[19].hidden = true;
    s.rows[19].heightTwips = 400;
    s.columns.resize(10);
    s.columns[9].hidden = true;
    s.columns[9].width256 = 2000;
    SetValue(s, 1, 10, std::string("隐藏列"));

    s.printTitleRows = std::make_pair(1, 2);
    s.printArea = CellArea{1, 1, 18, 8};
    s.pageSetup.landscape = true;
    s.pageSetup.fitToPage = true;
    s.pageSetup.fitWidth = 1;
    s.pageSetup.fitHeight = 0;
    s.pageSetup.header = "&C第&P页";
    s.pageSetup.centreHorizontally = true;
    s.zoomPercent = 85;
}

void FillMergeSheet(WorkbookModel& book, WorksheetModel& s) {
    const FormatId box = book.formats.Intern(Boxed(LineStyle::Medium));
    for (int i = 1; i <= 1500; ++i) {
        SetValue(s, i, 1, std::string("第") + std::to_string(i) + "段", box);
        s.CellAt(i, 2).format = box;
        SetValue(s, i, 3, static_cast<double>(i), box);
        s.merges.push_back(CellArea{i, 1, i, 2});
    }
}

void FillTextSheet(WorkbookModel& book, WorksheetModel& s) {
    // A whole-sheet format and a whole-row format reach cells never written.
    CellFormat wrapped;
    wrapped.wrapText = true;
    wrapped.horizontal = HorizontalAlignment::Left;
    s.sheetFormat = book.formats.Intern(wrapped);
    CellFormat centred;
    centred.horizontal = HorizontalAlignment::Centre;
    s.CellAt(403, 1);
    s.rows[402].format = book.formats.Intern(centred);
    for (int i = 1; i <= 400; ++i) {
        std::string t =
            i % 2 ? "中文段落" + std::to_string(i) : "Latin-1 text é " + std::to_string(i);
        t += std::string(static_cast<std::size_t>(i % 37), i % 2 ? 'z' : '-');
        SetValue(s, i, 1, t, *s.sheetFormat);
    }
    std::string chapter;
    for (int i = 0; i < 5000; ++i)
        chapter += (i % 10 == 9) ? "。" : "水";
    SetValue(s, 401, 1, chapter, *s.sheetFormat);
    s.rows[402].cells.clear();
}

void FillBigSheet(WorksheetModel& s) {
    s.rows.resize(kBigSheetRows);
    for (int r = 1; r <= kBigSheetRows; ++r) {
        SetValue(s, r, 1, static_cast<double>(r));
        SetValue(s, r, 2, r * 0.25);
        SetValue(s, r, 3, r * 1.001);
        if (r % 10 == 0)
            SetValue(s, r, 4, "点" + std::to_string(r % 100));
        for (int k = 1; k <= 4; ++k)
            SetValue(s, r, 4 + k, r * 1.001 + k);
    }
}

// JSON text of a UTF-8 string.
std::string Quote(const std::string& s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string Number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

// The file's codes, stated here independently of the writer.
int HorizontalFileCode(HorizontalAlignment a) {
    switch (a) {
        case HorizontalAlignment::General:
            return 0;
        case HorizontalAlignment::Left:
            return 1;
        case HorizontalAlignment::Centre:
            return 2;
        case HorizontalAlignment::Right:
            return 3;
        default:
            return -1;
    }
}
int VerticalFileCode(VerticalAlignment a) {
    switch (a) {
        case VerticalAlignment::Top:
            return 0;
        case VerticalAlignment::Centre:
            return 1;
        case VerticalAlignment::Bottom:
            return 2;
        default:
            return -1;
    }
}
int LineFileCode(LineStyle s) {
    switch (s) {
        case LineStyle::None:
            return 0;
        case LineStyle::Thin:
            return 1;
        case LineStyle::Medium:
            return 2;
        case LineStyle::Thick:
            return 5;
        case LineStyle::Hair:
            return 7;
        default:
            return -1;
    }
}

// Displayed text of a value under the few formats the fixture uses.
std::string Shown(const Value& v, const std::string& format) {
    char buf[64];
    if (const auto* d = std::get_if<double>(&v)) {
        if (format == "0.00000")
            std::snprintf(buf, sizeof buf, "%.5f", *d);
        else if (format == "0.0")
            std::snprintf(buf, sizeof buf, "%.1f", *d);
        else if (format == "0.00%")
            std::snprintf(buf, sizeof buf, "%.2f%%", *d * 100);
        else if (*d == std::floor(*d) && std::fabs(*d) < 1e11)
            std::snprintf(buf, sizeof buf, "%.0f", *d);
        else
            return "";
        return buf;
    }
    if (const auto* s = std::get_if<std::string>(&v))
        return *s;
    return "";
}

}  // namespace

WorkbookModel MakeFeatureWorkbook() {
    WorkbookModel book;
    book.title = "水准测量报表（测试）";
    FillRecordSheet(book, AddSheet(book, "水准记录"));
    FillMergeSheet(book, AddSheet(book, "合并"));
    FillTextSheet(book, AddSheet(book, "长文本"));
    FillBigSheet(AddSheet(book, "大表"));
    book.activeSheet = 1;
    return book;
}

std::string ExpectationsJson(const WorkbookModel& book) {
    std::ostringstream j;
    j << "{\"title\":" << Quote(book.title) << ",\"active\":" << book.activeSheet
      << ",\"sheets\":[";
    for (std::size_t i = 0; i < book.sheets.size(); ++i)
        j << (i ? "," : "") << Quote(book.sheets[i]->name);
    j << "],\"big\":{\"sheet\":3,\"rows\":" << kBigSheetRows << "},\"cells\":[";
    bool first = true;
    for (int si = 0; si < 3; ++si) {  // the big sheet is checked by its rule
        const WorksheetModel& s = *book.sheets[si];
        for (int r = 1; r <= static_cast<int>(s.rows.size()); ++r) {
            for (int c = 1; c <= static_cast<int>(s.rows[r - 1].cells.size()); ++c) {
                const Cell& cell = s.rows[r - 1].cells[c - 1];
                const CellFormat& f = book.formats.Get(cell.format);
                const Value v = cell.GetValue();
                std::string type, value = "null";
                if (const auto* d = std::get_if<double>(&v)) {
                    type = "number";
                    value = Number(*d);
                } else if (const auto* t = std::get_if<std::string>(&v)) {
                    type = t->empty() ? "blank" : "text";
                    value = Quote(*t);
                } else if (const auto* b = std::get_if<bool>(&v)) {
                    type = "bool";
                    value = *b ? "1" : "0";
                } else if (const auto* e = std::get_if<ErrorValue>(&v)) {
                    type = "error";
                    value = std::to_string(static_cast<int>(*e));
                } else if (cell.format == 0)
                    continue;
                else
                    type = "blank";
                j << (first ? "" : ",") << "\n{\"s\":" << si << ",\"r\":" << r - 1
                  << ",\"c\":" << c - 1 << ",\"t\":\"" << type << "\",\"v\":" << value
                  << ",\"formula\":" << (cell.HasFormula() ? "true" : "false")
                  << ",\"shown\":" << Quote(Shown(v, f.numberFormat))
                  << ",\"font\":" << Quote(f.font.name) << ",\"height\":" << f.font.heightTwips
                  << ",\"bold\":" << (f.font.bold ? "true" : "false")
                  << ",\"fmt\":" << Quote(f.numberFormat)
                  << ",\"h\":" << HorizontalFileCode(f.horizontal)
                  << ",\"va\":" << VerticalFileCode(f.vertical)
                  << ",\"wrap\":" << (f.wrapText ? "true" : "false") << ",\"b\":["
                  << LineFileCode(f.left.style) << "," << LineFileCode(f.right.style) << ","
                  << LineFileCode(f.top.style) << "," << LineFileCode(f.bottom.style) << "]"
                  << ",\"fill\":" << (f.fill ? std::to_string(*f.fill) : "null") << "}";
                first = false;
            }
        }
    }
    j << "],\"merges\":[";
    for (std::size_t si = 0; si < book.sheets.size(); ++si) {
        j << (si ? "," : "") << "[";
        const auto& m = book.sheets[si]->merges;
        for (std::size_t k = 0; k < m.size(); ++k) {
            j << (k ? "," : "") << "[" << m[k].firstRow - 1 << "," << m[k].lastRow - 1 << ","
              << m[k].firstColumn - 1 << "," << m[k].lastColumn - 1 << "]";
        }
        j << "]";
    }
    j << "],\"widths\":[";
    first = true;
    for (std::size_t si = 0; si < book.sheets.size(); ++si) {
        const auto& cols = book.sheets[si]->columns;
        for (std::size_t c = 0; c < cols.size(); ++c) {
            if (!cols[c].width256)
                continue;
            j << (first ? "" : ",") << "[" << si << "," << c << "," << *cols[c].width256 << "]";
            first = false;
        }
    }
    j << "],\"heights\":[";
    first = true;
    for (std::size_t si = 0; si < book.sheets.size(); ++si) {
        const auto& rows = book.sheets[si]->rows;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            if (!rows[r].heightTwips)
                continue;
            j << (first ? "" : ",") << "[" << si << "," << r << "," << *rows[r].heightTwips << "]";
            first = false;
        }
    }
    j << "],\"hidden_rows\":[";
    first = true;
    for (std::size_t si = 0; si < book.sheets.size(); ++si) {
        const auto& rows = book.sheets[si]->rows;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            if (!rows[r].hidden)
                continue;
            j << (first ? "" : ",") << "[" << si << "," << r << "]";
            first = false;
        }
    }
    j << "],\"hidden_columns\":[";
    first = true;
    for (std::size_t si = 0; si < book.sheets.size(); ++si) {
        const auto& cols = book.sheets[si]->columns;
        for (std::size_t c = 0; c < cols.size(); ++c) {
            if (!cols[c].hidden)
                continue;
            j << (first ? "" : ",") << "[" << si << "," << c << "]";
            first = false;
        }
    }
    j << "],\"row_formats\":[";
    first = true;
    for (std::size_t si = 0; si < book.sheets.size(); ++si) {
        const auto& rows = book.sheets[si]->rows;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            if (!rows[r].format)
                continue;
            const CellFormat& f = book.formats.Get(*rows[r].format);
            j << (first ? "" : ",") << "[" << si << "," << r << ","
              << HorizontalFileCode(f.horizontal) << "," << (f.wrapText ? "true" : "false") << "]";
            first = false;
        }
    }
    j << "],\"sheet_formats\":[";
    first = true;
    for (std::size_t si = 0; si < book.sheets.size(); ++si) {
        if (const auto& id = book.sheets[si]->sheetFormat) {
            const CellFormat& f = book.formats.Get(*id);
            j << (first ? "" : ",") << "[" << si << "," << HorizontalFileCode(f.horizontal) << ","
              << (f.wrapText ? "true" : "false") << "]";
            first = false;
        }
    }
    j << "],\"pages\":[";
    for (std::size_t si = 0; si < book.sheets.size(); ++si) {
        const PageSetup& p = book.sheets[si]->pageSetup;
        j << (si ? "," : "") << "{\"landscape\":" << (p.landscape ? "true" : "false")
          << ",\"paper\":" << p.paperSize << ",\"fit\":" << (p.fitToPage ? "true" : "false")
          << ",\"fitWidth\":" << p.fitWidth << ",\"fitHeight\":" << p.fitHeight
          << ",\"header\":" << Quote(p.header)
          << ",\"centreH\":" << (p.centreHorizontally ? "true" : "false")
          << ",\"left\":" << Number(p.leftMargin) << ",\"top\":" << Number(p.topMargin)
          << ",\"zoom\":" << book.sheets[si]->zoomPercent << "}";
    }
    j << "],\"print_titles\":[";
    first = true;
    for (std::size_t si = 0; si < book.sheets.size(); ++si) {
        if (const auto& t = book.sheets[si]->printTitleRows) {
            j << (first ? "" : ",") << "[" << si << "," << t->first - 1 << "," << t->second - 1
              << "]";
            first = false;
        }
    }
    j << "],\"print_areas\":[";
    first = true;
    for (std::size_t si = 0; si < book.sheets.size(); ++si) {
        if (const auto& a = book.sheets[si]->printArea) {
            j << (first ? "" : ",") << "[" << si << "," << a->firstRow - 1 << "," << a->lastRow - 1
              << "," << a->firstColumn - 1 << "," << a->lastColumn - 1 << "]";
            first = false;
        }
    }
    j << "]}\n";
    return j.str();
}

}  // namespace tarvo::sheet::xls::testing
