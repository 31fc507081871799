#include "tarvo/reports/run_report.h"

#include "tarvo/platform/utf8_path.h"
#include "tarvo/reports/spreadsheet_context.h"
#include "tarvo/sheet/model.h"

namespace tarvo::reports {

std::string RunName(int runNumber) {
    return runNumber > 0 ? "第[ " + std::to_string(runNumber) + " ]条线路" : "此线路";
}

bool Fits(const SheetDemand& demand) {
    return demand.lastRow <= sheet::kMaxRows;
}

bool FitsOnASheet(Prompts& prompts, int runNumber, const SheetDemand& demand) {
    if (Fits(demand)) {
        return true;
    }
    prompts.ShowMessage(RunName(runNumber) + "有 " + std::to_string(demand.items) + " " +
                            demand.itemWord + "，" + demand.sheetName + "需要 " +
                            std::to_string(demand.lastRow) + " 行，超出工作表最多 " +
                            std::to_string(sheet::kMaxRows) + " 行的限制，此线路的报表未生成。",
                        "", MessageIcon::Error);
    return false;
}

void WarnOfPartsNotCarriedOver(Prompts& prompts, const std::string& templateName,
                               sheet::Workbook& workbook) {
    WarnOfPartsNotCarriedOver(prompts, templateName, workbook.Model().notCarriedOver);
}

void WarnOfPartsNotCarriedOver(Prompts& prompts, const std::string& templateName,
                               const std::vector<std::string>& parts) {
    if (parts.empty()) {
        return;
    }
    // A part's own description may list items with "、"; parts are set apart with "；".
    std::string text = "模板“" + templateName + "”中有以下内容未能带入报表：";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        text += (i == 0 ? "" : "；") + parts[i];
    }
    prompts.ShowMessage(text, "", MessageIcon::Warning);
}

void SaveReport(sheet::SpreadsheetContext& context, const std::string& path,
                const WriterEnvironment& env, platform::JobPool* pool) {
    context.worksheet.SaveSheetAs(platform::PathFromUtf8(path), pool);
    CloseContext(context);
    if (env.reportSaved) {
        env.reportSaved(path);
    }
}

}  // namespace tarvo::reports
