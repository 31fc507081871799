#pragma once
// The Format 3 (XA) writer: one workbook per run, from the template
// "报表格式3(XA).xls", filled by the line walk.
#include <memory>

#include "tarvo/intake/run_cutting.h"
#include "tarvo/reports/layout_writer.h"
#include "tarvo/reports/writer_environment.h"

namespace tarvo::reports::format3 {

// Asks where to save the run's workbook (cancel: nothing happens, silently),
// fills a fresh copy of the template found in `env.templateDir` and saves
// it, telling `env.reportSaved`. A run too long for the sheet is refused with
// a message. Spreadsheet failures propagate as sheet::SheetError with nothing
// saved.
RunEnd WriteFormat3Report(WriterEnvironment& env, const intake::RunLines& runLines, int runNumber);

// The layout as the report command drives it: one workbook per run.
std::unique_ptr<LayoutWriter> MakeFormat3Layout(WriterEnvironment env);

}  // namespace tarvo::reports::format3
