// The template file the build made beside the executables.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tarvo/platform/utf8_path.h"
#include "tarvo/reports/record_book/record_book_template.h"
#include "tarvo/reports/writer_environment.h"
#include "tarvo/sheet/xls_file.h"

namespace tarvo::reports::record_book {
namespace {

// The generator's file beside the executables reads back as the workbook
// BuildTemplate makes.
TEST(RecordBookTemplateFile, MatchesTheWorkbookTheCodeBuilds) {
    sheet::Application application;
    sheet::StartApplication(application);
    sheet::Workbooks workbooks = application.GetWorkbooks();
    sheet::Workbook book = BuildTemplate(workbooks);
    const char* binDir = std::getenv("TARVO_BIN_DIR");
    ASSERT_NE(binDir, nullptr);
    const std::filesystem::path file =
        std::filesystem::path(binDir) / platform::PathFromUtf8(kRecordBookTemplate);
    ASSERT_TRUE(std::filesystem::exists(file)) << platform::Utf8FromPath(file);
    sheet::WorkbookModel saved = sheet::xls::ReadWorkbookFile(file);
    ASSERT_EQ(saved.sheets.size(), 1u);
    book.Model().Recalculate();
    EXPECT_EQ(sheet::DumpSheet(saved, *saved.sheets[0]),
              sheet::DumpSheet(book.Model(), *book.Model().sheets[0]));
    EXPECT_EQ(saved.sheets[0]->printTitleRows, (std::pair{5, 8}));
    EXPECT_EQ(saved.sheets[0]->pageSetup, book.Model().sheets[0]->pageSetup);
    EXPECT_TRUE(saved.notCarriedOver.empty());
}

}  // namespace
}  // namespace tarvo::reports::record_book
