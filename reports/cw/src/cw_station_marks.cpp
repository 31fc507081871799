// Which cell of a CW station block shows which checked value.
#include "tarvo/reports/cw/cw_station_marks.h"

#include "tarvo/reports/limit_mark_cells.h"

namespace tarvo::reports::cw {

namespace {

enum Column : int { B = 2, D = 4, G = 7, H, I };

using Q = checks::Quantity;

// The block shows the mean back and fore distances: a sight over its limit
// marks the mean it enters. The difference of the two height differences is
// the difference of the reading differences in row r+2.
constexpr MarkedCell kCells[] = {
    {Q::B1, 0, G},
    {Q::B2, 0, H},
    {Q::F1, 1, G},
    {Q::F2, 1, H},
    {Q::DistB1, 2, B},
    {Q::DistB2, 2, B},
    {Q::DistF1, 2, D},
    {Q::DistF2, 2, D},
    {Q::HeightDiffDiff, 2, I},
    {Q::DistanceDiff, 3, B},
    {Q::DistanceDiffSum, 3, D},
};

}  // namespace

void MarkCwStationCells(sheet::Worksheet& recordSheet, int row, const checks::LimitMarks& marks,
                        int runNumber, int stationNumber) {
    if (!marks.AnyOver(runNumber, stationNumber)) {
        return;
    }
    sheet::Range cells = recordSheet.GetCells();
    MarkOverLimitCells(cells, row, kCells, marks, runNumber, stationNumber);
}

}  // namespace tarvo::reports::cw
