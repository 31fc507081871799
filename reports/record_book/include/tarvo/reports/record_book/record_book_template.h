#pragma once
// The template workbook "报表格式1(WK).xls", built through the engine so it
// always matches the writer.
#include "tarvo/sheet/spreadsheet.h"

namespace tarvo::reports::record_book {

// A new workbook whose one worksheet "sheet1" carries the record-book frame,
// with the column widths, page setup, print titles and default font of a
// printed record book. The caller saves it.
sheet::Workbook BuildTemplate(sheet::Workbooks& workbooks);

}  // namespace tarvo::reports::record_book
