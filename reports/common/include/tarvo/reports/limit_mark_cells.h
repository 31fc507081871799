#pragma once
// Red font on the cells that show over-limit values: each layout keeps a
// table of which cell of a station's rows shows which checked quantity.
#include <span>

#include "tarvo/checks/limit_marks.h"
#include "tarvo/sheet/spreadsheet.h"

namespace tarvo::reports {

struct MarkedCell {
    checks::Quantity quantity;
    int rowOffset;  // from the station's first row
    int column;
};

// Marks the cells of `table` whose quantity is over its limit for station
// `stationNumber` of run `runNumber`, whose rows start at `row`.
void MarkOverLimitCells(sheet::Range& cells, int row, std::span<const MarkedCell> table,
                        const checks::LimitMarks& marks, int runNumber, int stationNumber);

}  // namespace tarvo::reports
