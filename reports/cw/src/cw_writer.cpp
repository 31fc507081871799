// One run from its file dialog to its saved workbook.
#include "tarvo/reports/cw/cw_writer.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "tarvo/platform/utf8_path.h"
#include "tarvo/reports/cw/cw_sheet_layout.h"
#include "tarvo/reports/cw/cw_station_marks.h"
#include "tarvo/reports/cw/cw_station_walk.h"
#include "tarvo/reports/per_run_layout.h"
#include "tarvo/reports/run_report.h"
#include "tarvo/reports/spreadsheet_context.h"
#include "tarvo/reports/xls_name.h"

namespace tarvo::reports::cw {

namespace {

constexpr int kWindowStateOfAReport = 1;  // the window state a report run asks for

std::string NextRunMessage(int runNumber) {
    return "此数据有多条线路，接下来生成第[ " + std::to_string(runNumber) + " ]条线路报表数据！";
}

// Every station block pushes the template's rows from row 12 down. The last
// row the record sheet uses once all blocks are in; before the template is
// open, only the blocks themselves are counted.
SheetDemand RecordSheetDemand(int templateLastRow, int stations) {
    return {stations, "个测站", "记录表",
            std::max(templateLastRow, kCwFirstBlockRow - 1) +
                static_cast<long long>(CwRowsInserted(stations))};
}

}  // namespace

RunEnd WriteCwReport(WriterEnvironment& env, const intake::RunLines& runLines, int runNumber) {
    Prompts& prompts = env.prompts;
    if (runNumber > 1) {
        prompts.ShowMessage(NextRunMessage(runNumber), "", MessageIcon::None);
    }
    // A run that cannot fit is refused before anyone is asked for a file name.
    const int stations = CwStationCount(runLines);
    if (!FitsOnASheet(prompts, runNumber, RecordSheetDemand(0, stations))) {
        return RunEnd::NotWritten;
    }

    SaveFileRequest request;
    request.runNumber = runNumber;
    request.perRun = true;
    const std::optional<std::string> chosen = prompts.AskSaveFile(request);
    if (!chosen) {
        prompts.ShowMessage(kCannotOpenFile, "", MessageIcon::None);
        return prompts.LastSaveRefused() ? RunEnd::NotWritten : RunEnd::Skipped;
    }
    const std::string outputPath = WithXlsExtension(*chosen);

    WaitCursorScope waitCursor(prompts);
    OwnedSpreadsheetContext context;
    sheet::SpreadsheetContext& s = context.slots;
    if (!sheet::StartApplication(s.application)) {
        prompts.ShowMessage(kSpreadsheetNotStarted, kSpreadsheetCaption, MessageIcon::Information);
        return RunEnd::NotWritten;
    }
    s.application.SetVisible(false);
    s.application.SetWindowState(kWindowStateOfAReport);
    s.workbooks = s.application.GetWorkbooks();

    // The template is opened before the walk (rather than on reaching the
    // run's first line) so that a run without lines still gets its workbook.
    s.workbook = s.workbooks.OpenWorkbook(env.templateDir / platform::PathFromUtf8(kCwTemplate));
    WarnOfPartsNotCarriedOver(prompts, kCwTemplate, s.workbook);
    s.worksheets = s.workbook.GetWorksheets();
    s.worksheet = s.worksheets.GetSheet(std::string(kCwRecordSheetName));
    sheet::Worksheet recordSheet = s.worksheet;

    // The template's own rows below row 12 move down too.
    if (!FitsOnASheet(prompts, runNumber,
                      RecordSheetDemand(recordSheet.Model().LastUsedRow(), stations))) {
        return RunEnd::NotWritten;
    }

    CwRunTotals totals;
    CwStationWalk walk;
    int blockRow = kCwFirstBlockRow;
    // Marks go on once every station is in: new rows take the look of the row
    // above them, which would carry a mark down.
    std::vector<std::pair<int, int>> marked;  // (first row, station number)
    for (std::size_t i = 0; i < runLines.size() && !walk.Stopped(); ++i) {
        if (std::optional<CwStation> station = walk.Feed(i, runLines[i])) {
            EvaluateCwStation(*station, totals);
            if (env.limitMarks != nullptr && env.limitMarks->AnyOver(runNumber, station->number)) {
                marked.emplace_back(blockRow, station->number);
            }
            blockRow = WriteCwStation(recordSheet, *station, totals, env.header, blockRow);
            ++totals.nextNumber;
        }
    }

    for (const auto& [row, number] : marked) {
        MarkCwStationCells(recordSheet, row, *env.limitMarks, runNumber, number);
    }
    sheet::ReleaseObject(recordSheet);
    s.worksheet = WriteCwSummary(s.worksheets, totals, env.header);
    SaveReport(s, outputPath, env);
    return RunEnd::Written;
}

std::unique_ptr<LayoutWriter> MakeCwLayout(WriterEnvironment env) {
    return std::make_unique<PerRunLayout>(kCwTemplate, WriteCwReport, std::move(env));
}

}  // namespace tarvo::reports::cw
