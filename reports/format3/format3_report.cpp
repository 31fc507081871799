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
#include "tarvo/sheet/model.h"
#include "tarvo/sheet/spreadsheet.h"
#include "tarvo/sheet/xls_file.h"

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

// Everything of a run that asks no one: the template found, opened and
// checked, the walk written into it, the workbook encoded.
void BuildFormat3Run(const RunBuildInputs& in, const intake::PackedLines& runLines,
                     int /*runNumber*/, BuiltRun& built) {
    const long long pairs = CountFormat3RowPairs(runLines);
    built.demand = HeightTableDemand(0, pairs);
    if (!Fits(built.demand)) {
        return;
    }
    built.reached = BuildStage::Opening;
    OwnedSpreadsheetContext context;
    sheet::SpreadsheetContext& c = context.slots;
    if (!sheet::StartApplication(c.application)) {
        built.started = false;
        return;
    }
    c.application.SetVisible(false);
    c.application.SetWindowState(1);
    c.workbooks = c.application.GetWorkbooks();
    const auto templateDir = FindTemplateDir(kFormat3Template, in.templateDir);
    c.workbook = c.workbooks.OpenWorkbook(templateDir / platform::PathFromUtf8(kFormat3Template));
    c.worksheets = c.workbook.GetWorksheets();
    c.worksheet = c.worksheets.GetSheet(std::string("Sheet1"));
    built.notCarriedOver = c.workbook.Model().notCarriedOver;
    built.reached = BuildStage::Checking;

    // The template's own rows below the table move down as well.
    built.demandWithTemplate = HeightTableDemand(c.worksheet.Model().LastUsedRow(), pairs);
    if (!Fits(built.demandWithTemplate)) {
        return;
    }
    built.reached = BuildStage::Filling;

    WorksheetRowSink sink(c.worksheet);
    WalkFormat3Run(runLines, sink);
    WriteHeaderRow(sink, in.header);
    sink.Release();

    built.workbook = sheet::xls::EncodeWorkbookForSave(c.workbook.Model());
    CloseContext(c);
    built.reached = BuildStage::Done;
}

// No message between runs, none for a dialog without a file.
constexpr PerRunSteps kFormat3Steps{kFormat3Template,  BuildFormat3Run, nullptr, nullptr, "",
                                    MessageIcon::Error};

}  // namespace

RunEnd WriteFormat3Report(WriterEnvironment& env, const intake::RunLines& runLines, int runNumber) {
    return WritePerRun(env, kFormat3Steps, runLines, runNumber);
}

std::unique_ptr<LayoutWriter> MakeFormat3Layout(WriterEnvironment env) {
    return std::make_unique<PerRunLayout>(kFormat3Steps, std::move(env));
}

}  // namespace tarvo::reports::format3
