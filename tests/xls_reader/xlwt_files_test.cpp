// A workbook written by xlwt, a second BIFF8 writer that is not ours, with
// its own choices of records (MULRK-free cells, its own XF flags, formulas
// compiled by it): values, formats, merges, sizes and page setup read intact.
#include <gtest/gtest.h>

#include "office_conversion.h"
#include "tarvo/sheet/formula.h"
#include "tarvo/sheet/xls_file.h"
#include "tarvo/testing/run_program.h"

namespace tarvo::test {
namespace {

using namespace tarvo::sheet;

TEST(XlwtWorkbook, ReadsValuesFormatsFormulasAndPageSetup) {
    TempFolder folder;
    const auto path = folder.Path() / "xlwt.xls";
    const test_support::ProgramResult made = test_support::RunPython(
        std::filesystem::path(TARVO_XLS_READER_TEST_DIR) / "make_xlwt_workbook.py",
        {path.string()});
    ASSERT_EQ(made.status, 0) << made.out << made.err;
    WorkbookModel book = xls::ReadWorkbookFile(path);
    ASSERT_EQ(book.sheets.size(), 2u);
    const WorksheetModel& s = *book.sheets[0];
    EXPECT_EQ(s.name, "记录");

    const Cell* title = s.FindCell(1, 1);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetValue(), Value(std::string("水准测量记录")));
    const CellFormat& f = book.formats.Get(title->format);
    EXPECT_EQ(f.font.name, "黑体");
    EXPECT_EQ(f.font.heightTwips, 320);
    EXPECT_TRUE(f.font.bold);
    EXPECT_EQ(f.horizontal, HorizontalAlignment::Centre);
    EXPECT_EQ(f.vertical, VerticalAlignment::Centre);
    EXPECT_TRUE(f.wrapText);
    EXPECT_EQ(f.left.style, LineStyle::Thin);
    EXPECT_EQ(f.right.style, LineStyle::Medium);
    EXPECT_EQ(f.top.style, LineStyle::Thick);
    EXPECT_EQ(f.bottom.style, LineStyle::Hair);
    EXPECT_TRUE(f.fill.has_value());
    EXPECT_EQ(s.merges, (std::vector<CellArea>{{1, 1, 1, 4}}));

    EXPECT_EQ(s.FindCell(2, 1)->GetValue(), Value(1.23456));
    EXPECT_EQ(book.formats.Get(s.FindCell(2, 1)->format).numberFormat, "0.00000");
    EXPECT_EQ(s.FindCell(2, 2)->GetValue(), Value(42.0));
    EXPECT_EQ(s.FindCell(2, 3)->GetValue(), Value(-7.5));
    EXPECT_EQ(s.FindCell(2, 4)->GetValue(), Value(true));
    EXPECT_EQ(s.FindCell(300, 1)->GetValue(), Value(std::string("测站299")));
    EXPECT_EQ(s.FindCell(300, 2)->GetValue(), Value(299 * 0.25));

    auto formula = [&](int r, int c) {
        const Cell* cell = s.FindCell(r, c);
        return cell && cell->HasFormula() ? FormulaText(cell->GetFormula()->tokens)
                                          : std::string("(none)");
    };
    EXPECT_EQ(formula(3, 1), "=SUM(A2:C2)");
    EXPECT_EQ(formula(3, 2), "=IF(A2>1,ROUND(B2*2,1),ABS(-$C$2))");
    EXPECT_EQ(formula(3, 3), "=A2&\"米\"");
    EXPECT_EQ(formula(3, 4), "(none)") << "another sheet's cell is outside the formula language";
    EXPECT_EQ(
        book.notCarriedOver,
        std::vector<std::string>{"工作表“记录”中本程序不支持的 1 个公式（D3）：只保留了计算结果"});

    ASSERT_GE(s.columns.size(), 1u);
    EXPECT_EQ(s.columns[0].width256, 5000);
    ASSERT_GE(s.rows.size(), 1u);
    EXPECT_EQ(s.rows[0].heightTwips, 600);
    EXPECT_TRUE(s.pageSetup.landscape);
    EXPECT_EQ(s.pageSetup.paperSize, 8);
    EXPECT_EQ(s.pageSetup.scalePercent, 80);
    EXPECT_DOUBLE_EQ(s.pageSetup.leftMargin, 0.5);
    EXPECT_EQ(s.pageSetup.header, "&CPage &P");
    EXPECT_TRUE(s.pageSetup.centreHorizontally);
}

}  // namespace
}  // namespace tarvo::test
