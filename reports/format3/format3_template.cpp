#include "tarvo/reports/format3/format3_template.h"

#include <array>
#include <string>

#include "tarvo/reports/format3/format3_walk.h"
#include "tarvo/reports/format3/worksheet_row_sink.h"
#include "tarvo/reports/template_page.h"
#include "tarvo/sheet/model.h"

namespace tarvo::reports::format3 {
namespace {

constexpr int kTitleRow = 3;
constexpr int kUnitRow = 4;
constexpr int kHeadingRow = 5;  // headings stand over rows 5 and 6
constexpr int kClosingRow = 9;  // moves down with every point written

struct ColumnLayout {
    const char* heading;  // F and J are not written by the report: no heading
    double widthChars;
    bool metres;  // holds "%.5f" numbers
};

// Columns A to L, as the line walk fills them.
constexpr std::array<ColumnLayout, kLastColumn> kColumns = {{
    {"测站", 5, false},
    {"点号", 8, false},
    {"后视读数", 10, true},
    {"后视中数", 10, true},
    {"间视读数", 10, true},
    {"", 4, false},
    {"前视读数", 10, true},
    {"前视中数", 10, true},
    {"高差", 10, true},
    {"", 4, false},
    {"高程", 11, true},
    {"备注", 9, false},
}};

// Row 1: a label left of each header value the writer puts in B1, E1, G1, I1, L1.
struct HeaderLabel {
    int column;
    const char* text;
};
constexpr std::array<HeaderLabel, 5> kHeaderLabels = {{
    {1, "日期："},
    {4, "天气："},
    {6, "观测："},
    {8, "记录："},
    {11, "仪器："},
}};

std::string Address(int row, int column) {
    return std::string(1, static_cast<char>('A' + column - 1)) + std::to_string(row);
}

sheet::Range Area(sheet::Worksheet& sheet, int row, int column, int lastRow, int lastColumn) {
    return sheet.GetRange(Address(row, column), Address(lastRow, lastColumn));
}

void WriteHeaderLabels(sheet::Worksheet& sheet) {
    sheet::Range cells = sheet.GetCells();
    for (const auto& label : kHeaderLabels) {
        cells.SetCell(1, label.column, std::string(label.text));
        cells.GetCell(1, label.column).SetHorizontalAlignment(sheet::HorizontalAlignment::Right);
        cells.GetCell(1, label.column + 1).SetHorizontalAlignment(sheet::HorizontalAlignment::Left);
    }
}

void WriteTitle(sheet::Worksheet& sheet) {
    sheet::Range title = Area(sheet, kTitleRow, 1, kTitleRow, kLastColumn);
    title.Merge();
    title.SetCell(1, 1, std::string("水准测量高程计算表"));
    title.SetHorizontalAlignment(sheet::HorizontalAlignment::Centre);
    title.SetVerticalAlignment(sheet::VerticalAlignment::Centre);
    sheet::Font font = title.GetFont();
    font.SetFontSize(16);
    font.SetFontBold(1);
    sheet::Range unit = sheet.GetCells().GetCell(kUnitRow, kLastColumn);
    unit.SetCell(1, 1, std::string("单位：m"));
    unit.SetHorizontalAlignment(sheet::HorizontalAlignment::Right);
}

void WriteHeadings(sheet::Worksheet& sheet) {
    for (int column = 1; column <= kLastColumn; ++column) {
        sheet::Range heading = Area(sheet, kHeadingRow, column, kHeadingRow + 1, column);
        heading.Merge();
        heading.SetCell(1, 1, std::string(kColumns[column - 1].heading));
        heading.SetHorizontalAlignment(sheet::HorizontalAlignment::Centre);
        heading.SetVerticalAlignment(sheet::VerticalAlignment::Centre);
        heading.SetWrapText(1);
        heading.GetFont().SetFontBold(1);
        heading.DrawBorderAround(sheet::LineStyle::Thin);
    }
}

// Rows 7-8: the start point's pair. Every point the writer adds is inserted
// below it and takes the formats of the row above, so each cell of both rows
// is framed on all sides and formatted alike.
void LayOutStartPointPair(sheet::Worksheet& sheet) {
    for (int row = kStartPointRow; row <= kStartPointRow + 1; ++row) {
        for (int column = 1; column <= kLastColumn; ++column) {
            sheet::Range cell = Area(sheet, row, column, row, column);
            cell.SetHorizontalAlignment(sheet::HorizontalAlignment::Centre);
            cell.SetVerticalAlignment(sheet::VerticalAlignment::Centre);
            if (kColumns[column - 1].metres) {
                cell.SetNumberFormat("0.00000");
            }
            cell.DrawBorderAround(sheet::LineStyle::Thin);
        }
    }
    MergeRowPair(sheet, kStartPointRow);
}

void WriteClosingRow(sheet::Worksheet& sheet) {
    sheet::Range closing = Area(sheet, kClosingRow, 1, kClosingRow, kLastColumn);
    closing.Merge();
    closing.SetCell(1, 1, std::string("以下空白"));
    closing.SetHorizontalAlignment(sheet::HorizontalAlignment::Centre);
}

void SetSizesAndPrinting(sheet::WorkbookModel& book, sheet::WorksheetModel& sheet) {
    sheet::CellFormat base = book.formats.Get(0);
    base.font.name = "宋体";
    base.font.heightTwips = 200;  // 10 pt
    book.formats.SetDefault(base);

    sheet.columns.resize(kLastColumn);
    for (int column = 1; column <= kLastColumn; ++column) {
        sheet.columns[column - 1].width256 =
            static_cast<int>(kColumns[column - 1].widthChars * 256);
    }
    sheet.CellAt(kTitleRow, 1);                   // makes sure the row exists before sizing it
    sheet.rows[kTitleRow - 1].heightTwips = 600;  // 30 pt
    sheet.printTitleRows = std::make_pair(1, kHeadingRow + 1);

    sheet::PageSetup& page = sheet.pageSetup;
    PrintOnA4(page, {0.6, 0.6, 0.8, 0.8}, true);  // all columns on the width of the page
    page.footer = "&C第 &P 页，共 &N 页";
}

}  // namespace

sheet::Workbook BuildTemplate(sheet::Workbooks& books) {
    sheet::Workbook book = books.AddWorkbook();
    sheet::Worksheet sheet = book.GetWorksheets().GetSheet(std::string("Sheet1"));
    SetSizesAndPrinting(book.Model(), sheet.Model());
    WriteHeaderLabels(sheet);
    WriteTitle(sheet);
    WriteHeadings(sheet);
    LayOutStartPointPair(sheet);
    WriteClosingRow(sheet);
    book.Model().title = "报表格式3(XA)";
    return book;
}

}  // namespace tarvo::reports::format3
