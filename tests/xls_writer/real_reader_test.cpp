// Workbooks written here, read by programs no one here wrote: xlrd and
// LibreOffice. The checker scripts beside this file compare what they read
// with the expectations the test writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "feature_workbook.h"
#include "file_inspector.h"
#include "tarvo/sheet/xls_file.h"
#include "tarvo/testing/run_program.h"
#include "temp_folder.h"

namespace tarvo::sheet::xls {
namespace {

using testing::TempFolder;

// A checker script run by Debian's Python; its exit status and everything it
// printed.
std::pair<int, std::string> RunScript(const std::string& script,
                                      const std::vector<std::string>& arguments) {
    test_support::ProgramOptions options;
    options.errorsIntoOutput = true;
    const test_support::ProgramResult run = test_support::RunPython(
        std::filesystem::path(TARVO_XLS_WRITER_TEST_DIR) / script, arguments, options);
    return {run.status, run.out};
}

// Saves the feature workbook into `folder`, writes the expectations beside it
// and runs `checker` on both; returns the checker's exit code and output.
std::pair<int, std::string> RunChecker(const TempFolder& folder, const std::string& checker,
                                       const std::vector<std::string>& extraArguments) {
    WorkbookModel book = testing::MakeFeatureWorkbook();
    const auto workbook = folder / "水准报表.xls";
    SaveWorkbookFile(book, workbook);
    // The 60,000-row sheet makes the FAT outgrow the header: the readers
    // below must follow the DIFAT.
    const std::string bytes = testing::ReadAll(workbook);
    EXPECT_GT(testing::Le32(
                  std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 72),
              0u)
        << "no DIFAT sector";
    const auto expectations = folder / "expectations.json";
    testing::WriteAll(expectations, testing::ExpectationsJson(book));
    std::vector<std::string> arguments{workbook.string(), expectations.string()};
    arguments.insert(arguments.end(), extraArguments.begin(), extraArguments.end());
    return RunScript(checker, arguments);
}

TEST(RealReaders, XlrdReadsEveryFeatureAsTheFileCodesSay) {
    TempFolder folder;
    const auto [rc, log] = RunChecker(folder, "check_xlrd.py", {});
    EXPECT_EQ(rc, 0) << log;
}

TEST(RealReaders, LibreOfficeConvertsToXlsxAndCsvWithMatchingContent) {
    TempFolder folder;
    const auto [rc, log] = RunChecker(folder, "check_libreoffice.py", {folder.Path().string()});
    EXPECT_EQ(rc, 0) << log;
}

TEST(RealReaders, OlefileFindsNoDefectInTheContainer) {
    // A big workbook (DIFAT) and a small one (summary streams in the mini
    // stream, the Workbook stream padded to normal sectors).
    TempFolder folder;
    WorkbookModel big = testing::MakeFeatureWorkbook();
    WorkbookModel small;
    small.sheets.push_back(std::make_unique<WorksheetModel>());
    small.sheets.back()->name = "Sheet1";
    small.sheets.back()->CellAt(1, 1).SetNumber(1.0);
    small.title = "小";
    for (auto* book : {&big, &small}) {
        const auto path = folder / "检查.xls";
        SaveWorkbookFile(*book, path);
        const auto [rc, log] = RunScript("check_container.py", {path.string(), book->title});
        EXPECT_EQ(rc, 0) << log;
    }
}

}  // namespace
}  // namespace tarvo::sheet::xls
