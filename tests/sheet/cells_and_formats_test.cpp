// Cell values, the grid limits, formats and merges.
#include <gtest/gtest.h>

#include <vector>

#include <cmath>

#include "sheet_test_support.h"

namespace tarvo::sheet {
namespace {

using testing::Engine;

TEST(Cells, ValuesAsTyped) {
    Engine e;
    Range cells = e.sheet.GetCells();
    cells.SetCell(1, 1, std::string("0.227210"));
    cells.SetCell(1, 2, std::string("-0.000000"));
    cells.SetCell(1, 3, std::string("0123"));
    cells.SetCell(1, 4, std::string("=SUM(A1:B1)"));  // typed text never becomes a formula
    cells.SetCell(1, 5, 7);
    cells.SetCell(1, 6, -0.0);
    cells.SetCell(1, 7, std::string("12"));
    cells.SetCell(1, 7, std::string(""));  // clears
    EXPECT_EQ(std::get<double>(e.Find(1, 1)->GetValue()), 0.22721);
    EXPECT_FALSE(std::signbit(std::get<double>(e.Find(1, 2)->GetValue())));
    EXPECT_EQ(std::get<std::string>(e.Find(1, 3)->GetValue()), "0123");
    EXPECT_EQ(std::get<std::string>(e.Find(1, 4)->GetValue()), "=SUM(A1:B1)");
    EXPECT_FALSE(e.Find(1, 4)->HasFormula());
    EXPECT_EQ(std::get<double>(e.Find(1, 5)->GetValue()), 7.0);
    EXPECT_FALSE(std::signbit(std::get<double>(e.Find(1, 6)->GetValue())));
    EXPECT_TRUE(e.Find(1, 7)->IsEmpty());
    EXPECT_EQ(e.Text(1, 1), "0.22721");
    EXPECT_EQ(e.Text(1, 2), "0");
    // A value replaces a formula.
    cells.GetCell(2, 1).SetFormula("=1+1");
    cells.SetCell(2, 1, 3.5);
    EXPECT_FALSE(e.Find(2, 1)->HasFormula());
    EXPECT_EQ(e.Text(2, 1), "3.5");
}

TEST(Cells, RangesAddressRelativeToThemselves) {
    Engine e;
    Range block = e.sheet.GetRange("C5", "B3");  // corners in any order
    EXPECT_EQ(block.Area(), (CellArea{3, 2, 5, 3}));
    EXPECT_EQ(block.GetCell(2, 2).Area(), (CellArea{4, 3, 4, 3}));
    EXPECT_EQ(block.GetRange("A1", "B1").Area(), (CellArea{3, 2, 3, 3}));
    EXPECT_EQ(block.Resize(3, 1).Area(), (CellArea{3, 2, 5, 2}));
    EXPECT_EQ(block.GetEntireRow().Area(), (CellArea{3, 1, 5, kMaxColumns}));
    block.SetCell(1, 2, std::string("x"));
    EXPECT_EQ(std::get<std::string>(e.Find(3, 3)->GetValue()), "x");
    EXPECT_EQ(e.sheet.GetRange("$A$1:b2", "A1").Area(), (CellArea{1, 1, 2, 2}));
    for (const char* bad : {"", "A", "1", "A0", "IW1", "A65537", "AAAA1", "A1B"}) {
        EXPECT_THROW(e.sheet.GetRange(bad, "A1"), SheetError) << bad;
    }
}

TEST(Cells, NothingBeyondTheGrid) {
    Engine e;
    Range cells = e.sheet.GetCells();
    EXPECT_NO_THROW(cells.SetCell(kMaxRows, kMaxColumns, 1));
    EXPECT_THROW(cells.SetCell(kMaxRows + 1, 1, 1), SheetError);
    EXPECT_THROW(cells.SetCell(1, kMaxColumns + 1, 1), SheetError);
    EXPECT_THROW(cells.GetCell(0, 1), SheetError);
    EXPECT_THROW(e.sheet.GetRange("A65536", "A65536").Resize(2, 1), SheetError);
    EXPECT_THROW(e.sheet.GetRange("IV1", "IV1").GetRange("B1", "B1"), SheetError);
    EXPECT_THROW(cells.GetCell(1, 1).Resize(0, 1), SheetError);
    // Nothing was created by the refused operations.
    EXPECT_EQ(e.sheet.Model().rows.size(), static_cast<std::size_t>(kMaxRows));
    EXPECT_EQ(e.Find(kMaxRows, 1)->format, 0u);
    EXPECT_TRUE(e.Find(kMaxRows, 1)->IsEmpty());
}

TEST(Formats, AutomationCodesMeanWhatTheySay) {
    const struct {
        int code;
        HorizontalAlignment meaning;
    } horizontal[] = {{1, HorizontalAlignment::General},  {2, HorizontalAlignment::Left},
                      {3, HorizontalAlignment::Centre},   {4, HorizontalAlignment::Right},
                      {-4131, HorizontalAlignment::Left}, {-4108, HorizontalAlignment::Centre},
                      {-4152, HorizontalAlignment::Right}};
    const struct {
        int code;
        VerticalAlignment meaning;
    } vertical[] = {{1, VerticalAlignment::Top},        {2, VerticalAlignment::Centre},
                    {3, VerticalAlignment::Bottom},     {-4160, VerticalAlignment::Top},
                    {-4108, VerticalAlignment::Centre}, {-4107, VerticalAlignment::Bottom}};
    Engine e;
    Range cell = e.sheet.GetCells().GetCell(2, 2);
    const FormatTable& formats = e.book.Model().formats;
    for (const auto& c : horizontal) {
        cell.SetHorizontalAlignment(c.code);
        EXPECT_EQ(formats.Get(e.Find(2, 2)->format).horizontal, c.meaning) << c.code;
    }
    for (const auto& c : vertical) {
        cell.SetVerticalAlignment(c.code);
        EXPECT_EQ(formats.Get(e.Find(2, 2)->format).vertical, c.meaning) << c.code;
    }
    EXPECT_THROW(cell.SetHorizontalAlignment(0), SheetError);
    EXPECT_THROW(cell.SetVerticalAlignment(9), SheetError);
    const struct {
        int weight;
        LineStyle style;
    } weights[] = {
        {1, LineStyle::Hair}, {2, LineStyle::Thin}, {3, LineStyle::Medium}, {4, LineStyle::Thick}};
    for (const auto& w : weights) {
        cell.DrawBorderAround(1, w.weight, -4105);
        const CellFormat& f = formats.Get(e.Find(2, 2)->format);
        EXPECT_EQ(f.top, (BorderLine{w.style, std::nullopt})) << w.weight;
        EXPECT_EQ(f.left, f.top);
        EXPECT_EQ(f.right, f.top);
        EXPECT_EQ(f.bottom, f.top);
    }
    EXPECT_THROW(cell.DrawBorderAround(1, 7, -4105), SheetError);
    cell.GetFont().SetFontSize(9);
    cell.GetFont().SetFontBold(1);
    cell.SetNumberFormat("0.00000");
    cell.SetWrapText(1);
    const CellFormat& f = formats.Get(e.Find(2, 2)->format);
    EXPECT_EQ(f.font.heightTwips, 180);
    EXPECT_TRUE(f.font.bold);
    EXPECT_EQ(f.numberFormat, "0.00000");
    EXPECT_TRUE(f.wrapText);
    EXPECT_EQ(f.font.colour, std::nullopt);
    cell.GetFont().SetFontColorIndex(3);  // red: palette entry 10
    EXPECT_EQ(formats.Get(e.Find(2, 2)->format).font.colour, std::uint8_t{10});
    EXPECT_TRUE(formats.Get(e.Find(2, 2)->format).font.bold);  // the rest of the font stays
    cell.GetFont().SetFontColorIndex(-4105);
    EXPECT_EQ(formats.Get(e.Find(2, 2)->format).font.colour, std::nullopt);
    EXPECT_THROW(cell.GetFont().SetFontColorIndex(57), SheetError);
}

// The layouts state the meaning; a code names the same format, so the two
// cells share one interned format id.
TEST(Formats, AMeaningAndItsCodeGiveTheSameFormat) {
    Engine e;
    Range byMeaning = e.sheet.GetCells().GetCell(1, 1);
    Range byCode = e.sheet.GetCells().GetCell(1, 2);
    byMeaning.SetHorizontalAlignment(HorizontalAlignment::Right);
    byMeaning.SetVerticalAlignment(VerticalAlignment::Top);
    byMeaning.DrawBorderAround(LineStyle::Medium);
    byMeaning.DrawBorderAround(LineStyle::Thin, std::uint8_t{17});
    byCode.SetHorizontalAlignment(4);
    byCode.SetVerticalAlignment(1);
    byCode.DrawBorderAround(1, 3, -4105);
    byCode.DrawBorderAround(1, 2, 10);  // palette index 10 is entry 17
    byMeaning.GetFont().SetFontColorIndex(kRedColour);
    byCode.GetFont().SetFontColorIndex(3);
    ASSERT_NE(e.Find(1, 1)->format, 0u);
    EXPECT_EQ(e.Find(1, 1)->format, e.Find(1, 2)->format);
    const CellFormat& f = e.book.Model().formats.Get(e.Find(1, 1)->format);
    EXPECT_EQ(f.left, (BorderLine{LineStyle::Thin, std::uint8_t{17}}));
    EXPECT_EQ(f.font.colour, ColourIndex{10});
}

TEST(Formats, ANewDefaultFormatIsSeenByLaterChanges) {
    Engine e;
    Range cells = e.sheet.GetCells();
    cells.GetCell(1, 1).DrawBorderAround(1, 2, -4105);
    CellFormat heiti = e.book.Model().formats.Get(0);
    heiti.font.name = "黑体";
    e.book.Model().formats.SetDefault(heiti);
    cells.GetCell(1, 2).DrawBorderAround(1, 2, -4105);
    EXPECT_EQ(e.book.Model().formats.Get(e.Find(1, 2)->format).font.name, "黑体");
}

TEST(Formats, BorderAroundDrawsOnlyTheOuterEdges) {
    Engine e;
    e.sheet.GetRange("B2", "D4").DrawBorderAround(1, 3, -4105);
    const std::string dump = e.Dump();
    EXPECT_NE(dump.find("B2: blank {border=L:medium,T:medium}"), std::string::npos) << dump;
    EXPECT_NE(dump.find("C2: blank {border=T:medium}"), std::string::npos);
    EXPECT_NE(dump.find("D4: blank {border=R:medium,B:medium}"), std::string::npos);
    EXPECT_EQ(dump.find("C3:"), std::string::npos);  // the inside stays untouched
}

// Each edge cell takes the sides it lies on in one change: thin ranges get
// both opposite sides, an existing line on another side stays, and a border
// over a whole-sheet border is told apart side by side.
TEST(Formats, BorderAroundThinRangesAndOverEarlierLines) {
    Engine e;
    e.sheet.GetRange("B2", "B4").DrawBorderAround(1, 2, -4105);
    e.sheet.GetRange("D2", "F2").DrawBorderAround(1, 3, -4105);
    e.sheet.GetRange("D2", "D2").DrawBorderAround(1, 4, -4105);
    std::string dump = e.Dump();
    for (const char* line :
         {"B2: blank {border=L:thin,R:thin,T:thin}", "B3: blank {border=L:thin,R:thin}",
          "B4: blank {border=L:thin,R:thin,B:thin}",
          "D2: blank {border=L:thick,R:thick,T:thick,B:thick}",
          "E2: blank {border=T:medium,B:medium}",
          "F2: blank {border=R:medium,T:medium,B:medium}"}) {
        EXPECT_NE(dump.find(line), std::string::npos) << line << "\n" << dump;
    }
    // The whole sheet framed, then one cell's frame changed: only that cell differs.
    Range cells = e.sheet.GetCells();
    cells.DrawBorderAround(1, 2, -4105);
    cells.GetCell(1, 1).DrawBorderAround(1, 3, -4105);
    cells.DrawBorderAround(1, 2, -4105);
    const FormatTable& formats = e.book.Model().formats;
    const CellFormat& corner = formats.Get(e.Find(1, 1)->format);
    EXPECT_EQ(corner.top.style, LineStyle::Thin);
    EXPECT_EQ(corner.left.style, LineStyle::Thin);
    EXPECT_EQ(corner.right.style, LineStyle::Medium);
    EXPECT_EQ(corner.bottom.style, LineStyle::Medium);
}

// A number format or border set on a cell of a range without a handle for
// the cell: the format a handle would give, the same checks, and whole-sheet
// changes the cell breaks are dropped as they are for a handle.
TEST(Formats, ACellFormattedWithoutAHandleIsFormattedAsThroughOne) {
    Engine e;
    Range cells = e.sheet.GetCells();
    cells.SetNumberFormat("General");
    Range block = e.sheet.GetRange("B3", "D5");
    block.GetCell(1, 1).SetNumberFormat("0.000");
    block.GetCell(1, 1).DrawBorderAround(LineStyle::Medium, std::uint8_t{17});
    block.SetCellNumberFormat(2, 1, "0.000");
    block.DrawCellBorderAround(2, 1, LineStyle::Medium, std::uint8_t{17});
    const FormatTable& formats = e.book.Model().formats;
    ASSERT_NE(e.Find(4, 2), nullptr);
    EXPECT_EQ(e.Find(4, 2)->format, e.Find(3, 2)->format);
    EXPECT_EQ(formats.Get(e.Find(4, 2)->format).numberFormat, "0.000");
    EXPECT_EQ(formats.Get(e.Find(4, 2)->format).top, (BorderLine{LineStyle::Medium, 17}));
    cells.SetNumberFormat("General");  // no longer true of those cells: set again
    EXPECT_EQ(formats.Get(e.Find(4, 2)->format).numberFormat, "General");
    EXPECT_EQ(e.Find(4, 2)->format, e.Find(3, 2)->format);

    const auto before = e.sheet.Model().rows.size();
    EXPECT_THROW(block.SetCellNumberFormat(kMaxRows - 1, 1, "0"), SheetError);
    EXPECT_THROW(block.DrawCellBorderAround(1, kMaxColumns, LineStyle::Thin), SheetError);
    EXPECT_THROW(block.DrawCellBorderAround(-2, 1, LineStyle::Thin), SheetError);
    EXPECT_THROW(block.SetCellNumberFormat(3, 3, ""), SheetError);
    EXPECT_THROW(block.SetCellNumberFormat(3, 3, std::string(256, '0')), SheetError);
    EXPECT_THROW(Range{}.DrawCellBorderAround(1, 1, LineStyle::Thin), SheetError);
    EXPECT_EQ(e.sheet.Model().rows.size(), before);  // nothing made by the refused calls
    EXPECT_EQ(e.Find(5, 4), nullptr);
}

TEST(Formats, WholeSheetFormatsReachLaterCellsWithoutMaterialising) {
    Engine e;
    Range cells = e.sheet.GetCells();
    cells.SetCell(3, 2, std::string("before"));
    cells.SetWrapText(1);
    cells.SetCell(40000, 200, std::string("after"));
    const FormatTable& formats = e.book.Model().formats;
    EXPECT_TRUE(formats.Get(e.Find(3, 2)->format).wrapText);
    EXPECT_TRUE(formats.Get(e.Find(40000, 200)->format).wrapText);
    EXPECT_TRUE(formats.Get(e.sheet.Model().DefaultFormat(60000, 5)).wrapText);
    std::size_t cellCount = 0;
    for (const Row& row : e.sheet.Model().rows) {
        cellCount += row.cells.size();
    }
    EXPECT_LT(cellCount, 1000u);
    // A cell unwrapped on its own, then the whole sheet wrapped again.
    cells.GetCell(3, 2).SetWrapText(0);
    EXPECT_FALSE(formats.Get(e.Find(3, 2)->format).wrapText);
    cells.SetWrapText(1);
    EXPECT_TRUE(formats.Get(e.Find(3, 2)->format).wrapText);
    // Whole rows: cells created later in the row take the row's format.
    e.sheet.GetRange("A7", "A7").GetEntireRow().SetNumberFormat("0.00");
    cells.SetCell(7, 30, 1.5);
    EXPECT_EQ(e.Text(7, 30), "1.50");
}

// A long list of merged areas, merged into near its start, in its middle and
// at its end, and rows inserted among them: the list stays sorted and holds
// exactly the areas expected, wherever the search for them starts.
TEST(Merge, LongListsStaySortedWhereverAreasAreAdded) {
    Engine e;
    Range cells = e.sheet.GetCells();
    std::vector<CellArea> expected;
    for (int k = 0; k < 600; ++k) {
        cells.GetCell(3 * k + 2, 1).Resize(2, 1).Merge();
        expected.push_back({3 * k + 2, 1, 3 * k + 3, 1});
    }
    // New areas beside existing ones, one grown over two neighbours.
    cells.GetCell(2, 2).Resize(1, 3).Merge();
    expected.insert(expected.begin() + 1, CellArea{2, 2, 2, 4});
    cells.GetCell(902, 5).Resize(2, 2).Merge();
    expected.insert(expected.begin() + 302, CellArea{902, 5, 903, 6});
    cells.GetCell(3 * 599 + 3, 1).Resize(2, 1).Merge();  // touches the last area: grows it
    expected.back() = CellArea{3 * 599 + 2, 1, 3 * 599 + 4, 1};
    cells.GetCell(4, 1).Resize(3, 1).Merge();  // rows 4-6 take in the area at rows 5-6
    expected[2] = CellArea{4, 1, 6, 1};
    EXPECT_EQ(e.sheet.Model().merges, expected);
    // Rows inserted near the start move every later area.
    e.InsertRowsAt(8, 2);
    for (CellArea& a : expected) {
        if (a.firstRow >= 8) {
            a.firstRow += 2;
            a.lastRow += 2;
        }
    }
    EXPECT_EQ(e.sheet.Model().merges, expected);
}

TEST(Merge, OnlyTheTopLeftValueStays) {
    Engine e;
    Range cells = e.sheet.GetCells();
    cells.SetCell(9, 1, std::string("1"));
    cells.SetCell(10, 1, std::string("gone"));
    cells.GetCell(11, 1).SetFormula("=1+1");
    cells.GetCell(9, 1).Resize(3, 1).Merge();
    EXPECT_EQ(e.sheet.Model().merges, (std::vector<CellArea>{{9, 1, 11, 1}}));
    EXPECT_EQ(e.Text(9, 1), "1");
    EXPECT_TRUE(e.Find(10, 1)->IsEmpty());
    EXPECT_TRUE(e.Find(11, 1)->IsEmpty());
}

TEST(Merge, GrowsOverTouchedAreasUntilNothingMoreIsTouched) {
    Engine e;
    Range cells = e.sheet.GetCells();
    cells.GetRange("A1", "B2").Merge();
    cells.GetRange("C3", "D4").Merge();
    cells.GetRange("F1", "F1").Resize(1, 2).Merge();  // untouched
    // B2:C2 touches A1:B2 only: one area A1:C2.
    cells.GetRange("B2", "C2").Merge();
    EXPECT_EQ(e.sheet.Model().merges,
              (std::vector<CellArea>{{1, 1, 2, 3}, {1, 6, 1, 7}, {3, 3, 4, 4}}));
    cells.GetRange("C2", "C3").Merge();  // touches A1:C2 and C3:D4
    EXPECT_EQ(e.sheet.Model().merges, (std::vector<CellArea>{{1, 1, 4, 4}, {1, 6, 1, 7}}));
    // Growing chains: D4:D5 touches A1:E4, which grown to A1:E5 touches E5:E6.
    cells.GetRange("E5", "E6").Merge();
    cells.GetRange("D6", "D6").Merge();  // a single cell: no area
    cells.GetRange("D4", "E4").Merge();
    EXPECT_EQ(e.sheet.Model().merges,
              (std::vector<CellArea>{{1, 1, 4, 5}, {1, 6, 1, 7}, {5, 5, 6, 5}}));
    cells.GetRange("D4", "D5").Merge();
    EXPECT_EQ(e.sheet.Model().merges, (std::vector<CellArea>{{1, 1, 6, 5}, {1, 6, 1, 7}}));
}

}  // namespace
}  // namespace tarvo::sheet
