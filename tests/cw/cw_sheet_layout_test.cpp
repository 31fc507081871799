// The record-sheet blocks, the repeated heading and the summary, written into
// the generated template.
#include <gtest/gtest.h>

#include <string>

#include "cw_fixture.h"
#include "cw_sheet_helpers.h"
#include "tarvo/reports/cw/cw_sheet_layout.h"
#include "tarvo/reports/cw/cw_station_walk.h"
#include "tarvo/reports/cw/cw_writer.h"

namespace tarvo::reports::cw {
namespace {

using testing::FormatAt;
using testing::HasMerge;
using testing::IsEmptyAt;
using testing::NumberAt;
using testing::TextAt;

constexpr int A = 1, B = 2, C = 3, D = 4, E = 5, F = 6, G = 7, H = 8, I = 9, J = 10;
constexpr double kClose = 1e-7;

class CwSheetLayout : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(sheet::StartApplication(app_));
        books_ = app_.GetWorkbooks();
        book_ = BuildTemplate(books_);
        sheets_ = book_.GetWorksheets();
        record_ = sheets_.GetSheet(std::string("line_go"));
        header_.weather = "晴";
        header_.imaging = "清晰";
    }

    // Writes `count` copies of the worked example station, as the writer does.
    void WriteExampleStations(int count) {
        CwStationWalk walk;
        const intake::RunLines lines = testing::RunOfExampleStations(count);
        int blockRow = kCwFirstBlockRow;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (auto station = walk.Feed(i, lines[i])) {
                EvaluateCwStation(*station, totals_);
                blockRow = WriteCwStation(record_, *station, totals_, header_, blockRow);
                ++totals_.nextNumber;
            }
        }
        lastBlockRow_ = blockRow;
    }

    const sheet::WorksheetModel& Record() { return record_.Model(); }
    const sheet::CellFormat& RecordFormat(int row, int column) {
        return FormatAt(book_.Model(), Record(), row, column);
    }

    sheet::Application app_;
    sheet::Workbooks books_;
    sheet::Workbook book_;
    sheet::Worksheets sheets_;
    sheet::Worksheet record_;
    ReportHeader header_;
    CwRunTotals totals_;
    int lastBlockRow_ = 0;
};

TEST_F(CwSheetLayout, WorkedExampleFillsItsFourRows) {
    WriteExampleStations(1);
    const auto& s = Record();
    EXPECT_EQ(lastBlockRow_, 16);
    EXPECT_EQ(TextAt(s, 2, E), "晴");
    EXPECT_EQ(TextAt(s, 2, G), "清晰");

    EXPECT_EQ(NumberAt(s, 12, A), 1.0);  // written as the text "1"
    EXPECT_EQ(TextAt(s, 12, F), "后");
    EXPECT_EQ(TextAt(s, 13, F), "前");
    EXPECT_EQ(TextAt(s, 14, F), "后-前");
    EXPECT_EQ(TextAt(s, 15, F), "h");
    struct Expected {
        int row, column;
        double value;
    };
    const Expected values[] = {
        {12, G, 14371.9}, {12, H, 14372.1}, {12, I, -0.2},   {13, G, 12100},  {13, H, 12099.8},
        {13, I, 0.2},     {14, B, 30.775},  {14, D, 30.505}, {14, G, 2271.9}, {14, H, 2272.3},
        {14, I, -0.4},    {15, B, 0.27},    {15, D, 0.27},   {15, G, 2272.1}, {15, H, 2272.1},
    };
    for (const Expected& e : values) {
        SCOPED_TRACE("row " + std::to_string(e.row) + " column " + std::to_string(e.column));
        EXPECT_NEAR(NumberAt(s, e.row, e.column), e.value, kClose);
    }
    // Cells the table leaves empty stay empty; column J is not used.
    for (int row = 12; row <= 15; ++row) {
        EXPECT_TRUE(IsEmptyAt(s, row, J));
    }
    EXPECT_TRUE(IsEmptyAt(s, 12, B));
    EXPECT_TRUE(IsEmptyAt(s, 13, D));
    EXPECT_TRUE(IsEmptyAt(s, 15, I));

    EXPECT_TRUE(HasMerge(s, {12, A, 15, A}));
    for (int row = 12; row <= 15; ++row) {
        EXPECT_TRUE(HasMerge(s, {row, B, row, C}));
        EXPECT_TRUE(HasMerge(s, {row, D, row, E}));
        for (int column = A; column <= I; ++column) {
            const sheet::CellFormat& format = RecordFormat(row, column);
            EXPECT_EQ(format.top.style, sheet::LineStyle::Thin);
            EXPECT_EQ(format.bottom.style, sheet::LineStyle::Thin);
            EXPECT_EQ(format.left.style, sheet::LineStyle::Thin);
            EXPECT_EQ(format.right.style, sheet::LineStyle::Thin);
        }
    }
    // The new rows take the look of the template's row 11: centred, General.
    EXPECT_EQ(RecordFormat(13, G).horizontal, sheet::HorizontalAlignment::Centre);
    EXPECT_EQ(RecordFormat(13, G).numberFormat, "General");
}

TEST_F(CwSheetLayout, BlocksAndHeadingsFollowTheRowArithmetic) {
    WriteExampleStations(20);
    const auto& s = Record();
    for (int n = 1; n <= 20; ++n) {
        SCOPED_TRACE("station " + std::to_string(n));
        const int expectedRow = 12 + 4 * (n - 1) + 4 * (n / 10);
        EXPECT_EQ(CwStationRow(n), expectedRow);
        EXPECT_EQ(NumberAt(s, expectedRow, A), n);
        EXPECT_TRUE(HasMerge(s, {expectedRow, A, expectedRow + 3, A}));
    }
    EXPECT_EQ(CwStationRow(10), 52);
    EXPECT_EQ(CwStationRow(19), 88);
    EXPECT_EQ(CwStationRow(20), 96);
    EXPECT_EQ(lastBlockRow_, 100);
    EXPECT_EQ(CwRowsInserted(20), 88);

    // Headings at rows 48-51 and 92-95, each as the two-level heading.
    for (int R : {48, 92}) {
        SCOPED_TRACE("heading at " + std::to_string(R));
        EXPECT_EQ(TextAt(s, R, A), "测站编号");
        EXPECT_EQ(TextAt(s, R, B), "后尺");
        EXPECT_EQ(TextAt(s, R, C), "上丝");
        EXPECT_EQ(TextAt(s, R + 1, C), "下丝");
        EXPECT_EQ(TextAt(s, R, D), "前尺");
        EXPECT_EQ(TextAt(s, R, E), "上丝");
        EXPECT_EQ(TextAt(s, R + 1, E), "下丝");
        EXPECT_EQ(TextAt(s, R, F), "方向及尺号");
        EXPECT_EQ(TextAt(s, R, G), "标尺读数");
        EXPECT_EQ(TextAt(s, R + 1, G), "第一次");
        EXPECT_EQ(TextAt(s, R + 1, H), "第二次");
        EXPECT_EQ(TextAt(s, R, I), "两次读数较差");
        EXPECT_EQ(TextAt(s, R + 2, B), "后距");
        EXPECT_EQ(TextAt(s, R + 2, D), "前距");
        EXPECT_EQ(TextAt(s, R + 3, B), "视距差d");
        EXPECT_EQ(TextAt(s, R + 3, D), "∑d");
        for (const sheet::CellArea& area : {sheet::CellArea{R, A, R + 3, A},
                                            {R, B, R + 1, B},
                                            {R, D, R + 1, D},
                                            {R, F, R + 3, F},
                                            {R + 2, B, R + 2, C},
                                            {R + 2, D, R + 2, E},
                                            {R + 3, B, R + 3, C},
                                            {R + 3, D, R + 3, E},
                                            {R, G, R, H},
                                            {R + 1, G, R + 3, G},
                                            {R + 1, H, R + 3, H},
                                            {R, I, R + 3, I}}) {
            EXPECT_TRUE(HasMerge(s, area)) << area.firstRow << "," << area.firstColumn;
        }
        EXPECT_TRUE(RecordFormat(R, C).wrapText);
    }
    // The heading written by the template stays where it was.
    EXPECT_EQ(TextAt(s, 8, A), "测站编号");
    EXPECT_TRUE(HasMerge(s, {8, A, 11, A}));
    // The template's closing row ends up right under the last block.
    EXPECT_EQ(TextAt(s, 100, A), "以下空白");
    EXPECT_TRUE(HasMerge(s, {100, A, 100, I}));
    EXPECT_TRUE(IsEmptyAt(s, 101, A));
}

TEST_F(CwSheetLayout, EightStationsAddNoHeadingAndKeepTheWrapSetting) {
    WriteExampleStations(8);
    const auto& s = Record();
    EXPECT_EQ(lastBlockRow_, 44);
    EXPECT_EQ(TextAt(s, 44, A), "以下空白");
    EXPECT_FALSE(RecordFormat(1, A).wrapText);  // the title row, as the template has it
}

TEST_F(CwSheetLayout, NinthStationWrapsEveryCellAndEndsWithHeading) {
    WriteExampleStations(9);
    const auto& s = Record();
    EXPECT_EQ(lastBlockRow_, 52);
    EXPECT_EQ(TextAt(s, 48, A), "测站编号");
    EXPECT_EQ(TextAt(s, 52, A), "以下空白");
    EXPECT_TRUE(RecordFormat(1, A).wrapText);
    EXPECT_TRUE(RecordFormat(30, G).wrapText);
}

TEST_F(CwSheetLayout, NegligibleReadingDifferencesAreZeroOnlyInTheSecondAndThirdRows) {
    CwStation station;
    station.number = 1;
    station.readingDiffBack = -4e-15;  // written x10: -4e-14
    station.readingDiffFore = -4e-15;
    station.readingDiffHeight = -4e-15;
    WriteCwStation(record_, station, totals_, header_, kCwFirstBlockRow);
    const auto& s = Record();
    EXPECT_DOUBLE_EQ(NumberAt(s, 12, I), -4e-14);
    EXPECT_EQ(NumberAt(s, 13, I), 0.0);
    EXPECT_EQ(NumberAt(s, 14, I), 0.0);

    // Just above the threshold stays as computed.
    station.readingDiffFore = 2e-7;  // x10: 2e-6
    WriteCwStation(record_, station, totals_, header_, 16);
    EXPECT_DOUBLE_EQ(NumberAt(s, 17, I), 2e-6);
}

TEST_F(CwSheetLayout, EqualReadingDifferencesFromTheFieldShowAsZero) {
    // Both staffs read 0.4 mm apart, yet the doubles differ by some 1E-13 mm.
    CwStationWalk walk;
    const intake::RunLines lines = testing::RunOf({testing::Group(
        {{"331", 100, 135222}, {"332", 100, 249213}, {"336", 100, 249209}, {"335", 100, 135218}})});
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (auto station = walk.Feed(i, lines[i])) {
            EvaluateCwStation(*station, totals_);
            ASSERT_NE(station->readingDiffHeight, 0.0);
            WriteCwStation(record_, *station, totals_, header_, kCwFirstBlockRow);
        }
    }
    EXPECT_NEAR(NumberAt(Record(), 12, I), 0.4, kClose);
    EXPECT_NEAR(NumberAt(Record(), 13, I), 0.4, kClose);
    EXPECT_EQ(NumberAt(Record(), 14, I), 0.0);
}

TEST_F(CwSheetLayout, SummaryAndCoverTakeTotalsAndHeader) {
    header_.grade = "二等";
    header_.observer = "张三";
    header_.recorder = "李四";
    header_.checker = "王五";
    header_.instrumentNumber = "A0042";
    header_.staffOne = "S-11";
    header_.staffTwo = "S-12";
    CwRunTotals totals;
    totals.nextNumber = 4;
    totals.sumBackDistance = 92.5;
    totals.sumForeDistance = 91.25;
    totals.sumB1 = 4.2;
    totals.sumB2 = 4.3;
    totals.sumF1 = 3.6;
    totals.sumF2 = 3.5;
    sheet::Worksheet cover = WriteCwSummary(sheets_, totals, header_);
    EXPECT_EQ(cover.Name(), sheets_.GetSheet(1).Name());

    const auto& summary = sheets_.GetSheet(3).Model();
    EXPECT_EQ(NumberAt(summary, 12, B), 92.5);
    EXPECT_EQ(NumberAt(summary, 12, D), 91.25);
    EXPECT_EQ(NumberAt(summary, 13, B), 1.25);
    EXPECT_EQ(NumberAt(summary, 13, D), 183.75);
    EXPECT_EQ(NumberAt(summary, 10, H), 4.2);
    EXPECT_EQ(NumberAt(summary, 10, J), 4.3);
    EXPECT_EQ(NumberAt(summary, 11, H), 3.6);
    EXPECT_EQ(NumberAt(summary, 11, J), 3.5);
    EXPECT_NEAR(NumberAt(summary, 12, H), 0.6, 1e-12);
    EXPECT_NEAR(NumberAt(summary, 12, J), 0.8, 1e-12);
    EXPECT_NEAR(NumberAt(summary, 13, H), 0.7, 1e-12);
    EXPECT_NEAR(NumberAt(summary, 4, H), 0.18375, 1e-12);
    EXPECT_EQ(NumberAt(summary, 10, A), 3.0);
    EXPECT_EQ(TextAt(summary, 4, B), "二等");
    EXPECT_EQ(TextAt(summary, 5, C), "张三");
    EXPECT_EQ(TextAt(summary, 5, H), "李四");
    EXPECT_EQ(TextAt(summary, 5, J), "王五");

    const auto& first = cover.Model();
    EXPECT_EQ(TextAt(first, 6, C), "A0042");
    EXPECT_EQ(TextAt(first, 7, C), "S-11");
    EXPECT_EQ(TextAt(first, 9, C), "S-12");
    EXPECT_EQ(TextAt(first, 15, C), "张三");
    EXPECT_EQ(TextAt(first, 16, C), "李四");
}

// Every cell the writer fills on the cover and the summary has a label beside
// it in the template (to its left, or above it for the station count).
TEST_F(CwSheetLayout, TemplateLabelsEveryFilledCell) {
    const auto& cover = sheets_.GetSheet(1).Model();
    for (int row : {6, 7, 9, 15, 16}) {
        EXPECT_NE(TextAt(cover, row, B), "<not text>") << "cover row " << row;
    }
    const auto& summary = sheets_.GetSheet(3).Model();
    struct Cell {
        int row, column;
    };
    for (Cell c : {Cell{12, B},
                   {12, D},
                   {13, B},
                   {13, D},
                   {10, H},
                   {10, J},
                   {11, H},
                   {11, J},
                   {12, H},
                   {12, J},
                   {13, H},
                   {4, H},
                   {4, B},
                   {5, C},
                   {5, H},
                   {5, J}}) {
        EXPECT_NE(TextAt(summary, c.row, c.column - 1), "<not text>")
            << "summary " << c.row << "," << c.column;
    }
    EXPECT_NE(TextAt(summary, 9, A), "<not text>");
    EXPECT_EQ(sheets_.Count(), 3);
    EXPECT_EQ(sheets_.GetSheet(2).Name(), "line_go");
    EXPECT_EQ(Record().printTitleRows, (std::pair{8, 11}));
    EXPECT_EQ(Record().pageSetup.paperSize, 9);
}

}  // namespace
}  // namespace tarvo::reports::cw
