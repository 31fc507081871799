#pragma once
// The pieces every layout's run goes through: its name in messages, the
// check that it fits on a sheet, the warning about template parts the reader
// could not carry over, and the save that makes it the last report written.
#include <string>
#include <vector>

#include "tarvo/reports/prompts.h"
#include "tarvo/reports/writer_environment.h"
#include "tarvo/sheet/spreadsheet.h"

namespace tarvo::reports {

inline constexpr const char* kCannotOpenFile = "不能打开此文件";
inline constexpr const char* kSpreadsheetNotStarted = "创建Excel服务失败!";
inline constexpr const char* kSpreadsheetCaption = "提示";

// "第[ 3 ]条线路", or "此线路" for the one run of a file without run markers.
std::string RunName(int runNumber);

// What a run needs of the sheet that holds it.
struct SheetDemand {
    long long items;        // stations or points of the run
    const char* itemWord;   // what they are called: "个测站", "个点"
    const char* sheetName;  // the sheet that holds them: "记录表", "高程表"
    long long lastRow;      // the last row that sheet would use
};

// True when the run fits on a worksheet.
bool Fits(const SheetDemand& demand);

// True when the run fits on a worksheet; otherwise tells the user, naming the
// run, its size and the limit, and returns false.
bool FitsOnASheet(Prompts& prompts, int runNumber, const SheetDemand& demand);

// Warns of the parts of the template workbook that the reader could not carry
// over into the report (nothing when there are none).
void WarnOfPartsNotCarriedOver(Prompts& prompts, const std::string& templateName,
                               sheet::Workbook& workbook);
// The same for the parts listed (WorkbookModel::notCarriedOver).
void WarnOfPartsNotCarriedOver(Prompts& prompts, const std::string& templateName,
                               const std::vector<std::string>& parts);

// Saves the workbook of the context's current worksheet under `path`, closes
// and releases the context, and tells `env.reportSaved`: only a report saved
// whole becomes the last report written. With `pool`, the workbook's sheets
// are encoded on its workers; a save that itself runs in one of the pool's
// jobs passes none.
void SaveReport(sheet::SpreadsheetContext& context, const std::string& path,
                const WriterEnvironment& env, platform::JobPool* pool = nullptr);

}  // namespace tarvo::reports
