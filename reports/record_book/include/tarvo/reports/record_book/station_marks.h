#pragma once
// Red font on the cells of a written Format 1 station whose values are over
// their limits.
#include "tarvo/checks/limit_marks.h"
#include "tarvo/reports/record_book/record_book_station.h"
#include "tarvo/sheet/spreadsheet.h"

namespace tarvo::reports::record_book {

// The block of station `stationNumber` of run `runNumber` starts at `row`.
// Cells the grade group does not write are never marked (the other-grade
// layout shows no values).
void MarkStationCells(sheet::Worksheet& sheet, int row, GradeGroup grade,
                      const checks::LimitMarks& marks, int runNumber, int stationNumber);

}  // namespace tarvo::reports::record_book
