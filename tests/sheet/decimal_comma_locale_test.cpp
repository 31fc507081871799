// Under a decimal-comma C locale (what the desktop program's locale start-up
// sets on a German or French desktop) the engine shows, reads and saves
// numbers exactly as in the "C" locale.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "sheet_test_support.h"
#include "tarvo/sheet/xls_file.h"
#include "tarvo/testing/scoped_c_locale.h"

namespace tarvo::sheet {
namespace {

using test_support::ScopedCLocale;

struct Snapshot {
    std::vector<std::string> texts;  // what each cell shows
    std::vector<std::uint8_t> file;  // the whole saved workbook
};

// Numbers in cells and formulas, shown under number formats, rounded, read
// from texts, and one of them in a sheet name, the way a report names its sheets.
Snapshot Build() {
    testing::Engine e;
    Range cells = e.sheet.GetCells();
    cells.SetCell(1, 1, 1.5);
    cells.SetCell(2, 1, "0.227210");
    cells.SetCell(3, 1, -2.0 / 3);
    cells.SetCell(4, 1, 1234567.891);
    cells.SetCell(5, 1, 123456789012.0);
    cells.GetCell(1, 2).SetFormula("=A1*2");
    cells.GetCell(2, 2).SetFormula("=ROUND(2.675,2)");
    cells.GetCell(3, 2).SetFormula("=\"1.5\"+1");
    cells.GetCell(4, 2).SetFormula("=\" 2.5E1\"*A1");
    cells.GetCell(5, 2).SetFormula("=0.1+0.2");
    cells.GetCell(6, 2).SetFormula("=ROUND(A3,4)");
    cells.SetCell(7, 1, "前视");
    cells.GetCell(1, 1).SetNumberFormat("0.00");
    cells.GetCell(2, 1).SetNumberFormat("0.00000");
    cells.GetCell(4, 1).SetNumberFormat("#,##0.00");
    cells.GetCell(2, 2).SetNumberFormat("0.0000");
    Snapshot s;
    for (int row = 1; row <= 7; ++row) {
        for (int column = 1; column <= 2; ++column) {
            s.texts.push_back(cells.GetCell(row, column).GetText());
        }
    }
    e.sheet.SetSheetName("(1)" + cells.GetCell(1, 2).GetText() + "-" +
                         cells.GetCell(3, 2).GetText());
    s.file = xls::EncodeWorkbook(e.book.Model());
    return s;
}

TEST(DecimalCommaLocale, NumbersShowReadAndSaveAsInTheCLocale) {
    const Snapshot plain = Build();
    // What the "C" locale gives, so that the comparison below compares sound texts.
    const std::vector<std::string> expected = {
        "1.50", "3",           "0.22721", "2.6800", "-0.6666666667", "2.5",  "1,234,567.89",
        "37.5", "1.23457E+11", "0.3",     "",       "-0.6667",       "前视", ""};
    EXPECT_EQ(plain.texts, expected);
    for (const char* name : test_support::kDecimalCommaLocales) {
        SCOPED_TRACE(name);
        ScopedCLocale locale(name);
        ASSERT_TRUE(locale.HasDecimalComma()) << locale.Problem();
        const Snapshot local = Build();
        EXPECT_EQ(local.texts, plain.texts);
        EXPECT_TRUE(local.file == plain.file) << "the saved workbooks differ";
    }
}

}  // namespace
}  // namespace tarvo::sheet
