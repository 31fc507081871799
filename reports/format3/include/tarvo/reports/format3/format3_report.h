#pragma once
// The Format 3 (XA) writer: one workbook per run, from the template
// "报表格式3(XA).xls", filled by the line walk.
#include "tarvo/intake/run_cutting.h"
#include "tarvo/reports/writer_environment.h"

namespace tarvo::reports::format3 {

// Asks where to save the run's workbook (cancel: nothing happens, silently),
// fills a fresh copy of the template and saves it; on success env.outputPath
// names the file. Spreadsheet failures propagate as sheet::SheetError with
// nothing saved.
void WriteFormat3Report(WriterEnvironment& env, const intake::RunLines& runLines, int runNumber);

}  // namespace tarvo::reports::format3
