#pragma once
// A scratch folder per test, with the CW template generated into it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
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
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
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

// A path in single quotes for the shell (the test folders hold no quote).
inline std::string Quoted(const std::filesystem::path& path) {
    return "'" + Utf8FromPath(path) + "'";
}

// Runs a shell command; its standard output, and its exit status in `status`.
inline std::string CommandOutput(const std::string& command, int& status) {
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        status = -1;
        return output;
    }
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        output.append(buffer, n);
    }
    status = ::pclose(pipe);
    return output;
}

// LibreOffice converts `source` into `format` in the folder of `source`,
// with its own profile there.
inline bool OfficeConvert(const std::filesystem::path& source, const std::string& format,
                          std::string& log) {
    const std::filesystem::path folder = source.parent_path();
    int status = 0;
    log = CommandOutput("soffice --headless --norestore -env:UserInstallation=file://" +
                            Utf8FromPath(folder / "office-profile") + " --convert-to " + format +
                            " --outdir " + Quoted(folder) + " " + Quoted(source) + " 2>&1",
                        status);
    return status == 0;
}

}  // namespace tarvo::reports::cw::testing
