// One run from its file dialog to its saved workbook.
#include "tarvo/reports/cw/cw_writer.h"

#include <algorithm>
#include <string>
#include <vector>

#include "tarvo/platform/utf8_path.h"
#include "tarvo/reports/cw/cw_sheet_layout.h"
#include "tarvo/reports/cw/cw_station_walk.h"
#include "tarvo/reports/spreadsheet_context.h"
#include "tarvo/reports/xls_name.h"

namespace tarvo::reports::cw {

namespace {

constexpr int kWindowStateOfAReport = 1;  // the window state a report run asks for

std::string NextRunMessage(int runNumber) {
    return "此数据有多条线路，接下来生成第[ " + std::to_string(runNumber) + " ]条线路报表数据！";
}

std::string RunName(int runNumber) {
    return runNumber > 0 ? "第[ " + std::to_string(runNumber) + " ]条线路" : "此线路";
}

// Every station block pushes the template's rows from row 12 down. The last
// row the record sheet uses once all blocks are in; before the template is
// open, only the blocks themselves are counted.
long long LastRowNeeded(int templateLastRow, int stations) {
    return std::max(templateLastRow, kCwFirstBlockRow - 1) +
           static_cast<long long>(CwRowsInserted(stations));
}

// Refuses a run too long for one sheet, with a message naming it.
bool FitsOnASheet(Prompts& prompts, int runNumber, int templateLastRow, int stations) {
    const long long lastRow = LastRowNeeded(templateLastRow, stations);
    if (lastRow <= sheet::kMaxRows) {
        return true;
    }
    prompts.ShowMessage(RunName(runNumber) + "有 " + std::to_string(stations) +
                            " 个测站，记录表需要 " + std::to_string(lastRow) +
                            " 行，超出工作表最多 " + std::to_string(sheet::kMaxRows) +
                            " 行的限制，此线路的报表未生成。",
                        "", MessageIcon::Error);
    return false;
}

std::string NotCarriedOverMessage(const std::vector<std::string>& parts) {
    std::string text = std::string("模板“") + kCwTemplate + "”中有以下内容未能带入报表：";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        text += (i == 0 ? "" : "、") + parts[i];
    }
    return text;
}

// `outputPath` names the last report file written: a run that ends without
// its file puts the previous value back.
class OutputPathUpdate {
  public:
    OutputPathUpdate(std::string& outputPath, std::string newPath)
        : outputPath_(outputPath), previous_(outputPath) {
        outputPath_ = std::move(newPath);
    }
    OutputPathUpdate(const OutputPathUpdate&) = delete;
    OutputPathUpdate& operator=(const OutputPathUpdate&) = delete;
    ~OutputPathUpdate() {
        if (!kept_) {
            outputPath_ = previous_;
        }
    }
    void Keep() { kept_ = true; }

  private:
    std::string& outputPath_;
    std::string previous_;
    bool kept_ = false;
};

}  // namespace

void WriteCwReport(WriterEnvironment& env, const intake::RunLines& runLines, int runNumber) {
    Prompts& prompts = env.prompts;
    if (runNumber > 1) {
        prompts.ShowMessage(NextRunMessage(runNumber), "", MessageIcon::None);
    }
    // A run that cannot fit is refused before anyone is asked for a file name.
    const int stations = CwStationCount(runLines);
    if (!FitsOnASheet(prompts, runNumber, 0, stations)) {
        return;
    }

    SaveFileRequest request;
    request.runNumber = runNumber;
    request.perRun = true;
    const std::optional<std::string> chosen = prompts.AskSaveFile(request);
    if (!chosen) {
        prompts.ShowMessage("不能打开此文件", "", MessageIcon::None);
        return;
    }
    OutputPathUpdate output(env.outputPath, WithXlsExtension(*chosen));

    WaitCursorScope waitCursor(prompts);
    OwnedSpreadsheetContext context;
    sheet::SpreadsheetContext& s = context.slots;
    if (!sheet::StartApplication(s.application)) {
        prompts.ShowMessage("创建Excel服务失败!", "提示", MessageIcon::Information);
        return;
    }
    s.application.SetVisible(false);
    s.application.SetWindowState(kWindowStateOfAReport);
    s.workbooks = s.application.GetWorkbooks();

    // The template is opened before the walk (rather than on reaching the
    // run's first line) so that a run without lines still gets its workbook.
    s.workbook = s.workbooks.OpenWorkbook(env.templateDir / platform::PathFromUtf8(kCwTemplate));
    if (const auto& missing = s.workbook.Model().notCarriedOver; !missing.empty()) {
        prompts.ShowMessage(NotCarriedOverMessage(missing), "", MessageIcon::Warning);
    }
    s.worksheets = s.workbook.GetWorksheets();
    s.worksheet = s.worksheets.GetSheet(std::string(kCwRecordSheetName));
    sheet::Worksheet recordSheet = s.worksheet;

    // The template's own rows below row 12 move down too.
    if (!FitsOnASheet(prompts, runNumber, recordSheet.Model().LastUsedRow(), stations)) {
        return;
    }

    CwRunTotals totals;
    CwStationWalk walk;
    int blockRow = kCwFirstBlockRow;
    for (std::size_t i = 0; i < runLines.size() && !walk.Stopped(); ++i) {
        if (std::optional<CwStation> station = walk.Feed(i, runLines[i])) {
            EvaluateCwStation(*station, totals);
            blockRow = WriteCwStation(recordSheet, *station, totals, env.header, blockRow);
            ++totals.nextNumber;
        }
    }

    sheet::ReleaseObject(recordSheet);
    s.worksheet = WriteCwSummary(s.worksheets, totals, env.header);
    s.worksheet.SaveSheetAs(platform::PathFromUtf8(env.outputPath));
    output.Keep();
    context.Finish();
}

}  // namespace tarvo::reports::cw
