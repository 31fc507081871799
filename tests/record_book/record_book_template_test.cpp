// The record-book frame and the template workbook built around it.
#include <gtest/gtest.h>

#include <string>

#include "tarvo/reports/record_book/record_book_template.h"
#include "tarvo/reports/record_book/record_book_writer.h"
#include "workbook_cells.h"

namespace tarvo::reports::record_book {
namespace {

using test::SheetView;

class RecordBookTemplate : public ::testing::Test {
  protected:
    void SetUp() override {
        sheet::StartApplication(application_);
        workbooks_ = application_.GetWorkbooks();
        book_ = BuildTemplate(workbooks_);
    }
    SheetView View() { return SheetView(book_.Model(), *book_.Model().sheets.at(0)); }

    sheet::Application application_;
    sheet::Workbooks workbooks_;
    sheet::Workbook book_;
};

TEST_F(RecordBookTemplate, HoldsOneSheetNamedSheet1WithTheFrame) {
    ASSERT_EQ(book_.Model().sheets.size(), 1u);
    const SheetView v = View();
    EXPECT_EQ(v.Model().name, "sheet1");
    EXPECT_EQ(v.Model().merges.size(), 9u);
    for (const char* area :
         {"A1:I1", "A5:A8", "C5:D5", "E5:F5", "G5:G8", "H5:H8", "I5:I8", "A9:A12", "A14:B14"}) {
        EXPECT_TRUE(v.Merged(area)) << area;
    }
    // Labels at the corners of the frame and in each block.
    EXPECT_EQ(v.Text("A1"), "电子水准测量记录手簿");
    EXPECT_EQ(v.Text("G2"), "至：");
    EXPECT_EQ(v.Text("H4"), "日期：");
    EXPECT_EQ(v.Text("I5"), "累计高差(m)");
    EXPECT_EQ(v.Text("F7"), "前尺中丝2");
    EXPECT_EQ(v.Text("F8"), "高差2(m)");
    EXPECT_EQ(v.Text("B12"), "累计后距");
    EXPECT_EQ(v.Text("H12"), "km");
    EXPECT_EQ(v.Text("H14"), "检核：");
    EXPECT_TRUE(v.IsEmpty("B2"));
    EXPECT_TRUE(v.IsEmpty("A13"));
    EXPECT_EQ(v.Model().LastUsedRow(), 14);

    for (int row = 1; row <= 14; ++row) {
        for (char column = 'A'; column <= 'I'; ++column) {
            const std::string address = column + std::to_string(row);
            const sheet::CellFormat& f = v.Format(address);
            EXPECT_EQ(f.horizontal, sheet::HorizontalAlignment::Centre) << address;
            EXPECT_EQ(f.vertical, sheet::VerticalAlignment::Centre) << address;
            EXPECT_NE(f.left.style, sheet::LineStyle::None) << address;
            EXPECT_NE(f.bottom.style, sheet::LineStyle::None) << address;
            EXPECT_EQ(f.font.heightTwips, address == "A1" ? 320 : 180) << address;
            EXPECT_EQ(f.font.bold, address == "A1") << address;
        }
    }
    // The heading rows and the summary block each have a medium frame.
    EXPECT_EQ(v.Format("A5").top.style, sheet::LineStyle::Medium);
    EXPECT_EQ(v.Format("A6").left.style, sheet::LineStyle::Medium);
    EXPECT_EQ(v.Format("I7").right.style, sheet::LineStyle::Medium);
    EXPECT_EQ(v.Format("D12").bottom.style, sheet::LineStyle::Medium);
    EXPECT_EQ(v.Format("E10").top.style, sheet::LineStyle::Thin);
    EXPECT_EQ(v.Format("A2").top.style, sheet::LineStyle::Thin);
}

TEST_F(RecordBookTemplate, IsLaidOutForPrintingOnA4) {
    const sheet::WorksheetModel& sheet = *book_.Model().sheets.at(0);
    EXPECT_EQ(sheet.pageSetup.paperSize, 9);
    EXPECT_FALSE(sheet.pageSetup.landscape);
    EXPECT_EQ(sheet.printTitleRows, (std::pair{5, 8}));
    ASSERT_GE(sheet.columns.size(), 9u);
    for (int column = 0; column < 9; ++column) {
        ASSERT_TRUE(sheet.columns[column].width256.has_value()) << column;
        EXPECT_GE(*sheet.columns[column].width256, 7 * 256) << column;
    }
    EXPECT_EQ(book_.Model().formats.Get(0).font.name, "宋体");
}

}  // namespace
}  // namespace tarvo::reports::record_book
