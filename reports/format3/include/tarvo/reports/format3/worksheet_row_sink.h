#pragma once
// The walk's output actions on a worksheet: a row pair is two inserted rows
// with the single-value columns merged over them.
#include <string>

#include "tarvo/reports/format3/row_sink.h"
#include "tarvo/sheet/spreadsheet.h"

namespace tarvo::reports::format3 {

class WorksheetRowSink : public RowSink {
  public:
    explicit WorksheetRowSink(sheet::Worksheet sheet);
    void PrepareRowPair(int row) override;
    void PutCell(int row, int column, const std::string& text) override;
    // Drops the cell range and the sheet (before the workbook is closed).
    void Release();

  private:
    sheet::Worksheet sheet_;
    sheet::Range cells_;
};

// Merges the columns of one point over rows `row` and `row + 1` (also used by
// the template for the start point's pair).
void MergeRowPair(sheet::Worksheet& sheet, int row);

}  // namespace tarvo::reports::format3
