// Worksheets: fetching, adding with default names, naming rules.
#include <gtest/gtest.h>

#include "sheet_test_support.h"

namespace tarvo::sheet {
namespace {

using testing::Engine;

TEST(Sheets, GetSheetByNameIgnoringCaseOrByPosition) {
    Engine e;
    Worksheets sheets = e.book.GetWorksheets();
    EXPECT_EQ(sheets.GetSheet(std::string("sheet1")).Name(), "Sheet1");
    EXPECT_EQ(sheets.GetSheet(std::string("SHEET1")).Name(), "Sheet1");
    EXPECT_EQ(sheets.GetSheet(1).Name(), "Sheet1");
    EXPECT_THROW(sheets.GetSheet(std::string("line_go")), SheetError);
    EXPECT_THROW(sheets.GetSheet(0), SheetError);
    EXPECT_THROW(sheets.GetSheet(2), SheetError);
}

TEST(Sheets, AddedSheetsCountFromTheOpeningOfTheWorkbook) {
    // An opened template holds "sheet1" and the counter starts at 0: after the
    // rename, the sheets added are Sheet1, Sheet2, ... at the places asked for.
    Application app;
    ASSERT_TRUE(StartApplication(app));
    WorkbookModel model;
    model.sheets.push_back(std::make_unique<WorksheetModel>());
    model.sheets.back()->name = "sheet1";
    Workbook book = app.GetWorkbooks().AddWorkbook();
    book.Model() = std::move(model);
    Worksheets sheets = book.GetWorksheets();
    sheets.GetSheet(1).SetSheetName("(1)12-57");
    Worksheet second = sheets.AddSheet(std::nullopt, sheets.GetSheet(1), std::nullopt, 1);
    EXPECT_EQ(second.Name(), "Sheet1");
    EXPECT_EQ(sheets.GetSheet(std::string("sheet1")).Name(), "Sheet1");
    second.SetSheetName("(2)57-60");
    Worksheet third = sheets.AddSheet(std::nullopt, sheets.GetSheet(2), std::nullopt, 1);
    EXPECT_EQ(third.Name(), "Sheet2");
    Worksheet first = sheets.AddSheet(sheets.GetSheet(1), std::nullopt, 2, std::nullopt);
    EXPECT_EQ(first.Name(), "Sheet3");
    ASSERT_EQ(sheets.Count(), 5);
    const char* order[] = {"Sheet3", "Sheet4", "(1)12-57", "(2)57-60", "Sheet2"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(sheets.GetSheet(i + 1).Name(), order[i]);
    }
}

TEST(Sheets, DefaultNamesSkipNamesInUse) {
    Engine e;  // a new workbook: "Sheet1", counter at 1
    Worksheets sheets = e.book.GetWorksheets();
    sheets.GetSheet(1).SetSheetName("sheet3");
    EXPECT_EQ(sheets.AddSheet(std::nullopt, std::nullopt, std::nullopt, std::nullopt).Name(),
              "Sheet2");
    EXPECT_EQ(sheets.AddSheet(std::nullopt, std::nullopt, std::nullopt, std::nullopt).Name(),
              "Sheet4");
}

TEST(Sheets, AddedSheetPrintsLikeTheSheetBeforeIt) {
    Engine e;
    WorksheetModel& first = e.sheet.Model();
    first.columns.resize(9);
    first.columns[0].width256 = 5 * 256;
    first.columns[8].width256 = 12 * 256;
    first.defaultRowHeightTwips = 300;
    first.pageSetup.landscape = true;
    first.pageSetup.topMargin = 0.4;
    e.sheet.GetCells().SetCell(1, 1, std::string("not copied"));
    Worksheets sheets = e.book.GetWorksheets();
    Worksheet added = sheets.AddSheet(std::nullopt, e.sheet, std::nullopt, 1);
    const WorksheetModel& model = added.Model();
    ASSERT_EQ(model.columns.size(), 9u);
    EXPECT_EQ(model.columns[0].width256, 5 * 256);
    EXPECT_EQ(model.columns[8].width256, 12 * 256);
    EXPECT_EQ(model.defaultRowHeightTwips, 300);
    EXPECT_EQ(model.pageSetup, first.pageSetup);
    EXPECT_EQ(model.FindCell(1, 1), nullptr);
    EXPECT_THROW(sheets.AddSheet(std::nullopt, std::nullopt, std::nullopt, -4109), SheetError);
}

TEST(Sheets, NamingRules) {
    Engine e;
    Worksheets sheets = e.book.GetWorksheets();
    sheets.AddSheet(std::nullopt, std::nullopt, std::nullopt, std::nullopt).SetSheetName("其他");
    const struct {
        std::string name;
        bool accepted;
    } cases[] = {
        {"(1)12-57", true},
        {"(1)测段起点-前视", true},
        {std::string(31, 'x'), true},
        {std::string(32, 'x'), false},
        {"一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一", true},  // 31 characters
        {"一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二", false},  // 32
        {"", false},
        {"a:b", false},
        {"a\\b", false},
        {"a/b", false},
        {"a?b", false},
        {"a*b", false},
        {"a[b", false},
        {"a]b", false},
        {"'ab", false},
        {"ab'", false},
        {"a'b", true},
        {"其他", false},  // in use
        {"A'B", true},    // its own name ("a'b") in another case
        {std::string("\xff\xfe"), false},
    };
    for (const auto& c : cases) {
        Worksheet sheet = sheets.GetSheet(1);
        const std::string before = sheet.Name();
        if (c.accepted) {
            EXPECT_NO_THROW(sheet.SetSheetName(c.name)) << c.name;
            EXPECT_EQ(sheet.Name(), c.name);
        } else {
            EXPECT_THROW(sheet.SetSheetName(c.name), SheetError) << c.name;
            EXPECT_EQ(sheet.Name(), before);
        }
    }
}

// A range keeps its sheet and workbook alive on its own, also after every
// other handle, and the other ranges, are gone; the last one lets go.
TEST(Sheets, RangesKeepTheirWorkbookAfterEveryOtherHandleIsGone) {
    Range first, second;
    {
        Engine e;
        first = e.sheet.GetCells().GetCell(2, 2);
        second = first.GetCell(1, 2);  // C2, made from a range
    }
    first.SetCell(1, 1, 5);
    second.SetCell(1, 1, "x");
    ReleaseObject(first);
    EXPECT_EQ(second.GetText(), "x");
    Worksheet sheet = second.Sheet();
    ReleaseObject(second);
    EXPECT_EQ(sheet.GetCells().GetCell(2, 2).GetText(), "5");
    Range again = sheet.GetCells().GetCell(2, 3);
    ReleaseObject(sheet);
    EXPECT_EQ(again.GetText(), "x");
}

TEST(Sheets, ClosedWorkbooksRefuseWork) {
    Engine e;
    Range cell = e.sheet.GetCells().GetCell(1, 1);
    e.book.CloseWorkbook();
    EXPECT_THROW(cell.SetCell(1, 1, 1), SheetError);
    EXPECT_THROW(e.sheet.GetCells(), SheetError);
    Range empty;
    EXPECT_THROW(empty.Merge(), SheetError);
}

}  // namespace
}  // namespace tarvo::sheet
