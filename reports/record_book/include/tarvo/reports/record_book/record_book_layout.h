#pragma once
// Format 1 as the report command drives it: one workbook for all runs, asked
// for and opened from "报表格式1(WK).xls" before the measurement file is read,
// one worksheet per run, saved once the file has been read to its end.
#include <memory>

#include "tarvo/reports/layout_writer.h"
#include "tarvo/reports/writer_environment.h"
#include "tarvo/sheet/spreadsheet.h"

namespace tarvo::reports::record_book {

// The workbook lives in `context` (the main dialog's) for the length of one
// command; however the command ends, the context is closed and every slot
// released, and only Finish saves. `sheetNumber` is the worksheet being
// filled, advanced by every run.
std::unique_ptr<LayoutWriter> MakeRecordBookLayout(sheet::SpreadsheetContext& context,
                                                   int& sheetNumber, WriterEnvironment env);

}  // namespace tarvo::reports::record_book
