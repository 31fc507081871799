#pragma once
// Writes a measurement file's runs into a record-book workbook the way the
// report command does: the template's "sheet1" current, sheetNumber 1.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tarvo/intake/run_cutting.h"
#include "tarvo/reports/record_book/record_book_template.h"
#include "tarvo/reports/record_book/record_book_writer.h"
#include "workbook_cells.h"

namespace tarvo::reports::record_book::test {

inline ReportHeader ExampleHeader(const std::string& grade) {
    ReportHeader h;
    h.grade = grade;
    h.observer = "张三";
    h.recorder = "李四";
    h.weather = "晴";
    h.imaging = "清晰";
    h.instrumentNumber = "352817";
    h.temperature = "25";
    h.staffOne = "A101";
    h.staffTwo = "A102";
    h.checker = "王五";
    h.date = "2026年1月5日";
    h.sectionNumber = "S-01";
    h.instrumentModel = "DL-2003";
    h.sectionDirection = "往测";
    return h;
}

class RecordBookReport {
  public:
    explicit RecordBookReport(ReportHeader header) : header_(std::move(header)) {
        sheet::StartApplication(context_.application);
        context_.workbooks = context_.application.GetWorkbooks();
        context_.workbook = BuildTemplate(context_.workbooks);
        context_.worksheets = context_.workbook.GetWorksheets();
        context_.worksheet = context_.worksheets.GetSheet(std::string("sheet1"));
    }

    intake::CutRunsCallbacks Consumer() {
        intake::CutRunsCallbacks callbacks;
        callbacks.consumeRun = [this](intake::RunLines& lines, int runNumber, bool lastRun) {
            WriteRun(lines, runNumber, lastRun);
        };
        return callbacks;
    }
    // Formula results are brought up to date as a save does.
    intake::CutResult WriteFile(const std::filesystem::path& path) {
        const intake::CutResult result = intake::CutRuns(path, Consumer());
        Book().Recalculate();
        return result;
    }
    void WriteRun(intake::RunLines& lines, int runNumber, bool lastRun) {
        RecordBookTarget target{context_, sheetNumber_, header_};
        WriteRecordBookRun(target, lines, runNumber, lastRun);
        Book().Recalculate();
    }

    std::vector<std::string> SheetNames() const {
        std::vector<std::string> names;
        for (const auto& sheet : Book().sheets) {
            names.push_back(sheet->name);
        }
        return names;
    }
    SheetView View(int position) const {
        return SheetView(Book(), *Book().sheets.at(position - 1));
    }
    const sheet::WorkbookModel& Book() const { return context_.workbook.Model(); }
    sheet::WorkbookModel& Book() { return context_.workbook.Model(); }
    sheet::SpreadsheetContext& Context() { return context_; }
    int SheetNumber() const { return sheetNumber_; }

  private:
    ReportHeader header_;
    mutable sheet::SpreadsheetContext context_;
    int sheetNumber_ = 1;
};

inline std::filesystem::path FixturePath(const std::string& name) {
    return std::filesystem::path(TARVO_RECORD_BOOK_FIXTURES) / name;
}

}  // namespace tarvo::reports::record_book::test
