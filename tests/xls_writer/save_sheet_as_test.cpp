// SaveSheetAs end to end: the operations the report writers call, with their
// automation codes, saved and read back by xlrd in the file's own codes.
#include <gtest/gtest.h>

#include <filesystem>

#include "tarvo/sheet/spreadsheet.h"
#include "tarvo/testing/run_program.h"
#include "temp_folder.h"

namespace tarvo::sheet {
namespace {

using xls::testing::TempFolder;

TEST(SaveSheetAs, AutomationCodesArriveAsTheFilesCodes) {
    Application app;
    ASSERT_TRUE(StartApplication(app));
    Workbook book = app.GetWorkbooks().AddWorkbook();
    Worksheet sheet = book.GetWorksheets().GetSheet(1);
    sheet.SetSheetName("记录");
    Range title = sheet.GetRange("A1", "E1");
    title.Merge();
    title.SetCell(1, 1, std::string("电子水准测量记录"));
    title.SetHorizontalAlignment(3);  // centre in automation codes
    title.SetVerticalAlignment(2);
    title.GetFont().SetFontSize(16);
    title.GetFont().SetFontBold(1);
    Range cells = sheet.GetCells();
    const int weights[] = {1, 2, 3, 4};  // hairline, thin, medium, thick
    for (int k = 0; k < 4; ++k) {
        Range cell = cells.GetCell(2, 2 + k);
        cell.SetCell(1, 1, std::string("1.23456"));
        cell.SetNumberFormat("0.00000");
        cell.DrawBorderAround(1, weights[k], -4105);
    }
    cells.GetCell(3, 1).SetFormula("=B2*2");
    cells.GetCell(3, 2).SetFormula("=IF(B2>1,\"大\",\"小\")");
    cells.GetCell(3, 3).SetWrapText(1);
    cells.GetCell(3, 3).SetCell(1, 1, std::string("0123"));  // stays text

    TempFolder folder;
    const auto path = folder / "记录.xls";
    sheet.SaveSheetAs(path);
    // Centre 2 and vertical centre 1; hair 7, thin 1, medium 2, thick 5.
    const std::string expectations = R"({"sheets":["记录"],"active":0,"cells":[
      {"s":0,"r":0,"c":0,"t":"text","v":"电子水准测量记录","h":2,"va":1,"bold":true,"height":320},
      {"s":0,"r":1,"c":1,"t":"number","v":1.23456,"fmt":"0.00000","b":[7,7,7,7]},
      {"s":0,"r":1,"c":2,"t":"number","v":1.23456,"b":[1,1,1,1]},
      {"s":0,"r":1,"c":3,"t":"number","v":1.23456,"b":[2,2,2,2]},
      {"s":0,"r":1,"c":4,"t":"number","v":1.23456,"b":[5,5,5,5]},
      {"s":0,"r":2,"c":0,"t":"number","v":2.46912},
      {"s":0,"r":2,"c":1,"t":"text","v":"大"},
      {"s":0,"r":2,"c":2,"t":"text","v":"0123","wrap":true}],
      "merges":[[[0,0,0,4]]]})";
    xls::testing::WriteAll(folder / "expectations.json", expectations);
    test_support::ProgramOptions options;
    options.errorsIntoOutput = true;
    const test_support::ProgramResult checked =
        test_support::RunPython(std::filesystem::path(TARVO_XLS_WRITER_TEST_DIR) / "check_xlrd.py",
                                {path.string(), (folder / "expectations.json").string()}, options);
    EXPECT_EQ(checked.status, 0) << checked.out;
    app.QuitApplication();
}

}  // namespace
}  // namespace tarvo::sheet
