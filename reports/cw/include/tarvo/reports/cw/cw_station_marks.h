#pragma once
// Red font on the cells of a written CW station whose values are over their
// limits.
#include "tarvo/checks/limit_marks.h"
#include "tarvo/sheet/spreadsheet.h"

namespace tarvo::reports::cw {

// The block of station `stationNumber` of run `runNumber` starts at `row` of
// the record sheet.
void MarkCwStationCells(sheet::Worksheet& recordSheet, int row, const checks::LimitMarks& marks,
                        int runNumber, int stationNumber);

}  // namespace tarvo::reports::cw
