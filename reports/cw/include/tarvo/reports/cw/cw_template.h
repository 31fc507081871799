#pragma once
// The template workbook of the CW report.
#include "tarvo/sheet/spreadsheet.h"

namespace tarvo::reports::cw {

// The template "报表格式2(CW).xls": first the cover, second the record sheet
// "line_go", third the summary.
sheet::Workbook BuildTemplate(sheet::Workbooks& books);

}  // namespace tarvo::reports::cw
