#pragma once
// The Format 3 template workbook "报表格式3(XA).xls", built through the engine
// by the template generator.
#include "tarvo/sheet/spreadsheet.h"

namespace tarvo::reports::format3 {

// A new workbook in `books` holding the worksheet "Sheet1": the header labels
// of row 1, the title and column headings, the start point's row pair at
// rows 7-8 (merged as the writer merges every pair), a closing row below it
// and the print settings.
sheet::Workbook BuildTemplate(sheet::Workbooks& books);

}  // namespace tarvo::reports::format3
