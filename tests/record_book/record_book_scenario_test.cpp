// The operation sequence of a record-book sheet: the record book's own frame,
// then two third/fourth-order stations inserted above the section summary by
// the record book's own station writer; checked through the dump.
#include <gtest/gtest.h>

#include "sheet_test_support.h"
#include "tarvo/reports/record_book/record_book_writer.h"
#include "tarvo/reports/record_book/station_rows.h"

namespace tarvo::sheet {
namespace {

using testing::Engine;

// A third/fourth-order station as the station walk hands it to the writer;
// `distanceDiffSum` is the run's sum after this station.
struct Station {
    int number;
    const char* backPoint;
    const char* forePoint;
    double distB1, distB2, b1, b2;
    int readingDiffBack;
    double distF1, distF2, f1, f2;
    int readingDiffFore;
    double distanceDiff, distanceDiffSum, heightDiff1, heightDiff2, readingDiffHeight,
        heightDiffMean;
};

// The station's three rows, written by the record book's own station writer
// at the totals' station row.
void WriteStation(Worksheet& sheet, const Station& s,
                  reports::record_book::RecordBookTotals& totals) {
    reports::record_book::RecordBookStation station;
    station.number = s.number;
    station.backPoint = s.backPoint;
    station.forePoint = s.forePoint;
    station.distB1 = s.distB1;
    station.distB2 = s.distB2;
    station.B1 = s.b1;
    station.B2 = s.b2;
    station.readingDiffBack = s.readingDiffBack;
    station.distF1 = s.distF1;
    station.distF2 = s.distF2;
    station.F1 = s.f1;
    station.F2 = s.f2;
    station.readingDiffFore = s.readingDiffFore;
    station.distanceDiff = s.distanceDiff;
    station.heightDiff1 = s.heightDiff1;
    station.heightDiff2 = s.heightDiff2;
    station.readingDiffHeight = s.readingDiffHeight;
    station.heightDiffMean = s.heightDiffMean;
    totals.distanceDiffSum = s.distanceDiffSum;
    reports::record_book::WriteStationRows(sheet, station, totals,
                                           reports::record_book::GradeGroup::ThirdFourthOrder);
}

bool Has(const std::string& dump, const std::string& line) {
    return dump.find("\n" + line + "\n") != std::string::npos;
}

TEST(RecordBookScenario, TwoStationsOnAFramedSheet) {
    Engine e;
    reports::record_book::BuildRecordBookFrame(e.sheet);
    const Station first{1,     "12",  "A1", 30.5, 30.6, 2.054, 2.051, 3, 30.4,  30.5,
                        1.210, 1.210, 0,    0.1,  0.1,  0.844, 0.841, 3, 0.8425};
    const Station second{2,     "A1",  "57", 25.1, 25.0, 1.500, 1.501,  -1, 25.3,   25.2,
                         1.600, 1.600, 0,    -0.2, -0.1, -0.1,  -0.099, -1, -0.0995};
    reports::record_book::RecordBookTotals totals;  // the first station at row 9
    WriteStation(e.sheet, first, totals);
    WriteStation(e.sheet, second, totals);
    EXPECT_EQ(totals.stationRow, 15);
    const std::string dump = e.Dump();
    SCOPED_TRACE(dump);

    // Merges: the frame's, the two station numbers, the summary and signature moved down.
    EXPECT_EQ(e.sheet.Model().merges, (std::vector<CellArea>{{1, 1, 1, 9},
                                                             {5, 1, 8, 1},
                                                             {5, 3, 5, 4},
                                                             {5, 5, 5, 6},
                                                             {5, 7, 8, 7},
                                                             {5, 8, 8, 8},
                                                             {5, 9, 8, 9},
                                                             {9, 1, 11, 1},
                                                             {12, 1, 14, 1},
                                                             {15, 1, 18, 1},
                                                             {20, 1, 20, 2}}));
    const char* expected[] = {
        "A9: n:1 \"1\" {h=centre v=centre size=9 border=L:thin,R:thin,T:thin,B:thin}",
        "B10: t:\"A1\" \"A1\" {h=centre v=centre size=9 border=L:thin,R:thin,T:thin,B:thin}",
        "E9: n:2.054 \"2.054\" {nf=0.000 h=centre v=centre size=9 "
        "border=L:thin,R:thin,T:thin,B:thin}",
        "G9: n:3 \"3.0\" {nf=0.0 h=centre v=centre size=9 border=L:thin,R:thin,T:thin,B:thin}",
        "G10: n:0 \"0\" {nf=0 h=centre v=centre size=9 border=L:thin,R:thin,T:thin,B:thin}",
        "G11: n:3 \"3\" {nf=0 h=centre v=centre size=9 border=L:thin,R:thin,T:thin,B:thin}",
        "I9: n:0 \"0\" {h=centre v=centre size=9 border=L:thin,R:thin,T:thin,B:thin}",
        "I10: f:=SUM(H9:H10) -> n:0.8425 \"0.8425\" {nf=0.0000 h=centre v=centre size=9 "
        "border=L:thin,R:thin,T:thin,B:thin}",
        "I13: f:=SUM(H9:H13) -> n:0.743 \"0.7430\" {nf=0.0000 h=centre v=centre size=9 "
        "border=L:thin,R:thin,T:thin,B:thin}",
        "H13: n:-0.0995 \"-0.0995\" {nf=0.0000 h=centre v=centre size=9 "
        "border=L:thin,R:thin,T:thin,B:thin}",
        "D14: n:-0.1 \"-0.1\" {nf=0.0 h=centre v=centre size=9 border=L:thin,R:thin,T:thin,B:thin}",
        // Cells inside a merged station number keep their borders, and no value.
        "A10: blank {h=centre v=centre size=9 border=L:thin,R:thin,T:thin,B:thin}",
        // The frame below moved down with its formats: the summary block's
        // medium edges and the signature line.
        "A15: t:\"测段计算\" \"测段计算\" {h=centre v=centre size=9 "
        "border=L:medium,R:thin,T:medium,B:thin}",
        "B15: t:\"测段起点\" \"测段起点\" {h=centre v=centre size=9 "
        "border=L:thin,R:thin,T:medium,B:thin}",
        "I18: blank {h=centre v=centre size=9 border=L:thin,R:medium,T:thin,B:medium}",
        "A20: t:\"观测：\" \"观测：\" {h=centre v=centre size=9 "
        "border=L:thin,R:thin,T:thin,B:thin}",
        "A1: t:\"电子水准测量记录手簿\" \"电子水准测量记录手簿\" {h=centre v=centre size=16 bold "
        "border=L:thin,R:thin,T:thin,B:thin}",
    };
    for (const char* line : expected) {
        EXPECT_TRUE(Has(dump, line)) << line;
    }
    // Row 13 was left empty by the frame and holds no label: the summary now starts at 15.
    EXPECT_EQ(e.Text(16, 2), "测段终点");
    EXPECT_EQ(e.Text(10, 9), "0.8425");
}

TEST(RecordBookScenario, SheetWithoutStationsShowsItsLabelsThroughFormulas) {
    Engine e;
    reports::record_book::BuildRecordBookFrame(e.sheet);
    Range sum = e.sheet.GetRange("G11", "G11");
    sum.SetNumberFormat("0.0000");
    sum.SetFormula("=SUM(H9:H7)");
    e.sheet.GetRange("F2", "F2").SetFormula("=B9");
    e.sheet.GetRange("H2", "H2").SetFormula("=B7");
    EXPECT_EQ(e.FormulaAt(11, 7), "=SUM(H7:H9)");
    EXPECT_EQ(e.Text(11, 7), "0.0000");
    EXPECT_EQ(e.Text(2, 6), "测段起点");
    EXPECT_EQ(e.Text(2, 8), "前视");
    e.sheet.SetSheetName("(1)" + e.Text(2, 6) + "-" + e.Text(2, 8));
    EXPECT_EQ(e.sheet.Name(), "(1)测段起点-前视");
}

}  // namespace
}  // namespace tarvo::sheet
