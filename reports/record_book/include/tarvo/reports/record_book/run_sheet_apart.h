#pragma once
// A run's sheet of the record book built apart from the report's workbook, in
// a workbook of its own made from a copy of the template, so that runs can be
// built side by side on worker threads; then moved into the report's
// workbook, run by run in file order, to end exactly as if built there.
#include <memory>
#include <string>

#include "tarvo/intake/packed_lines.h"
#include "tarvo/reports/record_book/record_book_writer.h"
#include "tarvo/reports/report_header.h"
#include "tarvo/sheet/spreadsheet.h"

namespace tarvo::reports::record_book {

// The template workbook as opened, before any run: what every run sheet is
// built from. Read-only once made, so runs may read it side by side.
class RunSheetTemplate {
  public:
    // A copy of `opened`, the report's workbook just opened from the template.
    explicit RunSheetTemplate(const sheet::WorkbookModel& opened);
    // Whether a run built apart ends as if built in place. Not for a template
    // whose print title rows reach the station rows: a run's inserts move
    // them, and each added sheet takes them from the run before it.
    bool BuildsApart() const { return buildsApart_; }
    const sheet::WorkbookModel& Model() const { return *model_; }
    // The formats of the template: ids below this mean the same in every
    // workbook made from it.
    sheet::FormatId SharedFormats() const {
        return static_cast<sheet::FormatId>(model_->formats.Size());
    }

  private:
    std::unique_ptr<const sheet::WorkbookModel> model_;
    bool buildsApart_ = false;
};

// Which sheet a run goes into: the template's "sheet1" (the first run), or one
// added after the run sheet before it.
enum class RunSheetPlace { TemplateSheet, AddedSheet };

// A run's sheet, filled, in a workbook of its own.
struct RunSheetApart {
    sheet::SpreadsheetContext context;  // `worksheet`: the run's sheet
    std::string span;                   // the "start-end" part of its name
    // The run's lines, handed back so that they are let go on the thread that
    // takes the run: the thread that cut them, whose heap gives their memory,
    // still mapped, to the runs it cuts next.
    intake::PackedLines lines;
};

// Builds a run's sheet apart: in a copy of the template, on its "sheet1" or
// on a sheet added after it and framed as the report's workbook adds the
// next run's sheet, everything FillRecordBookRunSheet does. Throws what it
// throws (RunTooLong before anything is written). Touches nothing but the
// new workbook and its own lines (handed back in the result); reads
// `source`, `header` and `limitMarks`.
RunSheetApart BuildRunSheetApart(const RunSheetTemplate& source, RunSheetPlace place,
                                 const ReportHeader& header, const checks::LimitMarks* limitMarks,
                                 intake::PackedLines runLines, int runNumber);

// Moves a run's sheet built apart into the target's current worksheet (the
// one WriteRecordBookRun would have filled), then names it and adds the next
// run's sheet as WriteRecordBookRun does. Runs moved in file order end, byte
// for byte, as written in place one after the other.
void AdoptRunSheet(RecordBookTarget& target, const RunSheetTemplate& source, RunSheetApart& built,
                   int runNumber, bool lastRun);

}  // namespace tarvo::reports::record_book
