// The saved record book as other programs read it: xlrd shows the engine's
// values, formats and merges; LibreOffice converts it and its recalculated
// formulas agree with the results the file carries.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <variant>

#include "report_harness.h"
#include "tarvo/platform/utf8_path.h"
#include "tarvo/testing/run_program.h"
#include "tarvo/testing/temp_folder.h"

namespace tarvo::reports::record_book {
namespace {

using test::ExampleHeader;
using test::FixturePath;
using test::RecordBookReport;

// One line per sheet, merge and cell that matters, as check_saved_workbook.py reads them.
void WriteExpected(const sheet::WorkbookModel& book, const std::filesystem::path& path) {
    std::ofstream out(path, std::ios::binary);
    for (std::size_t p = 0; p < book.sheets.size(); ++p) {
        const sheet::WorksheetModel& s = *book.sheets[p];
        out << "sheet\t" << p + 1 << '\t' << s.name << '\n';
        for (const sheet::CellArea& m : s.merges) {
            out << "merge\t" << p + 1 << '\t' << m.firstRow << '\t' << m.firstColumn << '\t'
                << m.lastRow << '\t' << m.lastColumn << '\n';
        }
        for (std::size_t r = 0; r < s.rows.size(); ++r) {
            for (std::size_t c = 0; c < s.rows[r].cells.size(); ++c) {
                const sheet::Cell& cell = s.rows[r].cells[c];
                const std::string& format = book.formats.Get(cell.format).numberFormat;
                if (cell.IsEmpty() && format == "General") {
                    continue;
                }
                std::string kind = "-", value;
                const sheet::Value cellValue = cell.GetValue();
                if (const double* d = std::get_if<double>(&cellValue)) {
                    char text[40];
                    std::snprintf(text, sizeof text, "%.17g", *d);
                    kind = "n";
                    value = text;
                } else if (const std::string* t = std::get_if<std::string>(&cellValue)) {
                    kind = "s";
                    value = *t;
                } else if (const bool* b = std::get_if<bool>(&cellValue)) {
                    kind = "b";
                    value = *b ? "1" : "0";
                } else if (std::holds_alternative<sheet::ErrorValue>(cellValue)) {
                    kind = "e";
                }
                out << "cell\t" << p + 1 << '\t' << r + 1 << '\t' << c + 1 << '\t' << kind << '\t'
                    << (cell.HasFormula() ? 1 : 0) << '\t' << value << '\t' << format << '\n';
            }
        }
    }
}

// Both grade layouts: the second order's texts of numbers, the fourth
// order's running-height formulas.
class SavedRecordBook : public ::testing::TestWithParam<const char*> {};

TEST_P(SavedRecordBook, ReadsBackInXlrdAndConvertsInLibreOffice) {
    const test_support::TempFolder folder("tarvo-record-book");
    const std::filesystem::path& dir = folder.Path();

    RecordBookReport report{ExampleHeader(GetParam())};
    ASSERT_EQ(report.WriteFile(FixturePath("three_runs.tqr")), intake::CutResult::FinalRunHanded);
    const std::filesystem::path saved = dir / platform::PathFromUtf8("记录手簿.xls");
    report.Context().worksheet.SaveSheetAs(saved);
    WriteExpected(report.Book(), dir / "expected.tsv");

    test_support::ProgramOptions options;
    options.errorsIntoOutput = true;
    const test_support::ProgramResult checked = test_support::RunPython(
        std::filesystem::path(TARVO_RECORD_BOOK_TEST_DIR) / "check_saved_workbook.py",
        {platform::Utf8FromPath(saved), platform::Utf8FromPath(dir / "expected.tsv"),
         "--libreoffice", platform::Utf8FromPath(dir)},
        options);
    EXPECT_EQ(checked.status, 0) << checked.out;
}

INSTANTIATE_TEST_SUITE_P(Grades, SavedRecordBook, ::testing::Values("二等", "四等"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.index == 0 ? "SecondOrder" : "FourthOrder");
                         });

}  // namespace
}  // namespace tarvo::reports::record_book
