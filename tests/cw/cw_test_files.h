#pragma once
// A scratch folder per test, with the CW template generated into it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tarvo/reports/cw/cw_writer.h"
#include "tarvo/reports/writer_environment.h"
#include "tarvo/sheet/spreadsheet.h"

namespace tarvo::reports::cw::testing {

class ScratchFolder {
  public:
    ScratchFolder() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = std::filesystem::temp_directory_path() /
                ("tarvo-cw-" + std::to_string(::getpid()) + "-" + test->name());
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }
    std::string File(const std::string& name) const { return Utf8FromPath(path_ / name); }

  private:
    std::filesystem::path path_;
};

// Saves the generated template into `folder` under its own name; with
// `textAtRow`, the record sheet also holds a text in that row.
inline void SaveTemplateInto(const std::filesystem::path& folder, int textAtRow = 0) {
    sheet::Application app;
    sheet::StartApplication(app);
    sheet::Workbooks books = app.GetWorkbooks();
    sheet::Workbook book = BuildTemplate(books);
    if (textAtRow > 0) {
        book.GetWorksheets().GetSheet(2).GetCells().SetCell(textAtRow, 1, std::string("备注"));
    }
    book.GetWorksheets().GetSheet(1).SaveSheetAs(folder / PathFromUtf8(kCwTemplate));
    app.QuitApplication();
}

}  // namespace tarvo::reports::cw::testing
