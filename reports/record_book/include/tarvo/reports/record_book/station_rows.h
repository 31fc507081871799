#pragma once
// The three rows of one Format 1 station, inserted at the totals' station row.
#include "tarvo/reports/record_book/record_book_station.h"
#include "tarvo/sheet/spreadsheet.h"

namespace tarvo::reports::record_book {

// Inserts three rows at totals.stationRow (everything from there down moves
// three rows), merges the station number cell, writes the station's cells in
// the layout of its grade group, borders the 27 cells, then advances the
// totals (AdvanceTotals).
void WriteStationRows(sheet::Worksheet& sheet, const RecordBookStation& station,
                      RecordBookTotals& totals, GradeGroup grade);

}  // namespace tarvo::reports::record_book
