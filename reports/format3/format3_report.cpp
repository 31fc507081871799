#include "tarvo/reports/format3/format3_report.h"

#include <algorithm>
#include <string>

#include "tarvo/platform/utf8_path.h"
#include "tarvo/reports/format3/format3_walk.h"
#include "tarvo/reports/format3/worksheet_row_sink.h"
#include "tarvo/reports/per_run_layout.h"
#include "tarvo/reports/prompts.h"
#include "tarvo/reports/run_report.h"
#include "tarvo/reports/spreadsheet_context.h"
#include "tarvo/reports/xls_name.h"
#include "tarvo/sheet/model.h"
#include "tarvo/sheet/spreadsheet.h"

namespace tarvo::reports::format3 {
namespace {

// The last row the sheet uses once the walk has added its row pairs: every
// pair pushes what stands below the start point's pair down by two rows.
SheetDemand HeightTableDemand(int templateLastRow, long long pairs) {
    return {pairs, "个点", "高程表", std::max(templateLastRow, kStartPointRow + 1) + 2 * pairs};
}

void WriteHeaderRow(RowSink& sink, const ReportHeader& header) {
    sink.PutCell(1, 2, header.date);
    sink.PutCell(1, 5, header.weather);
    sink.PutCell(1, 7, header.observer);
    sink.PutCell(1, 9, header.recorder);
    sink.PutCell(1, 12, header.instrumentModel);
}

}  // namespace

RunEnd WriteFormat3Report(WriterEnvironment& env, const intake::RunLines& runLines, int runNumber) {
    // A run that cannot fit is refused before anyone is asked for a file name.
    const long long pairs = CountFormat3RowPairs(runLines);
    if (!FitsOnASheet(env.prompts, runNumber, HeightTableDemand(0, pairs))) {
        return RunEnd::NotWritten;
    }
    SaveFileRequest request;
    request.runNumber = runNumber;
    request.perRun = true;
    const auto chosen = env.prompts.AskSaveFile(request);
    if (!chosen) {
        // No workbook for this run; the next run goes on.
        return env.prompts.LastSaveRefused() ? RunEnd::NotWritten : RunEnd::Skipped;
    }
    WaitCursorScope waitCursor(env.prompts);
    const std::string outputPath = WithXlsExtension(*chosen);

    OwnedSpreadsheetContext context;
    sheet::SpreadsheetContext& c = context.slots;
    if (!sheet::StartApplication(c.application)) {
        env.prompts.ShowMessage(kSpreadsheetNotStarted, "", MessageIcon::Error);
        return RunEnd::NotWritten;
    }
    c.application.SetVisible(false);
    c.application.SetWindowState(1);
    c.workbooks = c.application.GetWorkbooks();
    const auto templateDir = FindTemplateDir(kFormat3Template, env.templateDir);
    c.workbook = c.workbooks.OpenWorkbook(templateDir / platform::PathFromUtf8(kFormat3Template));
    c.worksheets = c.workbook.GetWorksheets();
    c.worksheet = c.worksheets.GetSheet(std::string("Sheet1"));

    WarnOfPartsNotCarriedOver(env.prompts, kFormat3Template, c.workbook);
    // The template's own rows below the table move down as well.
    if (!FitsOnASheet(env.prompts, runNumber,
                      HeightTableDemand(c.worksheet.Model().LastUsedRow(), pairs))) {
        return RunEnd::NotWritten;
    }

    WorksheetRowSink sink(c.worksheet);
    WalkFormat3Run(runLines, sink);
    WriteHeaderRow(sink, env.header);
    sink.Release();

    SaveReport(c, outputPath, env);
    return RunEnd::Written;
}

std::unique_ptr<LayoutWriter> MakeFormat3Layout(WriterEnvironment env) {
    return std::make_unique<PerRunLayout>(kFormat3Template, WriteFormat3Report, std::move(env));
}

}  // namespace tarvo::reports::format3
