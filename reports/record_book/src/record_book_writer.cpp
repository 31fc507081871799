// One run of the record book: stations, header values, section summary,
// formulas, the sheet's name and the next run's sheet.
#include "tarvo/reports/record_book/record_book_writer.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "sheet_text.h"
#include "tarvo/reports/record_book/record_book_station.h"
#include "tarvo/reports/record_book/sheet_name.h"
#include "tarvo/reports/record_book/station_marks.h"
#include "tarvo/reports/record_book/station_rows.h"

namespace tarvo::reports::record_book {

namespace {

constexpr int kWorksheetType = 1;

std::string RunName(int runNumber) {
    return runNumber > 0 ? "第" + DecimalText(runNumber) + "段测线" : "测线";
}

std::string RunTooLongMessage(int runNumber, long long stations, int capacity) {
    return RunName(runNumber) + "有" + DecimalText(stations) + "个测站，超过一个工作表能容纳的" +
           DecimalText(capacity) + "个测站（每站占3行），报表无法生成。";
}

void WriteHeaderValues(sheet::Range& cells, const ReportHeader& h, int R) {
    cells.SetCell(2, 2, h.grade);
    cells.SetCell(2, 4, h.sectionDirection);
    cells.SetCell(3, 2, h.sectionNumber);
    cells.SetCell(3, 4, h.weather);
    cells.SetCell(3, 6, h.imaging);
    cells.SetCell(3, 8, h.temperature);
    cells.SetCell(4, 2, h.instrumentModel);
    cells.SetCell(4, 4, h.instrumentNumber);
    cells.SetCell(4, 6, h.staffOne);
    cells.SetCell(4, 7, h.staffTwo);
    cells.SetCell(4, 9, h.date);
    cells.SetCell(R + 5, 3, h.observer);
    cells.SetCell(R + 5, 6, h.recorder);
    cells.SetCell(R + 5, 9, h.checker);
}

void WriteSummaryValues(sheet::Range& cells, const RecordBookTotals& totals, int R) {
    cells.GetCell(R + 2, 3).SetNumberFormat("0.0000");
    cells.SetCell(R + 2, 3, ForeDistanceKm(totals));
    cells.GetCell(R + 3, 3).SetNumberFormat("0.0000");
    cells.SetCell(R + 3, 3, BackDistanceKm(totals));
    cells.GetCell(R + 1, 7).SetNumberFormat("0.0");
    cells.SetCell(R + 1, 7, totals.distanceDiffSum);
    cells.SetCell(R + 3, 7, SectionDistanceKm(totals));
}

void SetFormulaAt(sheet::Worksheet& sheet, const std::string& address, const std::string& text) {
    sheet.GetRange(address, address).SetFormula(text);
}

void WriteFormulas(sheet::Worksheet& sheet, int R) {
    // R - 2 is the fore-staff row of the last station.
    const std::string lastFore = DecimalText(R - 2);
    SetFormulaAt(sheet, "C" + DecimalText(R), "=B9");
    SetFormulaAt(sheet, "C" + DecimalText(R + 1), "=B" + lastFore);
    SetFormulaAt(sheet, "F2", "=B9");
    SetFormulaAt(sheet, "H2", "=B" + lastFore);
    const std::string sectionHeight = "G" + DecimalText(R + 2);
    sheet::Range cell = sheet.GetRange(sectionHeight, sectionHeight);
    cell.SetNumberFormat("0.0000");
    cell.SetFormula("=SUM(H9:H" + lastFore + ")");
}

std::string ShownText(sheet::Worksheet& sheet, const char* address) {
    return sheet.GetRange(address, address).GetText();
}

// Adds the next run's sheet right after the current one and frames it.
void PrepareNextSheet(RecordBookTarget& target) {
    sheet::Worksheet current = target.context.worksheet;
    sheet::Worksheet added =
        target.context.worksheets.AddSheet(std::nullopt, current, std::nullopt, kWorksheetType);
    target.sheetNumber += 1;
    // Every run sheet prints its column headings on each page, as the first does.
    added.Model().printTitleRows = current.Model().printTitleRows;
    target.context.worksheet = added;
    BuildRecordBookFrame(target.context.worksheet);
}

}  // namespace

RunTooLong::RunTooLong(int runNumber, long long stations, int capacity)
    : std::runtime_error(RunTooLongMessage(runNumber, stations, capacity)) {}

int StationCapacity(sheet::Worksheet sheet) {
    const int lastRow = std::max(kFrameLastRow, sheet.Model().LastUsedRow());
    return std::max(0, (sheet::kMaxRows - lastRow) / kRowsPerStation);
}

namespace {

// FillRecordBookRunSheet once the skipped lines are out of `runLines`.
template <class Lines>
std::string FillRunSheet(sheet::Worksheet sheet, const ReportHeader& header,
                         const checks::LimitMarks* limitMarks, const Lines& runLines,
                         int runNumber) {
    const auto stations = static_cast<long long>(intake::CompletedStationGroups(runLines.size()));
    const int capacity = StationCapacity(sheet);
    if (stations > capacity) {
        throw RunTooLong(runNumber, stations, capacity);
    }

    RecordBookTotals totals;
    const GradeGroup grade = GradeGroupOf(header.grade);
    // Marks go on once every station is in: a station's rows take the look of
    // the row above them, which would carry a mark down.
    std::vector<std::pair<int, int>> marked;  // (first row, station number)
    WalkRecordBookStations(
        runLines, grade, totals, [&](const RecordBookStation& station, RecordBookTotals& running) {
            if (limitMarks != nullptr && limitMarks->AnyOver(runNumber, station.number)) {
                marked.emplace_back(running.stationRow, station.number);
            }
            WriteStationRows(sheet, station, running, grade);
        });
    for (const auto& [row, number] : marked) {
        MarkStationCells(sheet, row, grade, *limitMarks, runNumber, number);
    }

    const int R = totals.stationRow;
    sheet::Range cells = sheet.GetCells();
    WriteHeaderValues(cells, header, R);
    WriteSummaryValues(cells, totals, R);
    WriteFormulas(sheet, R);
    return ShownText(sheet, "F2") + "-" + ShownText(sheet, "H2");
}

}  // namespace

std::string FillRecordBookRunSheet(sheet::Worksheet sheet, const ReportHeader& header,
                                   const checks::LimitMarks* limitMarks, intake::RunLines& runLines,
                                   int runNumber) {
    intake::RemoveRecordBookSkippedLines(runLines);
    return FillRunSheet(sheet, header, limitMarks, runLines, runNumber);
}

std::string FillRecordBookRunSheet(sheet::Worksheet sheet, const ReportHeader& header,
                                   const checks::LimitMarks* limitMarks,
                                   intake::PackedLines& runLines, int runNumber) {
    runLines.RemoveIf(1, intake::IsRecordBookSkippedLine);
    return FillRunSheet(sheet, header, limitMarks, runLines, runNumber);
}

void NameRunSheetAndAddNext(RecordBookTarget& target, const std::string& span, int runNumber,
                            bool lastRun) {
    const std::string name = "(" + DecimalText(target.sheetNumber) + ")" + span;
    target.context.worksheet.SetSheetName(MendSheetName(name));
    if (runNumber > 0 && !lastRun) {
        PrepareNextSheet(target);
    }
}

void WriteRecordBookRun(RecordBookTarget& target, intake::RunLines& runLines, int runNumber,
                        bool lastRun) {
    const std::string span = FillRecordBookRunSheet(target.context.worksheet, target.header,
                                                    target.limitMarks, runLines, runNumber);
    NameRunSheetAndAddNext(target, span, runNumber, lastRun);
}

void WriteRecordBookRun(RecordBookTarget& target, intake::PackedLines& runLines, int runNumber,
                        bool lastRun) {
    const std::string span = FillRecordBookRunSheet(target.context.worksheet, target.header,
                                                    target.limitMarks, runLines, runNumber);
    NameRunSheetAndAddNext(target, span, runNumber, lastRun);
}

void AddNextRunSheet(RecordBookTarget& target) {
    PrepareNextSheet(target);
}

}  // namespace tarvo::reports::record_book
