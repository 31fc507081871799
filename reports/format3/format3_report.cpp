#include "tarvo/reports/format3/format3_report.h"

#include <algorithm>
#include <string>

#include "tarvo/reports/format3/format3_walk.h"
#include "tarvo/reports/prompts.h"
#include "tarvo/sheet/model.h"
#include "tarvo/sheet/spreadsheet.h"
#include "worksheet_row_sink.h"

namespace tarvo::reports::format3 {
namespace {

// The spreadsheet objects of one call. Whatever is still held when the call
// ends (an error, an early return) is closed unsaved and released; the saving
// path empties it first.
class OwnedContext {
public:
    OwnedContext() = default;
    OwnedContext(const OwnedContext&) = delete;
    OwnedContext& operator=(const OwnedContext&) = delete;
    ~OwnedContext() {
        // Closing only drops in-memory objects; a failure here must not mask
        // the error that ended the call.
        try {
            if (slots.workbook) {
                slots.workbook.CloseWorkbook();
            }
            if (slots.workbooks) {
                slots.workbooks.CloseWorkbooks();
            }
            if (slots.application) {
                slots.application.QuitApplication();
            }
        } catch (...) {
        }
        ReleaseAll();
    }

    void ReleaseAll() {
        sheet::ReleaseObject(slots.worksheet);
        sheet::ReleaseObject(slots.worksheets);
        sheet::ReleaseObject(slots.workbook);
        sheet::ReleaseObject(slots.workbooks);
        sheet::ReleaseObject(slots.application);
    }

    sheet::SpreadsheetContext slots;
};

std::string RunName(int runNumber) {
    return runNumber > 0 ? "第" + std::to_string(runNumber) + "段测量数据" : "测量数据";
}

std::string Joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const auto& part : parts) {
        text += (text.empty() ? "" : "、") + part;
    }
    return text;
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
    SaveFileRequest request;
    request.runNumber = runNumber;
    request.perRun = true;
    const auto chosen = env.prompts.AskSaveFile(request);
    if (!chosen) {
        return;  // no workbook for this run; the next run goes on
    }
    WaitCursorScope waitCursor(env.prompts);
    const std::string outputPath = WithXlsExtension(*chosen);

    OwnedContext context;
    sheet::SpreadsheetContext& c = context.slots;
    if (!sheet::StartApplication(c.application)) {
        env.prompts.ShowMessage("创建Excel服务失败!", "", MessageIcon::Error);
        return;
    }
    c.application.SetVisible(false);
    c.application.SetWindowState(1);
    c.workbooks = c.application.GetWorkbooks();
    const auto templatePath = FindTemplateDir(kFormat3Template, env.templateDir) / kFormat3Template;
    c.workbook = c.workbooks.OpenWorkbook(templatePath);
    c.worksheets = c.workbook.GetWorksheets();
    c.worksheet = c.worksheets.GetSheet(std::string("Sheet1"));

    if (const auto& lost = c.workbook.Model().notCarriedOver; !lost.empty()) {
        env.prompts.ShowMessage(std::string("模板“") + kFormat3Template +
                                    "”中有以下内容未能读入，生成的报表中将没有它们：" +
                                    Joined(lost),
                                "", MessageIcon::Warning);
    }

    // Every point pushes the rows below the start point's pair down by two;
    // a run that would push them past the sheet's last row is refused before
    // any cell of it is written.
    const long long pairs = CountFormat3RowPairs(runLines);
    const long long lastRow =
        std::max(c.worksheet.Model().LastUsedRow(), kStartPointRow + 1) + 2 * pairs;
    if (lastRow > sheet::kMaxRows) {
        env.prompts.ShowMessage(RunName(runNumber) + "有" + std::to_string(pairs) +
                                    "个点，需要" + std::to_string(lastRow) +
                                    "行，超过了工作表的最大行数" +
                                    std::to_string(sheet::kMaxRows) + "，该段报表未生成。",
                                "", MessageIcon::Error);
        return;
    }

    WorksheetRowSink sink(c.worksheet);
    WalkFormat3Run(runLines, sink);
    WriteHeaderRow(sink, env.header);
    sink.Release();

    c.worksheet.SaveSheetAs(outputPath);
    c.workbook.CloseWorkbook();
    c.workbooks.CloseWorkbooks();
    c.application.QuitApplication();
    context.ReleaseAll();
    env.outputPath = outputPath;
}

}  // namespace tarvo::reports::format3
