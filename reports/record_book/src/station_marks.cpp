// Which cell of a station block shows which checked value.
#include "tarvo/reports/record_book/station_marks.h"

#include "tarvo/reports/limit_mark_cells.h"

namespace tarvo::reports::record_book {

namespace {

enum Column : int { C = 3, D, E, F, G };

using Q = checks::Quantity;

// Both grade groups that show values put readings and distances in the same
// cells.
constexpr MarkedCell kValueCells[] = {
    {Q::DistB1, 0, C},       {Q::DistB2, 0, D},
    {Q::DistF1, 1, C},       {Q::DistF2, 1, D},
    {Q::B1, 0, E},           {Q::B2, 0, F},
    {Q::F1, 1, E},           {Q::F2, 1, F},
    {Q::DistanceDiff, 2, C}, {Q::DistanceDiffSum, 2, D},
};

// The difference of the two height differences: first/second order shows the
// two height differences themselves, third/fourth order their difference.
constexpr MarkedCell kFirstSecondHeightDiffs[] = {{Q::HeightDiffDiff, 2, E},
                                                  {Q::HeightDiffDiff, 2, F}};
constexpr MarkedCell kThirdFourthHeightDiffs[] = {{Q::HeightDiffDiff, 2, G}};

}  // namespace

void MarkStationCells(sheet::Worksheet& sheet, int row, GradeGroup grade,
                      const checks::LimitMarks& marks, int runNumber, int stationNumber) {
    if (grade == GradeGroup::OtherGrade || !marks.AnyOver(runNumber, stationNumber)) {
        return;
    }
    sheet::Range cells = sheet.GetCells();
    MarkOverLimitCells(cells, row, kValueCells, marks, runNumber, stationNumber);
    if (grade == GradeGroup::FirstSecondOrder) {
        MarkOverLimitCells(cells, row, kFirstSecondHeightDiffs, marks, runNumber, stationNumber);
    } else {
        MarkOverLimitCells(cells, row, kThirdFourthHeightDiffs, marks, runNumber, stationNumber);
    }
}

}  // namespace tarvo::reports::record_book
