// One run: built ahead of its prompts, then from its file dialog to its saved
// workbook.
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
#include "tarvo/sheet/xls_file.h"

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

// Everything of a run that asks no one: the template opened and checked, the
// record sheet and the summary filled, the workbook encoded.
void BuildCwRun(const RunBuildInputs& in, const intake::PackedLines& runLines, int runNumber,
                BuiltRun& built) {
    const int stations = CwStationCount(runLines);
    built.demand = RecordSheetDemand(0, stations);
    if (!Fits(built.demand)) {
        return;
    }
    built.reached = BuildStage::Opening;
    OwnedSpreadsheetContext context;
    sheet::SpreadsheetContext& s = context.slots;
    if (!sheet::StartApplication(s.application)) {
        built.started = false;
        return;
    }
    s.application.SetVisible(false);
    s.application.SetWindowState(kWindowStateOfAReport);
    s.workbooks = s.application.GetWorkbooks();

    // The template is opened before the walk (rather than on reaching the
    // run's first line) so that a run without lines still gets its workbook.
    s.workbook = s.workbooks.OpenWorkbook(in.templateDir / platform::PathFromUtf8(kCwTemplate));
    built.notCarriedOver = s.workbook.Model().notCarriedOver;
    built.reached = BuildStage::Checking;
    s.worksheets = s.workbook.GetWorksheets();
    s.worksheet = s.worksheets.GetSheet(std::string(kCwRecordSheetName));
    sheet::Worksheet recordSheet = s.worksheet;

    // The template's own rows below row 12 move down too.
    built.demandWithTemplate = RecordSheetDemand(recordSheet.Model().LastUsedRow(), stations);
    if (!Fits(built.demandWithTemplate)) {
        return;
    }
    built.reached = BuildStage::Filling;

    CwRunTotals totals;
    CwStationWalk walk;
    int blockRow = kCwFirstBlockRow;
    // Marks go on once every station is in: new rows take the look of the row
    // above them, which would carry a mark down.
    std::vector<std::pair<int, int>> marked;  // (first row, station number)
    for (std::size_t i = 0; i < runLines.size() && !walk.Stopped(); ++i) {
        if (std::optional<CwStation> station = walk.Feed(i, runLines[i])) {
            EvaluateCwStation(*station, totals);
            if (in.limitMarks != nullptr && in.limitMarks->AnyOver(runNumber, station->number)) {
                marked.emplace_back(blockRow, station->number);
            }
            blockRow = WriteCwStation(recordSheet, *station, totals, in.header, blockRow);
            ++totals.nextNumber;
        }
    }

    for (const auto& [row, number] : marked) {
        MarkCwStationCells(recordSheet, row, *in.limitMarks, runNumber, number);
    }
    sheet::ReleaseObject(recordSheet);
    s.worksheet = WriteCwSummary(s.worksheets, totals, in.header);
    built.workbook = sheet::xls::EncodeWorkbookForSave(s.workbook.Model());
    CloseContext(s);
    built.reached = BuildStage::Done;
}

constexpr PerRunSteps kCwSteps{kCwTemplate,     BuildCwRun,          NextRunMessage,
                               kCannotOpenFile, kSpreadsheetCaption, MessageIcon::Information};

}  // namespace

RunEnd WriteCwReport(WriterEnvironment& env, const intake::RunLines& runLines, int runNumber) {
    return WritePerRun(env, kCwSteps, runLines, runNumber);
}

std::unique_ptr<LayoutWriter> MakeCwLayout(WriterEnvironment env) {
    return std::make_unique<PerRunLayout>(kCwSteps, std::move(env));
}

}  // namespace tarvo::reports::cw
