#pragma once
// The CW report ("报表格式2(CW)"): one workbook per run, made from a fresh
// copy of the template "报表格式2(CW).xls".
#include "tarvo/intake/run_cutting.h"
#include "tarvo/reports/cw/cw_template.h"
#include "tarvo/reports/writer_environment.h"
#include "tarvo/sheet/spreadsheet.h"

namespace tarvo::reports::cw {

// Writes one run into a workbook of its own: asks for the file (its own save
// dialog; a cancelled one ends only this run), fills the record sheet, the
// summary and the cover, saves, and sets `env.outputPath` to the file saved.
// Every spreadsheet object it opens is closed and released on every path; a
// failing spreadsheet operation ends the run with a SheetError and no file.
void WriteCwReport(WriterEnvironment& env, const intake::RunLines& runLines, int runNumber);

}  // namespace tarvo::reports::cw
