#include "tarvo/reports/format3/format3_report.h"

#include <algorithm>
#include <string>

#include "tarvo/platform/utf8_path.h"
#include "tarvo/reports/format3/format3_walk.h"
#include "tarvo/reports/format3/worksheet_row_sink.h"
#include "tarvo/reports/prompts.h"
#include "tarvo/reports/spreadsheet_context.h"
#include "tarvo/reports/xls_name.h"
#include "tarvo/sheet/model.h"
#include "tarvo/sheet/spreadsheet.h"

namespace tarvo::reports::format3 {
namespace {

std::string RunName(int runNumber) {
    return runNumber > 0 ? "第[ " + std::to_string(runNumber) + " ]条线路" : "此线路";
}

std::string Joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const auto& part : parts) {
        text += (text.empty() ? "" : "、") + part;
    }
    return text;
}

// The last row the sheet uses once the walk has added its row pairs: every
// pair pushes what stands below the start point's pair down by two rows.
long long LastRowNeeded(int templateLastRow, long long pairs) {
    return std::max(templateLastRow, kStartPointRow + 1) + 2 * pairs;
}

// Refuses a run too long for one sheet, with a message naming it.
bool FitsOnASheet(Prompts& prompts, int runNumber, int templateLastRow, long long pairs) {
    const long long lastRow = LastRowNeeded(templateLastRow, pairs);
    if (lastRow <= sheet::kMaxRows) {
        return true;
    }
    prompts.ShowMessage(RunName(runNumber) + "有 " + std::to_string(pairs) + " 个点，高程表需要 " +
                            std::to_string(lastRow) + " 行，超出工作表最多 " +
                            std::to_string(sheet::kMaxRows) + " 行的限制，此线路的报表未生成。",
                        "", MessageIcon::Error);
    return false;
}

void WriteHeaderRow(RowSink& sink, const ReportHeader& header) {
    sink.PutCell(1, 2, header.date);
    sink.PutCell(1, 5, header.weather);
    sink.PutCell(1, 7, header.observer);
    sink.PutCell(1, 9, header.recorder);
    sink.PutCell(1, 12, header.instrumentModel);
}

}  // namespace

void WriteFormat3Report(WriterEnvironment& env, const intake::RunLines& runLines, int runNumber) {
    // A run that cannot fit is refused before anyone is asked for a file name.
    const long long pairs = CountFormat3RowPairs(runLines);
    if (!FitsOnASheet(env.prompts, runNumber, 0, pairs)) {
        return;
    }
    SaveFileRequest request;
    request.runNumber = runNumber;
    request.perRun = true;
    const auto chosen = env.prompts.AskSaveFile(request);
    if (!chosen) {
        return;  // no workbook for this run; the next run goes on
    }
    WaitCursorScope waitCursor(env.prompts);
    const std::string outputPath = WithXlsExtension(*chosen);

    OwnedSpreadsheetContext context;
    sheet::SpreadsheetContext& c = context.slots;
    if (!sheet::StartApplication(c.application)) {
        env.prompts.ShowMessage("创建Excel服务失败!", "", MessageIcon::Error);
        return;
    }
    c.application.SetVisible(false);
    c.application.SetWindowState(1);
    c.workbooks = c.application.GetWorkbooks();
    const auto templateDir = FindTemplateDir(kFormat3Template, env.templateDir);
    c.workbook = c.workbooks.OpenWorkbook(templateDir / platform::PathFromUtf8(kFormat3Template));
    c.worksheets = c.workbook.GetWorksheets();
    c.worksheet = c.worksheets.GetSheet(std::string("Sheet1"));

    if (const auto& lost = c.workbook.Model().notCarriedOver; !lost.empty()) {
        env.prompts.ShowMessage(
            std::string("模板“") + kFormat3Template + "”中有以下内容未能带入报表：" + Joined(lost),
            "", MessageIcon::Warning);
    }
    // The template's own rows below the table move down as well.
    if (!FitsOnASheet(env.prompts, runNumber, c.worksheet.Model().LastUsedRow(), pairs)) {
        return;
    }

    WorksheetRowSink sink(c.worksheet);
    WalkFormat3Run(runLines, sink);
    WriteHeaderRow(sink, env.header);
    sink.Release();

    c.worksheet.SaveSheetAs(platform::PathFromUtf8(outputPath));
    context.Finish();
    env.outputPath = outputPath;
}

}  // namespace tarvo::reports::format3
