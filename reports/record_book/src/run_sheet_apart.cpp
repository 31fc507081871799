// Run sheets built in workbooks of their own and moved into the report's.
#include "tarvo/reports/record_book/run_sheet_apart.h"

#include <string>
#include <utility>

#include "tarvo/sheet/sheet_names.h"

namespace tarvo::reports::record_book {

namespace {

// The sheet the report's workbook fills first.
const std::string kTemplateSheet = "sheet1";

bool TitleRowsAboveStations(const sheet::WorkbookModel& book) {
    for (const auto& sheet : book.sheets) {
        if (sheet::SameSheetName(sheet->name, kTemplateSheet)) {
            return !sheet->printTitleRows || sheet->printTitleRows->second < kFirstStationRow;
        }
    }
    return false;
}

}  // namespace

RunSheetTemplate::RunSheetTemplate(const sheet::WorkbookModel& opened)
    : model_(std::make_unique<const sheet::WorkbookModel>(sheet::CopyWorkbookModel(opened))),
      buildsApart_(TitleRowsAboveStations(*model_)) {}

RunSheetApart BuildRunSheetApart(const RunSheetTemplate& source, RunSheetPlace place,
                                 const ReportHeader& header, const checks::LimitMarks* limitMarks,
                                 intake::PackedLines runLines, int runNumber) {
    RunSheetApart built;
    sheet::SpreadsheetContext& context = built.context;
    sheet::StartApplication(context.application);
    context.workbooks = context.application.GetWorkbooks();
    context.workbook = context.workbooks.AddWorkbook(sheet::CopyWorkbookModel(source.Model()));
    context.worksheets = context.workbook.GetWorksheets();
    context.worksheet = context.worksheets.GetSheet(kTemplateSheet);
    if (place == RunSheetPlace::AddedSheet) {
        int sheetNumber = 0;  // the name is given in the report's workbook
        RecordBookTarget target{context, sheetNumber, header, limitMarks};
        AddNextRunSheet(target);
    }
    built.span = FillRecordBookRunSheet(context.worksheet, header, limitMarks, runLines, runNumber);
    built.lines = std::move(runLines);
    return built;
}

void AdoptRunSheet(RecordBookTarget& target, const RunSheetTemplate& source, RunSheetApart& built,
                   int runNumber, bool lastRun) {
    target.context.worksheet.MoveContentFrom(built.context.worksheet, source.SharedFormats());
    NameRunSheetAndAddNext(target, built.span, runNumber, lastRun);
}

}  // namespace tarvo::reports::record_book
