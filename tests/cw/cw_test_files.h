#pragma once
// A scratch folder per test, with the CW template generated into it; a
// script that runs a command.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tarvo/platform/utf8_path.h"
#include "tarvo/reports/cw/cw_writer.h"
#include "tarvo/reports/writer_environment.h"
#include "tarvo/sheet/spreadsheet.h"
#include "tarvo/testing/office_conversion.h"
#include "tarvo/testing/scripted_prompts.h"
#include "tarvo/testing/temp_folder.h"

namespace tarvo::reports::cw::testing {

// A temporary folder named after the test that made it.
class ScratchFolder : public test_support::TempFolder {
  public:
    ScratchFolder()
        : TempFolder("tarvo-cw-" +
                     std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    }
    std::string File(const std::string& name) const {
        return platform::Utf8FromPath(Path() / name);
    }
};

using test_support::ConvertWithOffice;
using test_support::ScriptedPrompts;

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
    book.GetWorksheets().GetSheet(1).SaveSheetAs(folder / platform::PathFromUtf8(kCwTemplate));
    app.QuitApplication();
}

}  // namespace tarvo::reports::cw::testing
