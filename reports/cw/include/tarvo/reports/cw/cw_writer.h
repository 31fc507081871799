#pragma once
// The CW report ("报表格式2(CW)"): one workbook per run, made from a fresh
// copy of the template "报表格式2(CW).xls".
#include <memory>

#include "tarvo/intake/run_cutting.h"
#include "tarvo/reports/cw/cw_template.h"
#include "tarvo/reports/layout_writer.h"
#include "tarvo/reports/writer_environment.h"
#include "tarvo/sheet/spreadsheet.h"

namespace tarvo::reports::cw {

// Writes one run into a workbook of its own from the template in
// `env.templateDir`: asks for the file (its own save dialog; a cancelled one
// ends only this run), fills the record sheet, the summary and the cover,
// saves and tells `env.reportSaved`. A run too long for the record sheet is
// refused with a message. Every spreadsheet object it opens is closed and
// released on every path; a failing spreadsheet operation throws SheetError
// and leaves no file.
RunEnd WriteCwReport(WriterEnvironment& env, const intake::RunLines& runLines, int runNumber);

// The layout as the report command drives it: one workbook per run.
std::unique_ptr<LayoutWriter> MakeCwLayout(WriterEnvironment env);

}  // namespace tarvo::reports::cw
