// Workbooks written by LibreOffice read with their values, formats, merges,
// sizes, page setup and print names intact; every cell agrees with what
// xlrd, an independent reader, sees in the same file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <sstream>

#include "office_conversion.h"
#include "tarvo/sheet/xls_file.h"
#include "tarvo/testing/files.h"
#include "tarvo/testing/run_program.h"

namespace tarvo::test {
namespace {

using namespace tarvo::sheet;

// A record-book-like sheet: a merged and bordered title, Chinese headings,
// number formats, formulas in and outside the engine's language, a formula
// copied down a column, a long list of distinct texts (so the shared string
// table needs CONTINUE records), sizes, landscape A4 with print titles and
// a print area; and a second sheet.
std::string RecordBookFods() {
    std::ostringstream rows;
    for (int i = 0; i < 400; ++i) {
        rows << "<table:table-row><table:table-cell table:style-name=\"ce5\" "
                "office:value-type=\"float\" "
                "office:value=\""
             << (i + 1) * 0.125
             << "\"/><table:table-cell office:value-type=\"string\"><text:p>测站第" << i
             << "号前视后视读数记录</text:p></table:table-cell><table:table-cell "
                "table:formula=\"of:=[.A"
             << i + 6 << "]*2\" office:value-type=\"float\" office:value=\"" << (i + 1) * 0.25
             << "\"/></table:table-row>\n";
    }
    return R"FODS(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0" xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2" xmlns:dc="http://purl.org/dc/elements/1.1/" office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:meta><dc:title>Leveling record book</dc:title></office:meta>
<office:automatic-styles>
<number:number-style style:name="N2"><number:number number:decimal-places="2" number:min-decimal-places="2" number:min-integer-digits="1"/></number:number-style>
<number:number-style style:name="N5"><number:number number:decimal-places="5" number:min-decimal-places="5" number:min-integer-digits="1"/></number:number-style>
<number:number-style style:name="N1"><number:number number:decimal-places="1" number:min-decimal-places="1" number:min-integer-digits="1"/></number:number-style>
<style:style style:name="co1" style:family="table-column"><style:table-column-properties style:column-width="30mm"/></style:style>
<style:style style:name="co2" style:family="table-column"><style:table-column-properties style:column-width="15mm"/></style:style>
<style:style style:name="ro1" style:family="table-row"><style:table-row-properties style:row-height="10mm" style:use-optimal-row-height="false"/></style:style>
<style:style style:name="ta1" style:family="table" style:master-page-name="mp1"><style:table-properties table:display="true"/></style:style>
<style:style style:name="ce1" style:family="table-cell"><style:table-cell-properties fo:border="0.74pt solid #000000" style:vertical-align="middle"/><style:paragraph-properties fo:text-align="center"/><style:text-properties fo:font-weight="bold" style:font-name="宋体" fo:font-size="16pt" style:font-name-asian="宋体" style:font-size-asian="16pt" style:font-weight-asian="bold"/></style:style>
<style:style style:name="ce2" style:family="table-cell" style:data-style-name="N2"><style:table-cell-properties fo:border-bottom="2.5pt solid #000000" fo:wrap-option="wrap"/></style:style>
<style:style style:name="ce3" style:family="table-cell" style:data-style-name="N5"><style:table-cell-properties fo:background-color="#ffff00"/></style:style>
<style:style style:name="ce4" style:family="table-cell"><style:table-cell-properties fo:border-left="0.74pt solid #000000" fo:border-right="0.74pt solid #000000"/><style:paragraph-properties fo:text-align="end"/></style:style>
<style:style style:name="ce5" style:family="table-cell" style:data-style-name="N1"/>
<style:page-layout style:name="pm1"><style:page-layout-properties fo:page-width="297mm" fo:page-height="210mm" style:print-orientation="landscape" fo:margin-left="15mm" fo:margin-right="15mm" fo:margin-top="20mm" fo:margin-bottom="20mm"/></style:page-layout>
</office:automatic-styles>
<office:master-styles><style:master-page style:name="mp1" style:page-layout-name="pm1"/></office:master-styles>
<office:body><office:spreadsheet>
<table:table table:name="记录表" table:style-name="ta1" table:print-ranges="'记录表'.A1:'记录表'.E20">
<table:table-column table:style-name="co1"/>
<table:table-column table:style-name="co2" table:number-columns-repeated="4"/>
<table:table-header-rows>
<table:table-row table:style-name="ro1">
<table:table-cell table:style-name="ce1" table:number-columns-spanned="3" table:number-rows-spanned="1" office:value-type="string"><text:p>水准测量记录</text:p></table:table-cell><table:covered-table-cell table:style-name="ce1" table:number-columns-repeated="2"/>
<table:table-cell table:style-name="ce4" office:value-type="string"><text:p>后视</text:p></table:table-cell>
</table:table-row>
</table:table-header-rows>
<table:table-row>
<table:table-cell table:style-name="ce2" office:value-type="float" office:value="1.5"/><table:table-cell table:style-name="ce3" office:value-type="float" office:value="2.123456"/><table:table-cell table:formula="of:=SUM([.A2:.B2])" office:value-type="float" office:value="3.623456"/><table:table-cell table:formula="of:=IF([.A2]&gt;1;ROUND([.B2]*2;3);ABS(-[.$A$2]))" office:value-type="float" office:value="4.247"/><table:table-cell table:formula="of:=SUMPRODUCT([.A2:.B2];[.A2:.B2])" office:value-type="float" office:value="6.75907"/>
</table:table-row>
<table:table-row><table:table-cell office:value-type="float" office:value="42"/><table:table-cell table:number-columns-spanned="2" table:number-rows-spanned="2" office:value-type="string"><text:p>合并</text:p></table:table-cell><table:covered-table-cell/><table:table-cell table:formula="of:=1/0" office:value-type="float" office:value="0"/></table:table-row>
<table:table-row><table:table-cell office:value-type="float" office:value="-7"/><table:covered-table-cell table:number-columns-repeated="2"/></table:table-row>
<table:table-row><table:table-cell office:value-type="string"><text:p>距离</text:p></table:table-cell></table:table-row>
)FODS" + rows.str() +
           R"FODS(</table:table>
<table:table table:name="Sheet2"><table:table-row><table:table-cell office:value-type="string"><text:p>第二页</text:p></table:table-cell></table:table-row></table:table>
</office:spreadsheet></office:body></office:document>
)FODS";
}

const Cell& CellOf(const WorksheetModel& s, int row, int col) {
    const Cell* c = s.FindCell(row, col);
    if (!c)
        throw std::runtime_error("no cell " + std::to_string(row) + "," + std::to_string(col));
    return *c;
}

class LibreOfficeWorkbook : public ::testing::Test {
  protected:
    TempFolder folder;
};

TEST_F(LibreOfficeWorkbook, ReadsValuesFormatsMergesSizesAndPrintSetup) {
    auto path = ConvertToXls(folder, "record-book", RecordBookFods());
    WorkbookModel book = xls::ReadWorkbookFile(path);
    ASSERT_EQ(book.sheets.size(), 2u);
    EXPECT_EQ(book.title, "Leveling record book");
    const WorksheetModel& s = *book.sheets[0];
    EXPECT_EQ(s.name, "记录表");
    EXPECT_EQ(book.sheets[1]->name, "Sheet2");
    EXPECT_EQ(CellOf(*book.sheets[1], 1, 1).GetValue(), Value(std::string("第二页")));

    // Title: merged, bordered all round, bold 16 pt, centred.
    const Cell& title = CellOf(s, 1, 1);
    EXPECT_EQ(title.GetValue(), Value(std::string("水准测量记录")));
    const CellFormat& tf = book.formats.Get(title.format);
    EXPECT_TRUE(tf.font.bold);
    EXPECT_EQ(tf.font.heightTwips, 320);
    EXPECT_EQ(tf.horizontal, HorizontalAlignment::Centre);
    EXPECT_EQ(tf.vertical, VerticalAlignment::Centre);
    for (const BorderLine& line : {tf.left, tf.right, tf.top, tf.bottom})
        EXPECT_EQ(line.style, LineStyle::Thin);
    EXPECT_EQ(book.formats.Get(CellOf(s, 1, 3).format).right.style, LineStyle::Thin)
        << "covered cells keep the frame";
    EXPECT_EQ(s.merges.size(), 2u);
    EXPECT_NE(std::find(s.merges.begin(), s.merges.end(), CellArea{1, 1, 1, 3}), s.merges.end());
    EXPECT_NE(std::find(s.merges.begin(), s.merges.end(), CellArea{3, 2, 4, 3}), s.merges.end());
    EXPECT_EQ(book.formats.Get(CellOf(s, 1, 4).format).horizontal, HorizontalAlignment::Right);

    // Number formats, wrap, thick bottom line, fill.
    const CellFormat& a2 = book.formats.Get(CellOf(s, 2, 1).format);
    EXPECT_EQ(a2.numberFormat, "0.00");
    EXPECT_TRUE(a2.wrapText);
    EXPECT_EQ(a2.bottom.style, LineStyle::Thick);
    const CellFormat& b2 = book.formats.Get(CellOf(s, 2, 2).format);
    EXPECT_EQ(b2.numberFormat, "0.00000");
    EXPECT_TRUE(b2.fill.has_value());
    EXPECT_EQ(CellOf(s, 2, 2).GetValue(), Value(2.123456));
    EXPECT_EQ(book.formats.Get(CellOf(s, 6, 1).format).numberFormat, "0.0");

    // Formulas of the engine's language come back as formulas with results;
    // one outside it keeps its result and is reported.
    auto formula = [&](int r, int c) {
        const Cell& cell = CellOf(s, r, c);
        return cell.HasFormula() ? FormulaText(cell.GetFormula()->tokens)
                                 : std::string("(value only)");
    };
    EXPECT_EQ(formula(2, 3), "=SUM(A2:B2)");
    EXPECT_EQ(formula(2, 4), "=IF(A2>1,ROUND(B2*2,3),ABS(-$A$2))");
    EXPECT_EQ(formula(3, 4), "=1/0");
    EXPECT_EQ(CellOf(s, 3, 4).GetValue(), Value(ErrorValue::Div0));
    EXPECT_EQ(formula(2, 5), "(value only)");
    EXPECT_NEAR(std::get<double>(CellOf(s, 2, 5).GetValue()), 6.75907, 1e-4);
    EXPECT_NE(std::find_if(book.notCarriedOver.begin(), book.notCarriedOver.end(),
                           [](const std::string& p) { return p.find("E2") != std::string::npos; }),
              book.notCarriedOver.end());
    for (int i = 0; i < 400; i += 57) {
        EXPECT_EQ(formula(i + 6, 3), "=A" + std::to_string(i + 6) + "*2");
        EXPECT_EQ(CellOf(s, i + 6, 2).GetValue(),
                  Value("测站第" + std::to_string(i) + "号前视后视读数记录"));
    }

    // Sizes and page setup.
    ASSERT_GE(s.columns.size(), 2u);
    EXPECT_NEAR(*s.columns[0].width256, 2 * *s.columns[1].width256, 40);
    ASSERT_TRUE(s.rows[0].heightTwips.has_value());
    EXPECT_NEAR(*s.rows[0].heightTwips, 567, 2);  // 10 mm
    EXPECT_TRUE(s.pageSetup.landscape);
    EXPECT_EQ(s.pageSetup.paperSize, 9);
    EXPECT_NEAR(s.pageSetup.leftMargin, 15 / 25.4, 0.01);
    EXPECT_EQ(s.printTitleRows, (std::pair<int, int>{1, 1}));
    EXPECT_EQ(s.printArea, (CellArea{1, 1, 20, 5}));
}

// What xlrd reads from the file, one line per non-empty cell and merge.
const char* kXlrdDump = R"(
import sys, xlrd
b = xlrd.open_workbook(sys.argv[1], formatting_info=True)
out = []
for si in range(b.nsheets):
    s = b.sheet_by_index(si)
    for r in range(s.nrows):
        for c in range(s.ncols):
            cell = s.cell(r, c)
            if cell.ctype in (0, 6):
                continue
            v = cell.value
            if cell.ctype == 2: v = '%.15g' % v
            elif cell.ctype == 4: v = 'bool:%d' % v
            elif cell.ctype == 5: v = 'error:%d' % v
            xf = b.xf_list[cell.xf_index]
            f = b.font_list[xf.font_index]
            fmt = b.format_map[xf.format_key].format_str
            a = xf.alignment
            bd = xf.border
            out.append('%d|%d|%d|%s|%s|%d|%d|%s|%d|%d|%d|%d%d%d%d' % (si, r, c, v, f.name, f.height, f.weight >= 600, fmt,
                       a.hor_align, a.vert_align, a.text_wrapped, bd.left_line_style, bd.right_line_style,
                       bd.top_line_style, bd.bottom_line_style))
    for (rlo, rhi, clo, chi) in s.merged_cells:
        out.append('%d|merge|%d|%d|%d|%d' % (si, rlo, rhi, clo, chi))
    for c, info in sorted(s.colinfo_map.items()):
        out.append('%d|width|%d|%d' % (si, c, info.width))
sys.stdout.write('\n'.join(sorted(out)) + '\n')
)";

std::string OurDump(const WorkbookModel& book) {
    std::vector<std::string> out;
    char buf[64];
    for (std::size_t si = 0; si < book.sheets.size(); ++si) {
        const WorksheetModel& s = *book.sheets[si];
        for (std::size_t r = 0; r < s.rows.size(); ++r) {
            for (std::size_t c = 0; c < s.rows[r].cells.size(); ++c) {
                const Cell& cell = s.rows[r].cells[c];
                if (cell.IsEmpty())
                    continue;
                std::string v;
                const Value cellValue = cell.GetValue();
                if (auto d = std::get_if<double>(&cellValue)) {
                    std::snprintf(buf, sizeof buf, "%.15g", *d);
                    v = buf;
                } else if (auto t = std::get_if<std::string>(&cellValue)) {
                    v = *t;
                } else if (auto b = std::get_if<bool>(&cellValue)) {
                    v = "bool:" + std::to_string(*b ? 1 : 0);
                } else if (auto e = std::get_if<ErrorValue>(&cellValue)) {
                    v = "error:" + std::to_string(static_cast<int>(*e));
                }
                const CellFormat& f = book.formats.Get(cell.format);
                std::ostringstream line;
                line << si << '|' << r << '|' << c << '|' << v << '|' << f.font.name << '|'
                     << f.font.heightTwips << '|' << f.font.bold << '|' << f.numberFormat << '|'
                     << static_cast<int>(f.horizontal) << '|' << static_cast<int>(f.vertical) << '|'
                     << f.wrapText << '|' << static_cast<int>(f.left.style)
                     << static_cast<int>(f.right.style) << static_cast<int>(f.top.style)
                     << static_cast<int>(f.bottom.style);
                out.push_back(line.str());
            }
        }
        for (const CellArea& m : s.merges) {
            out.push_back(std::to_string(si) + "|merge|" + std::to_string(m.firstRow - 1) + "|" +
                          std::to_string(m.lastRow) + "|" + std::to_string(m.firstColumn - 1) +
                          "|" + std::to_string(m.lastColumn));
        }
        for (std::size_t c = 0; c < s.columns.size(); ++c) {
            if (s.columns[c].width256)
                out.push_back(std::to_string(si) + "|width|" + std::to_string(c) + "|" +
                              std::to_string(*s.columns[c].width256));
        }
    }
    std::sort(out.begin(), out.end());
    std::string text;
    for (const auto& l : out)
        text += l + "\n";
    return text;
}

TEST_F(LibreOfficeWorkbook, AgreesWithAnIndependentReader) {
    auto path = ConvertToXls(folder, "record-book", RecordBookFods());
    const auto script = folder.Path() / "dump.py";
    tarvo::test_support::WriteAll(script, kXlrdDump);
    const test_support::ProgramResult dump = test_support::RunPython(script, {path.string()});
    ASSERT_EQ(dump.status, 0) << dump.out << dump.err;
    const std::string& theirs = dump.out;
    std::string ours = OurDump(xls::ReadWorkbookFile(path));
    auto lines = [](const std::string& text) {
        std::set<std::string> set;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            set.insert(line);
        return set;
    };
    const auto mine = lines(ours), other = lines(theirs);
    std::string onlyOurs, onlyTheirs;
    int shown = 0;
    for (const auto& l : mine)
        if (!other.count(l) && shown++ < 10)
            onlyOurs += l + "\n";
    shown = 0;
    for (const auto& l : other)
        if (!mine.count(l) && shown++ < 10)
            onlyTheirs += l + "\n";
    EXPECT_EQ(onlyOurs, "") << "read by us only";
    EXPECT_EQ(onlyTheirs, "") << "read by xlrd only";
    EXPECT_GT(mine.size(), 1200u);
}

// Parts the model does not hold, as LibreOffice writes them: each is named.
std::string PartsFods() {
    return R"FODS(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2" xmlns:dc="http://purl.org/dc/elements/1.1/" office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:automatic-styles>
<style:style style:name="T1" style:family="text"><style:text-properties fo:font-weight="bold" style:font-weight-asian="bold"/></style:style>
<style:style style:name="ta1" style:family="table" style:master-page-name="mp1"><style:table-properties table:display="true"/></style:style>
<style:style style:name="ta2" style:family="table"><style:table-properties table:display="false"/></style:style>
<style:page-layout style:name="pm1"><style:page-layout-properties fo:page-width="210mm" fo:page-height="297mm" style:print-orientation="portrait" style:scale-to-X="1" style:scale-to-Y="2"/></style:page-layout>
</office:automatic-styles>
<office:master-styles><style:master-page style:name="mp1" style:page-layout-name="pm1"><style:header><style:region-center><text:p>水准测量</text:p></style:region-center></style:header></style:master-page></office:master-styles>
<office:body><office:spreadsheet>
<table:content-validations><table:content-validation table:name="val1" table:condition="of:cell-content-is-whole-number() and cell-content()&gt;0" table:allow-empty-cell="true" table:base-cell-address="'主表'.B1"/></table:content-validations>
<table:table table:name="主表" table:style-name="ta1">
<table:table-row>
<table:table-cell office:value-type="string"><text:p>普通<text:span text:style-name="T1">加粗</text:span></text:p></table:table-cell>
<table:table-cell table:content-validation-name="val1" office:value-type="float" office:value="5"><office:annotation><dc:creator>测量员</dc:creator><text:p>复测</text:p></office:annotation></table:table-cell>
<table:table-cell table:formula="of:=[$备用.A1]*2" office:value-type="float" office:value="14"/>
</table:table-row>
</table:table>
<table:table table:name="备用" table:style-name="ta2"><table:table-row><table:table-cell office:value-type="float" office:value="7"/></table:table-row></table:table>
</office:spreadsheet></office:body></office:document>
)FODS";
}

TEST_F(LibreOfficeWorkbook, NamesEveryPartItCannotCarryOver) {
    WorkbookModel book = xls::ReadWorkbookFile(ConvertToXls(folder, "parts", PartsFods()));
    ASSERT_EQ(book.sheets.size(), 2u);
    const WorksheetModel& s = *book.sheets[0];
    EXPECT_EQ(CellOf(s, 1, 1).GetValue(), Value(std::string("普通加粗")));
    EXPECT_EQ(CellOf(s, 1, 2).GetValue(), Value(5.0));
    EXPECT_EQ(CellOf(s, 1, 3).GetValue(), Value(14.0))
        << "a reference to another sheet keeps its result";
    EXPECT_FALSE(CellOf(s, 1, 3).HasFormula());
    EXPECT_TRUE(s.pageSetup.fitToPage);
    EXPECT_EQ(s.pageSetup.fitWidth, 1);
    EXPECT_EQ(s.pageSetup.fitHeight, 2);
    EXPECT_EQ(s.pageSetup.header, "&C水准测量");
    const std::vector<std::string> expected = {
        "工作表“主表”的单元格内部分文字的格式（已按整格格式读入）",
        "工作表“主表”的数据有效性",
        "工作表“主表”的批注",
        "工作表“主表”中本程序不支持的 1 个公式（C1）：只保留了计算结果",
        "工作表“备用”的隐藏状态（已作为可见的工作表读入）",
    };
    EXPECT_EQ(book.notCarriedOver, expected);
}

}  // namespace
}  // namespace tarvo::test
