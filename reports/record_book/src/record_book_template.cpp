// The template workbook of the record book: the frame on "sheet1" and the
// look of a printed record book (column widths, A4 page, print titles).
#include "tarvo/reports/record_book/record_book_template.h"

#include <array>

#include "tarvo/reports/record_book/record_book_writer.h"
#include "tarvo/reports/template_page.h"

namespace tarvo::reports::record_book {

namespace {

// Widths in characters of the default font (宋体 12 pt); the frame writes in
// 9 pt, so a 9 pt text of n Chinese characters needs about 1.5 n + 0.5.
constexpr std::array<double, 9> kColumnWidths = {
    7.5,   // A 测站; the labels "测段编号：", "仪器型号："
    7.5,   // B 视准点: point numbers of up to 8 characters
    7.5,   // C 视距读数; "观测方向："
    7.5,   // D "累积差(m)"
    7.5,   // E "后尺中丝1", "标尺编号："
    7.5,   // F "后尺中丝2", "累计视距差"
    7.5,   // G "读数差(mm)"
    8.5,   // H "测站高差(m)"
    10.5,  // I "累计高差(m)" and a date such as 2026年12月25日
};

void SetPrintedLook(sheet::WorksheetModel& model) {
    model.columns.resize(kColumnWidths.size());
    for (std::size_t i = 0; i < kColumnWidths.size(); ++i) {
        model.columns[i].width256 = static_cast<int>(kColumnWidths[i] * 256);
    }
    model.CellAt(1, 1);
    model.rows[0].heightTwips = 480;  // the 16 pt title

    sheet::PageSetup& page = model.pageSetup;
    // One page wide, as many pages down as the stations need.
    PrintOnA4(page, {0.6, 0.6, 0.8, 0.8}, true);
    page.footer = "&C第 &P 页，共 &N 页";
    // The column headings repeat at the top of every printed page.
    model.printTitleRows = std::pair{5, 8};
}

}  // namespace

sheet::Workbook BuildTemplate(sheet::Workbooks& workbooks) {
    sheet::Workbook book = workbooks.AddWorkbook();
    sheet::CellFormat defaultFormat;
    defaultFormat.font.name = "宋体";
    defaultFormat.font.heightTwips = 240;
    book.Model().formats.SetDefault(defaultFormat);
    book.Model().title = "电子水准测量记录手簿";

    sheet::Worksheet sheet = book.GetWorksheets().GetSheet(1);
    sheet.SetSheetName("sheet1");
    BuildRecordBookFrame(sheet);
    SetPrintedLook(sheet.Model());
    return book;
}

}  // namespace tarvo::reports::record_book
