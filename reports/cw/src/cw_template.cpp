// The template workbook "报表格式2(CW).xls": a cover, the record sheet
// "line_go" laid out like a printed leveling record book, and the summary.
// The writer fills E2 and G2 and the station blocks from row 12 of the record
// sheet, and the labelled cells of the cover and the summary.
#include <initializer_list>
#include <optional>
#include <string>

#include "cw_heading.h"
#include "tarvo/reports/cw/cw_sheet_layout.h"
#include "tarvo/reports/cw/cw_template.h"
#include "tarvo/reports/template_page.h"
#include "tarvo/reports/writer_environment.h"

namespace tarvo::reports::cw {

namespace {

using namespace detail;

constexpr int J = 10;

void Text(sheet::Range& cells, int row, int column, const char* text) {
    cells.SetCell(row, column, std::string(text));
}

void Align(sheet::Range range, sheet::HorizontalAlignment horizontal) {
    range.SetHorizontalAlignment(horizontal);
    range.SetVerticalAlignment(sheet::VerticalAlignment::Centre);
}

void FontOf(sheet::Range range, double points, bool bold = false) {
    sheet::Font font = range.GetFont();
    font.SetFontSize(points);
    if (bold) {
        font.SetFontBold(1);
    }
}

// A label and, to its right, the cell the writer fills (merged over
// `fieldColumns` columns and underlined, as a blank to write on).
void LabelledField(sheet::Range& cells, int row, int labelColumn, const char* label,
                   int fieldColumns = 1) {
    Text(cells, row, labelColumn, label);
    Align(cells.GetCell(row, labelColumn), sheet::HorizontalAlignment::Right);
    sheet::Range field = cells.GetCell(row, labelColumn + 1).Resize(1, fieldColumns);
    if (fieldColumns > 1) {
        field.Merge();
    }
    Align(field, sheet::HorizontalAlignment::Left);
}

// A thin line under cells: a blank to write on.
void Underline(sheet::Workbook& book, sheet::Worksheet& sheet, int row, int firstColumn,
               int lastColumn) {
    sheet::FormatTable& formats = book.Model().formats;
    for (int column = firstColumn; column <= lastColumn; ++column) {
        sheet::Cell& cell = sheet.Model().CellAt(row, column);
        sheet::CellFormat format = formats.Get(cell.format);
        format.bottom = sheet::BorderLine{sheet::LineStyle::Thin, std::nullopt};
        cell.format = formats.Intern(format);
    }
}

void ColumnWidths(sheet::Worksheet& sheet, std::initializer_list<double> characters) {
    auto& columns = sheet.Model().columns;
    if (columns.size() < characters.size()) {
        columns.resize(characters.size());
    }
    int index = 0;
    for (double width : characters) {
        columns[index++].width256 = static_cast<int>(width * 256);
    }
}

void RowHeight(sheet::Worksheet& sheet, int row, double points) {
    auto& rows = sheet.Model().rows;
    if (rows.size() < static_cast<std::size_t>(row)) {
        rows.resize(row);
    }
    rows[row - 1].heightTwips = static_cast<int>(points * 20);
}

void PrintOnA4(sheet::Worksheet& sheet, bool fitWidth) {
    reports::PrintOnA4(sheet.Model().pageSetup, {0.6, 0.5, 0.8, 0.7}, fitWidth);
}

// Thin frames around every cell of an area, each cell centred.
void GridArea(sheet::Range& cells, int firstRow, int firstColumn, int lastRow, int lastColumn) {
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = firstColumn; column <= lastColumn; ++column) {
            sheet::Range cell = cells.GetCell(row, column);
            Align(cell, sheet::HorizontalAlignment::Centre);
            cell.DrawBorderAround(sheet::LineStyle::Thin);
        }
    }
}

void BuildCover(sheet::Workbook& book, sheet::Worksheet sheet) {
    sheet.SetSheetName("封面");
    sheet::Range cells = sheet.GetCells();
    ColumnWidths(sheet, {6, 20, 12, 12, 12, 6});

    sheet::Range title = cells.GetCell(3, B).Resize(1, 4);
    title.Merge();
    Text(cells, 3, B, "水 准 测 量 记 录 手 簿");
    Align(title, sheet::HorizontalAlignment::Centre);
    FontOf(title, 24, true);
    RowHeight(sheet, 3, 40);

    LabelledField(cells, 6, B, "仪器编号：", 3);
    LabelledField(cells, 7, B, "标尺编号（一）：", 3);
    LabelledField(cells, 9, B, "标尺编号（二）：", 3);
    LabelledField(cells, 15, B, "观测者：", 3);
    LabelledField(cells, 16, B, "记录者：", 3);
    for (int row : {6, 7, 9, 15, 16}) {
        Underline(book, sheet, row, C, E);
        RowHeight(sheet, row, 24);
        FontOf(cells.GetCell(row, B).Resize(1, 4), 14);
    }
    PrintOnA4(sheet, false);
}

void BuildRecordSheet(sheet::Workbook& book, sheet::Worksheet sheet) {
    sheet.SetSheetName(kCwRecordSheetName);
    sheet::Range cells = sheet.GetCells();
    ColumnWidths(sheet, {5.5, 7.5, 7.5, 7.5, 7.5, 7, 10, 10, 8.5});

    sheet::Range title = cells.GetCell(1, A).Resize(1, I);
    title.Merge();
    Text(cells, 1, A, "水 准 测 量 记 录 手 簿");
    Align(title, sheet::HorizontalAlignment::Centre);
    FontOf(title, 16, true);
    RowHeight(sheet, 1, 30);

    // E2 and G2 receive the weather and imaging texts.
    LabelledField(cells, 2, D, "天气：");
    LabelledField(cells, 2, F, "成像：");
    LabelledField(cells, 3, A, "测自：", 2);
    LabelledField(cells, 3, D, "至：");
    LabelledField(cells, 3, F, "日期：", 2);
    Underline(book, sheet, 2, E, E);
    Underline(book, sheet, 2, G, G);
    Underline(book, sheet, 3, B, C);
    Underline(book, sheet, 3, E, E);
    Underline(book, sheet, 3, G, H);
    FontOf(cells.GetRange("A2", "I3"), 10);
    for (int row = 4; row <= 7; ++row) {
        RowHeight(sheet, row, 4);
    }

    // Rows 8 to 11: the heading every tenth-station block repeats. Row 11's
    // cells are what the station rows inserted below it take their look from:
    // centred, wrapped, 10 pt, thin frames, General numbers (a value shows
    // the level's own resolution, which depends on its unit digit).
    sheet::Range heading = cells.GetRange("A8", "I11");
    GridArea(cells, 8, A, 11, I);
    heading.SetWrapText(1);
    FontOf(heading, 10);
    MergeHeading(cells, 8);
    WriteHeadingTexts(cells, 8);
    FrameHeadingWireCells(cells, 8);
    for (int row = 8; row <= 11; ++row) {
        RowHeight(sheet, row, 16);
    }

    // Row 12 closes the book; the station blocks push it down, so it ends up
    // right under the last block.
    sheet::Range closing = cells.GetCell(12, A).Resize(1, I);
    closing.Merge();
    Text(cells, 12, A, "以下空白");
    Align(closing, sheet::HorizontalAlignment::Centre);
    FontOf(closing, 9);
    closing.DrawBorderAround(sheet::LineStyle::Medium);
    RowHeight(sheet, 12, 16);

    PrintOnA4(sheet, true);
    sheet.Model().printTitleRows = std::pair{8, 11};
    sheet.Model().pageSetup.footer = "&C第 &P 页，共 &N 页";
}

void BuildSummary(sheet::Workbook& book, sheet::Worksheet sheet) {
    sheet.SetSheetName("汇总");
    sheet::Range cells = sheet.GetCells();
    ColumnWidths(sheet, {12, 11, 12, 11, 3, 3, 12, 12, 12, 12});

    sheet::Range title = cells.GetCell(1, A).Resize(1, J);
    title.Merge();
    Text(cells, 1, A, "水准测量成果汇总");
    Align(title, sheet::HorizontalAlignment::Centre);
    FontOf(title, 16, true);
    RowHeight(sheet, 1, 30);

    LabelledField(cells, 4, A, "等级：");
    LabelledField(cells, 4, G, "线路长度(km)：");
    LabelledField(cells, 5, B, "观测者：");
    LabelledField(cells, 5, G, "记录者：");
    LabelledField(cells, 5, I, "检查者：");
    for (int column : {B, H}) {
        Underline(book, sheet, 4, column, column);
    }
    for (int column : {C, H, J}) {
        Underline(book, sheet, 5, column, column);
    }

    // The station count and the distance sums (m) at the left, the reading
    // sums (m) of the two reading pairs at the right.
    GridArea(cells, 9, A, 10, A);
    GridArea(cells, 12, A, 13, D);
    GridArea(cells, 9, G, 13, J);
    Text(cells, 9, A, "测站数");
    Text(cells, 12, A, "∑后距(m)");
    Text(cells, 12, C, "∑前距(m)");
    Text(cells, 13, A, "∑后距-∑前距");
    Text(cells, 13, C, "∑前距+∑后距");
    Text(cells, 9, G, "读数");
    Text(cells, 9, H, "第一次");
    Text(cells, 9, I, "读数");
    Text(cells, 9, J, "第二次");
    Text(cells, 10, G, "∑后视");
    Text(cells, 10, I, "∑后视");
    Text(cells, 11, G, "∑前视");
    Text(cells, 11, I, "∑前视");
    Text(cells, 12, G, "∑后-∑前");
    Text(cells, 12, I, "∑后-∑前");
    Text(cells, 13, G, "高差中数");
    cells.GetCell(13, H).Resize(1, 3).Merge();
    FontOf(cells.GetRange("A2", "J13"), 10);
    for (int row = 9; row <= 13; ++row) {
        RowHeight(sheet, row, 20);
    }
    PrintOnA4(sheet, true);
}

}  // namespace

sheet::Workbook BuildTemplate(sheet::Workbooks& books) {
    sheet::Workbook book = books.AddWorkbook();
    book.Model().title = kCwTemplate;
    sheet::Worksheets sheets = book.GetWorksheets();
    sheet::Worksheet cover = sheets.GetSheet(1);
    sheet::Worksheet record = sheets.AddSheet(std::nullopt, cover, 1, std::nullopt);
    sheet::Worksheet summary = sheets.AddSheet(std::nullopt, record, 1, std::nullopt);
    BuildCover(book, cover);
    BuildRecordSheet(book, record);
    BuildSummary(book, summary);
    return book;
}

}  // namespace tarvo::reports::cw
