#pragma once
// Where the CW record book puts its numbers: four rows per station on the
// record sheet "line_go", a heading repeated after every tenth station, the
// run totals on the third worksheet and the instrument and people on the first.
#include "tarvo/reports/cw/cw_station.h"
#include "tarvo/reports/report_header.h"
#include "tarvo/sheet/spreadsheet.h"

namespace tarvo::reports::cw {

inline constexpr const char* kCwRecordSheetName = "line_go";
inline constexpr int kCwFirstBlockRow = 12;
inline constexpr int kCwBlockRows = 4;

// First row of the block of station `number` (1, 2, ...): a heading of four
// rows follows stations 9, 19, 29, ...
int CwStationRow(int number);

// Rows that a run of `stationCount` stations inserts into the record sheet.
int CwRowsInserted(int stationCount);

// Writes an evaluated station into a block of four new rows at `blockRow`
// (running sums from `totals`), adds the repeated heading after stations 9,
// 19, 29, ..., and returns the first row of the next block.
int WriteCwStation(sheet::Worksheet& recordSheet, const CwStation& station,
                   const CwRunTotals& totals, const ReportHeader& header, int blockRow);

// Writes the run totals and header texts on the third worksheet and the cover
// fields on the first, after the last station. Returns the first worksheet,
// through which the workbook is saved.
sheet::Worksheet WriteCwSummary(sheet::Worksheets& worksheets, const CwRunTotals& totals,
                                const ReportHeader& header);

}  // namespace tarvo::reports::cw
