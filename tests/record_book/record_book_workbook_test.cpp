// Whole measurement files written into record-book workbooks. The expected
// cells are worked out by hand from the fixture's readings (see the comments
// beside each station).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report_harness.h"
#include "tqr_lines.h"

namespace tarvo::reports::record_book {
namespace {

using test::ExampleHeader;
using test::FixturePath;
using test::RecordBookReport;
using test::SheetView;

// What a second-order station shows, worked by hand from the fixture.
struct ExpectedStation {
    int number;
    double backPoint, forePoint;
    double distB1, distB2, distF1, distF2;
    double B1, B2, F1, F2;
    double readingDiffBack, readingDiffFore;
    double distanceDiff, distanceDiffSum;
    double heightDiff1, heightDiff2, heightDiffMean, runningHeightAfter;
};

// Run 2 of three_runs.tqr. Distance differences from distances rounded to
// 0.1 m: (30.8-30.5+30.8-30.5)/2, (25.0-25.0+25.1-24.9)/2,
// (40.0-41.0+40.0-41.0)/2, (10.0-10.5+10.0-10.5)/2.
const ExpectedStation kRunTwo[] = {
    {1, 12, 57, 30.774, 30.781, 30.5, 30.512, 1.43719, 1.43721, 1.21, 1.20998, -0.02, 0.02, 0.3,
     0.3, 0.22719, 0.22723, 0.22721, 0.22721},
    {2, 57, 60, 25.04, 25.06, 24.96, 24.94, 1.5234, 1.5235, 1.3211, 1.3212, -0.1, -0.1, 0.1, 0.4,
     0.2023, 0.2023, 0.2023, 0.42951},
    {3, 60, 61, 40.0, 40.01, 41.0, 41.02, 0.9876, 0.9877, 1.8765, 1.8764, -0.1, 0.1, -1.0, -0.6,
     -0.8889, -0.8887, -0.8888, -0.45929},
    {4, 61, 70, 10.0, 10.04, 10.5, 10.46, 1.1111, 1.111, 1.0, 0.9999, 0.1, 0.1, -0.5, -1.1, 0.1111,
     0.1111, 0.1111, -0.34819},
};

std::string At(const char* column, int row) {
    return column + std::to_string(row);
}

void ExpectThinBox(const SheetView& v, const std::string& address) {
    const sheet::CellFormat& f = v.Format(address);
    EXPECT_EQ(f.left.style, sheet::LineStyle::Thin) << address;
    EXPECT_EQ(f.right.style, sheet::LineStyle::Thin) << address;
    EXPECT_EQ(f.top.style, sheet::LineStyle::Thin) << address;
    EXPECT_EQ(f.bottom.style, sheet::LineStyle::Thin) << address;
}

void ExpectHeaderValues(const SheetView& v, int R) {
    EXPECT_EQ(v.Text("B2"), "二等");
    EXPECT_EQ(v.Text("D2"), "往测");
    EXPECT_EQ(v.Text("B3"), "S-01");
    EXPECT_EQ(v.Text("D3"), "晴");
    EXPECT_EQ(v.Text("F3"), "清晰");
    EXPECT_EQ(v.Number("H3"), 25);  // a text that reads as a number becomes one
    EXPECT_EQ(v.Text("B4"), "DL-2003");
    EXPECT_EQ(v.Number("D4"), 352817);
    EXPECT_EQ(v.Text("F4"), "A101");
    EXPECT_EQ(v.Text("G4"), "A102");
    EXPECT_EQ(v.Text("I4"), "2026年1月5日");
    EXPECT_EQ(v.Text(At("C", R + 5)), "张三");
    EXPECT_EQ(v.Text(At("F", R + 5)), "李四");
    EXPECT_EQ(v.Text(At("I", R + 5)), "王五");
    // The signature and summary labels moved down with the stations.
    EXPECT_EQ(v.Text(At("A", R + 5)), "观测：");
    EXPECT_TRUE(v.Merged(At("A", R + 5) + ":" + At("B", R + 5)));
    EXPECT_EQ(v.Text(At("A", R)), "测段计算");
    EXPECT_TRUE(v.Merged(At("A", R) + ":" + At("A", R + 3)));
    EXPECT_EQ(v.Text(At("F", R + 3)), "测段距离");
}

// The frame every run sheet starts from (spot checks; the template test
// checks the whole of it).
void ExpectFrame(const SheetView& v) {
    EXPECT_EQ(v.Text("A1"), "电子水准测量记录手簿");
    EXPECT_TRUE(v.Merged("A1:I1"));
    EXPECT_TRUE(v.Merged("A5:A8"));
    EXPECT_TRUE(v.Merged("I5:I8"));
    EXPECT_EQ(v.Text("E6"), "后尺中丝1");
    EXPECT_EQ(v.Text("D8"), "累积差(m)");
    EXPECT_TRUE(v.Format("A1").font.bold);
    EXPECT_EQ(v.Format("A1").font.heightTwips, 320);
}

class ThreeRuns : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(report_.WriteFile(FixturePath("three_runs.tqr")),
                  intake::CutResult::FinalRunHanded);
    }
    RecordBookReport report_{ExampleHeader("二等")};
};

TEST_F(ThreeRuns, EachRunHasItsSheetInOrderAndNoSheetFollowsTheLast) {
    // Run 3's point number "BM/7" holds a character a sheet name refuses.
    EXPECT_EQ(report_.SheetNames(),
              (std::vector<std::string>{"(1)测段起点-前视", "(2)12-70", "(3)BM_7-K2"}));
    EXPECT_EQ(report_.SheetNumber(), 3);
    EXPECT_EQ(report_.Context().worksheet.Name(), "(3)BM_7-K2");
    for (int position = 1; position <= 3; ++position) {
        SCOPED_TRACE("sheet " + std::to_string(position));
        ExpectFrame(report_.View(position));
        // Added sheets print like the template's: headings on every page, A4.
        const sheet::WorksheetModel& model = report_.View(position).Model();
        EXPECT_EQ(model.printTitleRows, (std::pair{5, 8}));
        EXPECT_EQ(model.pageSetup, report_.View(1).Model().pageSetup);
        ASSERT_GE(model.columns.size(), 9u);
        EXPECT_EQ(model.columns[8].width256, report_.View(1).Model().columns[8].width256);
    }
}

TEST_F(ThreeRuns, ARunWithoutStationsPointsItsFormulasIntoTheFrame) {
    const SheetView v = report_.View(1);
    EXPECT_EQ(v.Formula("F2"), "=B9");
    EXPECT_EQ(v.Text("F2"), "测段起点");
    EXPECT_EQ(v.Formula("H2"), "=B7");
    EXPECT_EQ(v.Text("H2"), "前视");
    EXPECT_EQ(v.Formula("C9"), "=B9");
    EXPECT_EQ(v.Formula("C10"), "=B7");
    EXPECT_EQ(v.Formula("G11"), "=SUM(H7:H9)");  // written as H9:H7; ranges read top-down
    EXPECT_EQ(v.Number("G11"), 0);
    EXPECT_EQ(v.NumberFormat("G11"), "0.0000");
    EXPECT_EQ(v.Number("C11"), 0);
    EXPECT_EQ(v.NumberFormat("C11"), "0.0000");
    EXPECT_EQ(v.Number("C12"), 0);
    EXPECT_EQ(v.Number("G10"), 0);
    EXPECT_EQ(v.NumberFormat("G10"), "0.0");
    EXPECT_EQ(v.Number("G12"), 0);
    ExpectHeaderValues(v, 9);
}

TEST_F(ThreeRuns, FourStationsFillRowsNineToTwentyWithTheSummaryBelow) {
    const SheetView v = report_.View(2);
    for (const ExpectedStation& s : kRunTwo) {
        const int r = 9 + 3 * (s.number - 1);
        SCOPED_TRACE("station " + std::to_string(s.number));
        EXPECT_EQ(v.Number(At("A", r)), s.number);
        EXPECT_TRUE(v.Merged(At("A", r) + ":" + At("A", r + 2)));
        EXPECT_EQ(v.Number(At("B", r)), s.backPoint);
        EXPECT_EQ(v.Number(At("B", r + 1)), s.forePoint);
        EXPECT_TRUE(v.IsEmpty(At("B", r + 2)));

        EXPECT_DOUBLE_EQ(v.Number(At("C", r)), s.distB1);
        EXPECT_DOUBLE_EQ(v.Number(At("D", r)), s.distB2);
        EXPECT_DOUBLE_EQ(v.Number(At("C", r + 1)), s.distF1);
        EXPECT_DOUBLE_EQ(v.Number(At("D", r + 1)), s.distF2);
        for (const char* column : {"C", "D"}) {
            for (int row = r; row <= r + 2; ++row) {
                EXPECT_EQ(v.NumberFormat(At(column, row)), "0.0") << At(column, row);
            }
        }
        EXPECT_DOUBLE_EQ(v.Number(At("E", r)), s.B1);
        EXPECT_DOUBLE_EQ(v.Number(At("F", r)), s.B2);
        EXPECT_DOUBLE_EQ(v.Number(At("E", r + 1)), s.F1);
        EXPECT_DOUBLE_EQ(v.Number(At("F", r + 1)), s.F2);
        EXPECT_EQ(v.NumberFormat(At("E", r)), "0.00000");
        EXPECT_EQ(v.NumberFormat(At("F", r + 1)), "0.00000");
        EXPECT_NEAR(v.Number(At("G", r)), s.readingDiffBack, 1e-9);
        EXPECT_NEAR(v.Number(At("G", r + 1)), s.readingDiffFore, 1e-9);
        EXPECT_EQ(v.NumberFormat(At("G", r)), "0.00");
        EXPECT_EQ(v.NumberFormat(At("G", r + 1)), "0.00");
        EXPECT_TRUE(v.IsEmpty(At("G", r + 2)));  // second order: no difference of the two

        EXPECT_NEAR(v.Number(At("C", r + 2)), s.distanceDiff, 1e-9);
        EXPECT_NEAR(v.Number(At("D", r + 2)), s.distanceDiffSum, 1e-9);
        // The pair height differences come as "%f" texts, read as numbers
        // and shown in the General format.
        EXPECT_DOUBLE_EQ(v.Number(At("E", r + 2)), s.heightDiff1);
        EXPECT_DOUBLE_EQ(v.Number(At("F", r + 2)), s.heightDiff2);
        EXPECT_EQ(v.NumberFormat(At("E", r + 2)), "General");
        EXPECT_DOUBLE_EQ(v.Number(At("H", r + 1)), s.heightDiffMean);
        EXPECT_EQ(v.NumberFormat(At("H", r + 1)), "0.00000");
        EXPECT_TRUE(v.IsEmpty(At("H", r)));
        EXPECT_TRUE(v.IsEmpty(At("H", r + 2)));
        EXPECT_DOUBLE_EQ(v.Number(At("I", r + 1)), s.runningHeightAfter);
        EXPECT_EQ(v.NumberFormat(At("I", r + 1)), "0.00000");
        // Column I of the back-staff row: formatted on every station, a
        // value (the height before, 0) on the first only.
        EXPECT_EQ(v.NumberFormat(At("I", r)), "0.00000");
        if (r == 9) {
            EXPECT_EQ(v.Number("I9"), 0);
        } else {
            EXPECT_TRUE(v.IsEmpty(At("I", r)));
        }
        for (int row = r; row <= r + 2; ++row) {
            for (const char* column : {"A", "B", "C", "D", "E", "F", "G", "H", "I"}) {
                ExpectThinBox(v, At(column, row));
            }
        }
        // The rows took their look from the heading row above them.
        EXPECT_EQ(v.Format(At("E", r + 1)).font.heightTwips, 180);
        EXPECT_EQ(v.Format(At("E", r + 1)).horizontal, sheet::HorizontalAlignment::Centre);
        EXPECT_EQ(v.Format(At("E", r + 1)).vertical, sheet::VerticalAlignment::Centre);
    }

    // Summary at rows 21 to 24, signature line at row 26.
    EXPECT_EQ(v.Formula("C21"), "=B9");
    EXPECT_EQ(v.Number("C21"), 12);
    EXPECT_EQ(v.Text("B21"), "测段起点");
    EXPECT_EQ(v.Formula("C22"), "=B19");
    EXPECT_EQ(v.Number("C22"), 70);
    EXPECT_EQ(v.Formula("F2"), "=B9");
    EXPECT_EQ(v.Formula("H2"), "=B19");
    EXPECT_EQ(v.Number("H2"), 70);
    // Fore distance 30.506 + 24.95 + 41.01 + 10.48 = 106.946 m, back
    // 30.7775 + 25.05 + 40.005 + 10.02 = 105.8525 m.
    EXPECT_DOUBLE_EQ(v.Number("C23"), 0.1069);
    EXPECT_EQ(v.NumberFormat("C23"), "0.0000");
    EXPECT_DOUBLE_EQ(v.Number("C24"), 0.1059);
    EXPECT_EQ(v.NumberFormat("C24"), "0.0000");
    EXPECT_NEAR(v.Number("G22"), -1.1, 1e-9);
    EXPECT_EQ(v.NumberFormat("G22"), "0.0");
    EXPECT_EQ(v.Formula("G23"), "=SUM(H9:H19)");
    EXPECT_NEAR(v.Number("G23"), 0.22721 + 0.2023 - 0.8888 + 0.1111, 1e-12);
    EXPECT_EQ(v.NumberFormat("G23"), "0.0000");
    EXPECT_DOUBLE_EQ(v.Number("G24"), 0.2128);
    EXPECT_EQ(v.NumberFormat("G24"), "General");
    ExpectHeaderValues(v, 21);
    // The summary block keeps its medium frame below the stations.
    EXPECT_EQ(v.Format("A21").top.style, sheet::LineStyle::Medium);
    EXPECT_EQ(v.Format("A22").left.style, sheet::LineStyle::Medium);
    EXPECT_EQ(v.Format("I24").right.style, sheet::LineStyle::Medium);
    EXPECT_EQ(v.Format("E24").bottom.style, sheet::LineStyle::Medium);
    EXPECT_EQ(v.Model().LastUsedRow(), 26);
}

TEST_F(ThreeRuns, SixteenDigitLinesGiveTheSameStation) {
    const SheetView v = report_.View(3);
    EXPECT_EQ(v.Text("B9"), "BM/7");
    EXPECT_EQ(v.Text("B10"), "K2");
    EXPECT_EQ(v.Text("F2"), "BM/7");
    EXPECT_EQ(v.Formula("H2"), "=B10");
    EXPECT_DOUBLE_EQ(v.Number("E9"), 1.43719);
    EXPECT_DOUBLE_EQ(v.Number("D10"), 30.512);
    EXPECT_DOUBLE_EQ(v.Number("H10"), 0.22721);
    EXPECT_EQ(v.Formula("G14"), "=SUM(H9:H10)");
    ExpectHeaderValues(v, 12);
}

TEST(RecordBookWorkbook, FourthOrderStationsShowRoundedValuesAndSumFormulas) {
    RecordBookReport report{ExampleHeader("四等")};
    report.WriteFile(FixturePath("three_runs.tqr"));
    const SheetView v = report.View(2);
    // Station 1: readings 1.437, 1.437 / 1.210, 1.210; distances 30.8, 30.8 / 30.5, 30.5.
    EXPECT_DOUBLE_EQ(v.Number("E9"), 1.437);
    EXPECT_EQ(v.NumberFormat("E9"), "0.000");
    EXPECT_DOUBLE_EQ(v.Number("F10"), 1.21);
    EXPECT_DOUBLE_EQ(v.Number("C9"), 30.8);
    EXPECT_DOUBLE_EQ(v.Number("D10"), 30.5);
    EXPECT_EQ(v.Number("G9"), 0);
    EXPECT_EQ(v.NumberFormat("G9"), "0.0");
    EXPECT_EQ(v.Number("G10"), 0);
    EXPECT_EQ(v.NumberFormat("G10"), "0");
    EXPECT_EQ(v.Number("G11"), 0);
    EXPECT_EQ(v.NumberFormat("G11"), "0");
    EXPECT_NEAR(v.Number("E11"), 0.227, 1e-12);
    EXPECT_EQ(v.NumberFormat("E11"), "0.000");
    EXPECT_NEAR(v.Number("H10"), 0.227, 1e-12);
    EXPECT_EQ(v.NumberFormat("H10"), "0.0000");
    EXPECT_EQ(v.Number("I9"), 0);
    EXPECT_EQ(v.NumberFormat("I9"), "General");
    EXPECT_EQ(v.Formula("I10"), "=SUM(H9:H10)");
    EXPECT_EQ(v.NumberFormat("I10"), "0.0000");
    EXPECT_EQ(v.Formula("I13"), "=SUM(H9:H13)");
    EXPECT_TRUE(v.IsEmpty("I12"));
    EXPECT_EQ(v.Formula("I19"), "=SUM(H9:H19)");
    EXPECT_DOUBLE_EQ(v.Number("I19"), v.Number("G23"));
    EXPECT_NEAR(v.Number("G23"),
                v.Number("H10") + v.Number("H13") + v.Number("H16") + v.Number("H19"), 1e-12);
    // The sums of the summary take the unrounded distances.
    EXPECT_DOUBLE_EQ(v.Number("C23"), 0.1069);
    EXPECT_DOUBLE_EQ(v.Number("C24"), 0.1059);
}

TEST(RecordBookWorkbook, AnOtherGradeShowsOnlyNumberAndBackPointInBorderedCells) {
    RecordBookReport report{ExampleHeader("")};
    report.WriteFile(FixturePath("three_runs.tqr"));
    const SheetView v = report.View(2);
    EXPECT_EQ(v.Number("A9"), 1);
    EXPECT_EQ(v.Number("B9"), 12);
    for (int row = 9; row <= 11; ++row) {
        for (const char* column : {"C", "D", "E", "F", "G", "H", "I"}) {
            EXPECT_TRUE(v.IsEmpty(At(column, row))) << At(column, row);
            ExpectThinBox(v, At(column, row));
        }
    }
    EXPECT_TRUE(v.IsEmpty("B10"));
    EXPECT_EQ(v.Number("G22"), 0);  // no distance difference summed
    EXPECT_DOUBLE_EQ(v.Number("C23"), 0.1069);
    // The end point refers to the empty fore point cell, which shows 0.
    EXPECT_EQ(report.SheetNames().at(1), "(2)12-0");
}

intake::RunLines OneStationRun() {
    using namespace test;
    return {kMarkerLine,
            kStartPointLine,
            Reading8("12", "331", 3077400, 143719),
            Reading8("57", "332", 3050000, 121000),
            Reading8("57", "336", 3051200, 120998),
            Reading8("12", "335", 3078100, 143721),
            kClosingLine};
}

TEST(RecordBookWorkbook, ALastRunOrARunWithoutNumberAddsNoSheet) {
    for (const int runNumber : {1, 0}) {
        RecordBookReport report{ExampleHeader("二等")};
        intake::RunLines lines = OneStationRun();
        report.WriteRun(lines, runNumber, /*lastRun=*/runNumber == 1);
        EXPECT_EQ(report.SheetNames(), std::vector<std::string>{"(1)12-57"}) << runNumber;
        EXPECT_EQ(report.SheetNumber(), 1);
    }
}

TEST(RecordBookWorkbook, ARunLongerThanASheetIsRefusedBeforeAnythingIsWritten) {
    RecordBookReport report{ExampleHeader("二等")};
    intake::RunLines first = OneStationRun();
    report.WriteRun(first, 1, false);
    const std::string before = sheet::DumpSheet(report.Book(), *report.Book().sheets.at(1));

    const int capacity = StationCapacity(report.Context().worksheet);
    EXPECT_EQ(capacity, (65536 - 14) / 3);
    intake::RunLines tooLong(static_cast<std::size_t>(capacity + 1) * 5 + 1, std::string());
    try {
        report.WriteRun(tooLong, 2, false);
        FAIL() << "a run longer than a sheet was written";
    } catch (const RunTooLong& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("第2段"), std::string::npos) << message;
        EXPECT_NE(message.find(std::to_string(capacity + 1)), std::string::npos) << message;
        EXPECT_NE(message.find(std::to_string(capacity)), std::string::npos) << message;
    }
    EXPECT_EQ(sheet::DumpSheet(report.Book(), *report.Book().sheets.at(1)), before);
    EXPECT_EQ(report.SheetNames().size(), 2u);
    EXPECT_EQ(report.SheetNames()[0], "(1)12-57");
}

}  // namespace
}  // namespace tarvo::reports::record_book
