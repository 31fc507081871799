#pragma once
// The Format 1 (WK) writer: one run per call, all runs into one workbook
// opened from "报表格式1(WK).xls", one worksheet per run.
#include <stdexcept>
#include <string>

#include "tarvo/intake/packed_lines.h"
#include "tarvo/intake/run_cutting.h"
#include "tarvo/reports/report_header.h"
#include "tarvo/sheet/spreadsheet.h"

namespace tarvo::checks {
class LimitMarks;
}

namespace tarvo::reports::record_book {

// What the writer works on: the report's spreadsheet objects (the current
// worksheet is the sheet the run goes into), the number of that sheet
// (1 for the template's "sheet1"; the writer advances it) and the header.
struct RecordBookTarget {
    sheet::SpreadsheetContext& context;
    int& sheetNumber;
    const ReportHeader& header;
    // Over-limit values whose cells get a red font; null: none.
    const checks::LimitMarks* limitMarks = nullptr;
};

// The frame takes rows 1 to 14; each station three rows from row 9 down.
inline constexpr int kFrameLastRow = 14;
inline constexpr int kFirstStationRow = 9;
inline constexpr int kRowsPerStation = 3;

// Stations a sheet can hold below its frame (21840 on an .xls sheet).
int StationCapacity(sheet::Worksheet sheet);

// A run with more stations than its sheet can hold. Thrown before anything of
// the run is written; the message (Chinese) names the run and the limit.
class RunTooLong : public std::runtime_error {
  public:
    RunTooLong(int runNumber, long long stations, int capacity);
};

// Writes one run into the context's current worksheet and names the sheet
// "(sheetNumber)start-end". Unless `lastRun` is set or the run number is 0, it
// then adds a sheet right after it, makes that the current worksheet,
// advances `sheetNumber` and frames the new sheet. Removes the "505."/"515."
// lines from `runLines`. Throws RunTooLong (nothing written) or the engine's
// SheetError; either ends the report command with its message.
void WriteRecordBookRun(RecordBookTarget& target, intake::RunLines& runLines, int runNumber,
                        bool lastRun);
void WriteRecordBookRun(RecordBookTarget& target, intake::PackedLines& runLines, int runNumber,
                        bool lastRun);

// WriteRecordBookRun in its two parts, so that the first can be done apart.
// The first fills a run into `sheet` (everything but the name; the run-length
// check first, as above) and gives the "start-end" part of its name: the
// texts F2 and H2 show.
std::string FillRecordBookRunSheet(sheet::Worksheet sheet, const ReportHeader& header,
                                   const checks::LimitMarks* limitMarks, intake::RunLines& runLines,
                                   int runNumber);
std::string FillRecordBookRunSheet(sheet::Worksheet sheet, const ReportHeader& header,
                                   const checks::LimitMarks* limitMarks,
                                   intake::PackedLines& runLines, int runNumber);
// The second names the current worksheet, filled, "(sheetNumber)start-end"
// and adds the next run's sheet as WriteRecordBookRun does.
void NameRunSheetAndAddNext(RecordBookTarget& target, const std::string& span, int runNumber,
                            bool lastRun);
// Adds the next run's sheet after the current worksheet, makes it current,
// advances the sheet number and frames it: the end of NameRunSheetAndAddNext.
void AddNextRunSheet(RecordBookTarget& target);

// Writes the record-book frame (rows 1 to 14, columns A to I) onto an empty sheet.
void BuildRecordBookFrame(sheet::Worksheet& sheet);

}  // namespace tarvo::reports::record_book
