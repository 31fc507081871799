// A sheet built apart in a copy of a workbook and moved into the workbook
// ends as if it had been built there: same cells, formats (in the same
// order in the format table), merges, names and formula bookkeeping.
#include <gtest/gtest.h>

#include <string>

#include "sheet_test_support.h"

namespace tarvo::sheet {
namespace {

// A template: one sheet "sheet1" with a format of its own.
WorkbookModel Template() {
    Application app;
    StartApplication(app);
    Workbook book = app.GetWorkbooks().AddWorkbook();
    Worksheet sheet = book.GetWorksheets().GetSheet(1);
    sheet.SetSheetName("sheet1");
    sheet.GetCells().GetCell(1, 1).GetFont().SetFontSize(14);
    sheet.GetCells().SetCell(1, 1, std::string("title"));
    return CopyWorkbookModel(book.Model());
}

// Two runs that make formats in different orders: the second makes its first
// new format far down the sheet, shares one with the first run and passes
// through a format no cell keeps.
void FirstRun(Worksheet sheet) {
    Range cells = sheet.GetCells();
    cells.SetCell(2, 1, std::string("one"));
    cells.GetCell(2, 1).GetFont().SetFontBold(1);
    cells.SetCellNumberFormat(3, 2, "0.00");
    cells.SetCell(3, 2, 1.5);
    cells.MergeCells(4, 1, 1, 2);
    cells.GetCell(5, 2).SetFormula("=B3*2");
}

void SecondRun(Worksheet sheet) {
    Range cells = sheet.GetCells();
    cells.DrawCellBorderAround(9, 3, LineStyle::Thin);
    cells.GetCell(2, 2).GetFont().SetFontSize(20);
    cells.GetCell(2, 2).GetFont().SetFontSize(12);  // back to the plain look
    cells.SetCellNumberFormat(2, 1, "0.00");
    cells.SetCell(2, 1, 2.25);
    cells.MergeCells(6, 1, 2, 1);
    cells.GetCell(7, 3).SetFormula("=SUM(A2:A6)");
}

struct Book {
    Application app;
    Workbook book;
    Book() {
        StartApplication(app);
        book = app.GetWorkbooks().AddWorkbook(Template());
    }
    Worksheets Sheets() { return book.GetWorksheets(); }
    Worksheet First() { return Sheets().GetSheet(1); }
    Worksheet AddAfter(Worksheet sheet) {
        return Sheets().AddSheet(std::nullopt, sheet, std::nullopt, 1);
    }
};

void ExpectSameBooks(Book& expected, Book& actual) {
    const FormatTable& want = expected.book.Model().formats;
    const FormatTable& got = actual.book.Model().formats;
    ASSERT_EQ(got.Size(), want.Size());
    for (FormatId id = 0; id < want.Size(); ++id) {
        EXPECT_EQ(got.Get(id), want.Get(id)) << "format " << id;
    }
    Worksheets wantSheets = expected.Sheets();
    Worksheets gotSheets = actual.Sheets();
    ASSERT_EQ(gotSheets.Count(), wantSheets.Count());
    for (int i = 1; i <= wantSheets.Count(); ++i) {
        Worksheet w = wantSheets.GetSheet(i);
        Worksheet g = gotSheets.GetSheet(i);
        EXPECT_EQ(g.Name(), w.Name());
        EXPECT_EQ(DumpSheet(actual.book.Model(), g.Model()),
                  DumpSheet(expected.book.Model(), w.Model()));
        EXPECT_EQ(g.Model().merges, w.Model().merges);
    }
    EXPECT_EQ(actual.book.Model().activeSheet, expected.book.Model().activeSheet);
    EXPECT_EQ(actual.book.Model().addedSheetCounter, expected.book.Model().addedSheetCounter);
}

TEST(MoveContent, SheetsBuiltApartEndAsBuiltInPlace) {
    Book sequential;
    FirstRun(sequential.First());
    sequential.First().SetSheetName("(1)A-B");
    Worksheet second = sequential.AddAfter(sequential.First());
    SecondRun(second);
    second.SetSheetName("(2)B-C");

    // Both runs built before either is moved in.
    const auto shared = static_cast<FormatId>(Template().formats.Size());
    Book scratchOne;
    FirstRun(scratchOne.First());
    Book scratchTwo;
    Worksheet builtTwo = scratchTwo.AddAfter(scratchTwo.First());
    SecondRun(builtTwo);
    Worksheet builtOne = scratchOne.First();

    Book moved;
    Worksheet first = moved.First();
    first.MoveContentFrom(builtOne, shared);
    first.SetSheetName("(1)A-B");
    Worksheet added = moved.AddAfter(first);
    added.MoveContentFrom(builtTwo, shared);
    added.SetSheetName("(2)B-C");
    ExpectSameBooks(sequential, moved);

    // The moved formulas follow row inserts of their new sheet, and only there.
    for (Book* book : {&sequential, &moved}) {
        book->Sheets().GetSheet(2).GetCells().InsertRowAt(3, 1);
    }
    scratchTwo.Sheets().GetSheet(2).GetCells().InsertRowAt(1, 2);
    ExpectSameBooks(sequential, moved);
    EXPECT_EQ(builtTwo.Model().rows.size(), 0u);
    EXPECT_EQ(builtTwo.Model().merges.size(), 0u);
    EXPECT_EQ(builtTwo.Name(), "Sheet2");
}

TEST(MoveContent, RefusedWithoutChange) {
    Book book;
    Worksheet first = book.First();
    FirstRun(first);
    const std::string before = DumpSheet(book.book.Model(), first.Model());
    const auto shared = static_cast<FormatId>(Template().formats.Size());

    Worksheet added = book.AddAfter(first);
    EXPECT_THROW(added.MoveContentFrom(first, shared), SheetError);  // same workbook

    Book other;  // shares the template's formats, but not more of them
    FirstRun(other.First());
    Worksheet otherFirst = other.First();
    EXPECT_THROW(added.MoveContentFrom(otherFirst, other.book.Model().formats.Size() + 1),
                 SheetError);
    Book foreign;  // a different first format
    CellFormat decimals;
    decimals.numberFormat = "0.0";
    foreign.book.Model().formats.SetDefault(decimals);
    Worksheet foreignFirst = foreign.First();
    EXPECT_THROW(added.MoveContentFrom(foreignFirst, shared), SheetError);
    EXPECT_EQ(DumpSheet(book.book.Model(), first.Model()), before);
    EXPECT_EQ(added.Model().rows.size(), 0u);
    EXPECT_FALSE(otherFirst.Model().rows.empty());
}

TEST(MoveContent, CopiedModelSharesNoFormula) {
    Book book;
    book.First().GetCells().GetCell(2, 2).SetFormula("=A1");
    WorkbookModel copy = CopyWorkbookModel(book.book.Model());
    copy.sheets[0]->CellAt(2, 2).GetFormula()->tokens.clear();
    copy.sheets[0]->CellAt(2, 2).GetFormula()->cached = 7.0;
    const Cell* original = book.First().Model().FindCell(2, 2);
    EXPECT_EQ(FormulaText(original->GetFormula()->tokens), "=A1");
    EXPECT_TRUE(std::holds_alternative<std::monostate>(original->GetFormula()->cached));
    EXPECT_EQ(copy.formats.Size(), book.book.Model().formats.Size());
}

}  // namespace
}  // namespace tarvo::sheet
