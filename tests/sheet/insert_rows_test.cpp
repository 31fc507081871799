// Inserting rows: what moves, what grows, what stays attached.
#include <gtest/gtest.h>

#include "sheet_test_support.h"

namespace tarvo::sheet {
namespace {

using testing::Engine;

TEST(InsertRows, FormulaReferencesFollowTheMovedRows) {
    const struct {
        const char* formula;
        int atRow, count;
        const char* after;
    } cases[] = {
        {"=SUM(H9:H10)", 12, 3, "=SUM(H9:H10)"},  // below the area
        {"=SUM(H9:H10)", 11, 3, "=SUM(H9:H10)"},  // right below the last row
        {"=SUM(H9:H10)", 10, 3, "=SUM(H9:H13)"},  // inside: grows
        {"=SUM(H9:H10)", 9, 3, "=SUM(H12:H13)"},  // at the first row: moves
        {"=SUM(H9:H10)", 5, 4, "=SUM(H13:H14)"},  // above
        {"=B9", 9, 3, "=B12"},
        {"=B9", 10, 3, "=B9"},
        {"=$B$9+B$8*$C9", 9, 1, "=$B$10+B$8*$C10"},
        {"=SUM(A5:B20,C7)", 6, 2, "=SUM(A5:B22,C9)"},
        {"=A65535+1", 10, 2, "=#REF!+1"},                 // pushed off the grid
        {"=SUM(A10:A65535)", 12, 4, "=SUM(A10:A65536)"},  // grows to the last row
    };
    for (const auto& c : cases) {
        Engine e;
        e.sheet.GetRange("A1", "A1").SetFormula(c.formula);  // row 1 stays where it is
        e.InsertRowsAt(c.atRow, c.count);
        EXPECT_EQ(e.FormulaAt(1, 1), c.after)
            << c.formula << " insert " << c.count << " at " << c.atRow;
    }
}

TEST(InsertRows, FormulaCellsMoveWithTheirRows) {
    Engine e;
    Range cells = e.sheet.GetCells();
    cells.SetCell(9, 8, 1.5);
    cells.SetCell(10, 8, 2.0);
    cells.GetRange("I10", "I10").SetFormula("=SUM(H9:H10)");
    cells.GetRange("G12", "G12").SetFormula("=SUM(H9:H10)");
    e.InsertRowsAt(10, 3);
    EXPECT_EQ(e.FormulaAt(13, 9), "=SUM(H9:H13)");
    EXPECT_EQ(e.FormulaAt(15, 7), "=SUM(H9:H13)");
    EXPECT_EQ(e.Text(13, 9), "3.5");
    EXPECT_EQ(e.FormulaAt(10, 9), "(none)");
}

TEST(InsertRows, MergedAreasMoveOrGrow) {
    Engine e;
    Range cells = e.sheet.GetCells();
    cells.GetRange("A1", "I1").Merge();    // above: stays
    cells.GetRange("A5", "A8").Merge();    // the insert falls strictly inside: grows
    cells.GetRange("C5", "D5").Merge();    // right above: stays
    cells.GetRange("A9", "A12").Merge();   // at and below: moves
    cells.GetRange("A14", "B14").Merge();  // below: moves
    e.InsertRowsAt(6, 3);
    EXPECT_EQ(e.sheet.Model().merges,
              (std::vector<CellArea>{
                  {1, 1, 1, 9}, {5, 1, 11, 1}, {5, 3, 5, 4}, {12, 1, 15, 1}, {17, 1, 17, 2}}));
}

TEST(InsertRows, LiveRangesStayAttached) {
    Engine e;
    Range cells = e.sheet.GetCells();
    Range templateRow = e.sheet.GetRange("A12", "A12").GetEntireRow();
    Range above = e.sheet.GetRange("B3", "C4");
    Range spanning = e.sheet.GetRange("D10", "D13");
    Range below = e.sheet.GetRange("E20", "E20");
    for (int i = 0; i < 4; ++i) {
        templateRow.InsertCells(i == 0 ? -4121 : 1);
    }
    EXPECT_EQ(templateRow.Area(), (CellArea{16, 1, 16, kMaxColumns}));
    EXPECT_EQ(above.Area(), (CellArea{3, 2, 4, 3}));
    EXPECT_EQ(spanning.Area(), (CellArea{10, 4, 17, 4}));
    EXPECT_EQ(below.Area(), (CellArea{24, 5, 24, 5}));
    EXPECT_EQ(cells.Area(), (CellArea{1, 1, kMaxRows, kMaxColumns}));
    // A copy of a handle is the same range; a released one is forgotten.
    Range copy = below;
    ReleaseObject(below);
    e.InsertRowsAt(1, 1);
    EXPECT_EQ(copy.Area(), (CellArea{25, 5, 25, 5}));
    EXPECT_FALSE(below);
}

// Handles dropped first, last and in between of those alive leave the
// others attached; handles made and dropped in great numbers leave nothing.
TEST(InsertRows, RangesReleasedInAnyOrderLeaveTheOthersAttached) {
    Engine e;
    std::vector<Range> ranges;
    for (int row = 10; row < 20; ++row) {
        const std::string a = std::string("B").append(std::to_string(row));
        ranges.push_back(e.sheet.GetRange(a, a));
    }
    for (int i : {0, 9, 4, 5}) {
        ReleaseObject(ranges[static_cast<std::size_t>(i)]);
    }
    Range cells = e.sheet.GetCells();
    for (int i = 0; i < 100000; ++i) {
        cells.GetCell(1 + i % 50, 1).SetCell(1, 1, i);
    }
    e.InsertRowsAt(5, 2);
    for (int i = 0; i < 10; ++i) {
        const Range& r = ranges[static_cast<std::size_t>(i)];
        if (i == 0 || i == 9 || i == 4 || i == 5) {
            EXPECT_FALSE(r) << i;
        } else {
            EXPECT_EQ(r.Area(), (CellArea{12 + i, 2, 12 + i, 2})) << i;
        }
    }
    ranges.clear();
    e.InsertRowsAt(1, 1);
    EXPECT_EQ(e.Text(8, 1), "99954");  // the last value written to row 5
}

TEST(InsertRows, NewRowsTakeTheFormatsAndHeightOfTheRowAbove) {
    Engine e;
    Range cells = e.sheet.GetCells();
    cells.SetCell(4, 1, std::string("值"));
    cells.GetCell(4, 2).SetNumberFormat("0.00");
    cells.GetCell(4, 3).DrawBorderAround(1, 2, -4105);
    cells.GetRange("D4", "E4").Merge();
    e.sheet.Model().rows[3].heightTwips = 400;
    cells.SetCell(5, 1, std::string("below"));
    e.InsertRowsAt(5, 2);
    const FormatTable& formats = e.book.Model().formats;
    for (int row : {5, 6}) {
        EXPECT_TRUE(e.Find(row, 1)->IsEmpty());
        EXPECT_EQ(e.Find(row, 2)->format, e.Find(4, 2)->format);
        EXPECT_EQ(formats.Get(e.Find(row, 3)->format).top.style, LineStyle::Thin);
        EXPECT_EQ(e.sheet.Model().rows[static_cast<std::size_t>(row - 1)].heightTwips, 400);
    }
    EXPECT_EQ(e.sheet.Model().merges, (std::vector<CellArea>{{4, 4, 4, 5}}));
    EXPECT_EQ(e.Text(7, 1), "below");
    // Rows inserted right below the last stored row are formatted alike too;
    // far below it nothing is stored.
    e.InsertRowsAt(8, 1);
    EXPECT_EQ(e.Find(8, 1)->format, e.Find(7, 1)->format);
    const std::size_t stored = e.sheet.Model().rows.size();
    e.InsertRowsAt(20, 3);
    EXPECT_EQ(e.sheet.Model().rows.size(), stored);
}

TEST(InsertRows, RefusedInsertsChangeNothing) {
    Engine e;
    Range cells = e.sheet.GetCells();
    cells.SetCell(3, 1, std::string("x"));
    EXPECT_THROW(e.sheet.GetRange("A3", "B3").InsertCells(1), SheetError);  // not whole rows
    cells.SetCell(kMaxRows - 1, 3, 1);
    const std::string before = e.Dump();
    // Two rows at once would push C65535 off the grid.
    EXPECT_THROW(e.sheet.GetRange("A2", "A3").GetEntireRow().InsertCells(1), SheetError);
    EXPECT_EQ(e.Dump(), before);
    EXPECT_NO_THROW(e.InsertRowsAt(2, 1));  // one row still fits
    EXPECT_EQ(e.Text(kMaxRows, 3), "1");
    EXPECT_EQ(e.Text(4, 1), "x");
}

// A row inserted and cells merged without handles: the same sheet as through
// GetCell(...).GetEntireRow().InsertCells and GetCell(...).Resize(...).Merge,
// the same refusals, and live ranges still follow.
TEST(InsertRows, RowsInsertedAndMergedWithoutHandlesAsThroughThem) {
    auto fill = [](Engine& e) {
        Range cells = e.sheet.GetCells();
        cells.SetCell(4, 1, std::string("值"));
        cells.GetCell(4, 2).SetNumberFormat("0.00");
        cells.GetCell(4, 3).DrawBorderAround(1, 2, -4105);
        cells.GetRange("D4", "E4").Merge();
        cells.GetCell(9, 8).SetFormula("=SUM(H5:H8)");
        cells.SetCell(5, 1, std::string("below"));
    };
    Engine through, without;
    fill(through);
    fill(without);
    Range block = through.sheet.GetRange("B2", "C3");
    block.GetCell(4, 0).GetEntireRow().InsertCells(-4121);
    block.GetCell(5, 0).GetEntireRow().InsertCells(1);
    block.GetCell(3, 1).Resize(3, 3).Merge();  // B4:D6 grows over D4:E4
    Range followed = without.sheet.GetRange("A5", "A5");
    Range other = without.sheet.GetRange("B2", "C3");
    other.InsertRowAt(4, -4121);
    other.InsertRowAt(5, 1);
    other.MergeCells(3, 1, 3, 3);
    EXPECT_EQ(without.Dump(), through.Dump());
    EXPECT_EQ(without.sheet.Model().merges, (std::vector<CellArea>{{4, 2, 6, 5}}));
    followed.SetCell(1, 1, std::string("moved"));
    EXPECT_EQ(without.Text(7, 1), "moved");

    const std::string before = without.Dump();
    EXPECT_THROW(other.InsertRowAt(-1, 1), SheetError);
    EXPECT_THROW(other.MergeCells(1, 1, 0, 2), SheetError);
    EXPECT_THROW(other.MergeCells(1, kMaxColumns - 1, 1, 2), SheetError);
    EXPECT_THROW(other.MergeCells(kMaxRows - 2, 1, 3, 1), SheetError);
    EXPECT_THROW(Range{}.InsertRowAt(1, 1), SheetError);
    without.sheet.GetCells().SetCell(kMaxRows, 3, 1);
    EXPECT_THROW(other.InsertRowAt(1, 1), SheetError);  // would push C65536 off
    without.sheet.GetCells().SetCell(kMaxRows, 3, std::string(""));
    EXPECT_EQ(without.Dump(), before);
}

}  // namespace
}  // namespace tarvo::sheet
