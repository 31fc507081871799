#include "fuzz_bodies.h"

#include <string>
#include <string_view>

#include "fuzz_scratch.h"
#include "tarvo/command/report_session.h"
#include "tarvo/intake/run_cutting.h"
#include "tarvo/platform/utf8_path.h"
#include "tarvo/reports/cw/cw_writer.h"
#include "tarvo/reports/format3/format3_report.h"
#include "tarvo/reports/record_book/record_book_writer.h"
#include "tarvo/reports/writer_environment.h"
#include "tarvo/sheet/formula.h"
#include "tarvo/sheet/sheet_error.h"
#include "tarvo/sheet/spreadsheet.h"
#include "tarvo/sheet/xls_file.h"
#include "tarvo/testing/files.h"
#include "tarvo/tools/measurement_generator.h"

namespace tarvo::testing {

namespace fs = std::filesystem;
using reports::ReportFormat;

namespace {

// Formats 2 and 3 save one workbook per run; an input of a thousand marker
// lines would spend the time budget on saves of empty runs, so only the first
// runs are written (the cutting still sees them all).
constexpr int kMaxPerRunReports = 4;

std::string_view AsText(std::span<const std::uint8_t> data) {
    return {reinterpret_cast<const char*>(data.data()), data.size()};
}

void NoFilesLeft(const fs::path& folder) {
    const std::vector<std::string> left = test_support::NamesIn(folder);
    if (!left.empty()) {
        Finding("files left behind: " + left.front());
    }
}

// Format 1: every run into the one workbook opened from the template, which
// is then encoded and read back, all in memory.
void RecordBookInMemory(std::string_view bytes, const reports::ReportHeader& header) {
    const FuzzScratch& scratch = FuzzScratch::Get();
    sheet::SpreadsheetContext context;
    sheet::StartApplication(context.application);
    context.workbooks = context.application.GetWorkbooks();
    context.workbook = context.workbooks.OpenWorkbook(
        scratch.builtTemplates / platform::PathFromUtf8(reports::kRecordBookTemplate));
    context.worksheets = context.workbook.GetWorksheets();
    context.worksheet = context.worksheets.GetSheet(std::string("sheet1"));
    int sheetNumber = 1;
    reports::record_book::RecordBookTarget target{context, sheetNumber, header};
    intake::CutRunsCallbacks callbacks;
    callbacks.consumeRun = [&target](intake::RunLines& lines, int runNumber, bool lastRun) {
        reports::record_book::WriteRecordBookRun(target, lines, runNumber, lastRun);
    };
    try {
        intake::CutRunsFromBytes(bytes, callbacks);
    } catch (const reports::record_book::RunTooLong&) {
        // Refused before anything of the run was written; a defined end.
    } catch (const sheet::SheetError&) {
        // The command shows the engine's message and saves nothing.
    }
    sheet::WorkbookModel& model = context.workbook.Model();
    std::vector<std::uint8_t> file;
    try {
        file = sheet::xls::EncodeWorkbook(model);
    } catch (const sheet::SheetError& error) {
        Finding(std::string("a written record book cannot be encoded: ") + error.what());
    }
    try {
        const sheet::WorkbookModel back = sheet::xls::DecodeWorkbook(file, "record-book.xls");
        if (back.sheets.size() != model.sheets.size()) {
            Finding("the record book reads back with another number of sheets");
        }
    } catch (const sheet::SheetError& error) {
        Finding(std::string("a written record book does not read back: ") + error.what());
    }
    context.application.QuitApplication();
}

// Formats 2 and 3: each run through its writer, saved into the scratch
// folder, read back and removed.
void PerRunReports(std::string_view bytes, ReportFormat format,
                   const reports::ReportHeader& header) {
    const FuzzScratch& scratch = FuzzScratch::Get();
    test_support::ScriptedPrompts prompts;
    AnswerEveryDialog(prompts, scratch.reports);
    std::string outputPath;
    reports::WriterEnvironment environment{
        header, prompts, scratch.builtTemplates,
        [&outputPath](const std::string& path) { outputPath = path; }};
    int written = 0;
    intake::CutRunsCallbacks callbacks;
    callbacks.consumeRun = [&](intake::RunLines& lines, int runNumber, bool) {
        if (++written > kMaxPerRunReports) {
            return;
        }
        outputPath.clear();
        try {
            if (format == ReportFormat::Cw) {
                reports::cw::WriteCwReport(environment, lines, runNumber);
            } else {
                reports::format3::WriteFormat3Report(environment, lines, runNumber);
            }
        } catch (const sheet::SheetError&) {
            // The run ends with the engine's message and no file.
            if (!outputPath.empty()) {
                Finding("a failed run names a report");
            }
        }
        if (!outputPath.empty()) {
            CheckSavedReport(platform::PathFromUtf8(outputPath));
        }
        NoFilesLeft(scratch.reports);
    };
    intake::CutRunsFromBytes(bytes, callbacks);
}

// A small measurement file of two runs, written once per process.
const fs::path& FixedMeasurementFile() {
    static const fs::path path = [] {
        tools::GeneratorOptions options;
        options.seed = 7;
        options.runs = 2;
        options.stationsPerRun = 3;
        const fs::path file = FuzzScratch::Get().root / "day.tqr";
        tarvo::test_support::WriteAll(file, tools::GenerateTqrText(options, "\r\n"));
        return file;
    }();
    return path;
}

}  // namespace

void FuzzXlsReader(std::span<const std::uint8_t> data) {
    try {
        const sheet::WorkbookModel book = sheet::xls::DecodeWorkbook(data, "fuzz.xls");
        // The formulas the reader accepted must be printable formula text.
        for (const auto& worksheet : book.sheets) {
            for (const sheet::Row& row : worksheet->rows) {
                for (const sheet::Cell& cell : row.cells) {
                    if (cell.HasFormula()) {
                        (void)sheet::FormulaText(cell.GetFormula()->tokens);
                    }
                }
            }
        }
    } catch (const sheet::SheetError&) {
    }
}

void FuzzMeasurement(std::span<const std::uint8_t> data) {
    const std::string_view bytes = AsText(data);
    const reports::ReportHeader header = FuzzHeader();
    RecordBookInMemory(bytes, header);
    PerRunReports(bytes, ReportFormat::Cw, header);
    PerRunReports(bytes, ReportFormat::Format3, header);
}

void FuzzTemplate(std::span<const std::uint8_t> data) {
    const FuzzScratch& scratch = FuzzScratch::Get();
    const fs::path& measurement = FixedMeasurementFile();
    for (const char* name :
         {reports::kRecordBookTemplate, reports::kCwTemplate, reports::kFormat3Template}) {
        test_support::WriteAll(scratch.templates / platform::PathFromUtf8(name), AsText(data));
    }
    for (ReportFormat format :
         {ReportFormat::RecordBook, ReportFormat::Cw, ReportFormat::Format3}) {
        test_support::ScriptedPrompts prompts;
        AnswerEveryDialog(prompts, scratch.reports);
        command::ReportSession session(prompts);
        session.measurementPath = platform::Utf8FromPath(measurement);
        session.templateDir = scratch.templates;
        const command::ReportOutcome outcome = session.RunReportCommand(format);
        if (!outcome.completed && prompts.ErrorsShown() == 0) {
            Finding("the command ended early without an error message");
        }
        for (const std::string& name : test_support::NamesIn(scratch.reports)) {
            if (name.front() == '.') {
                Finding("a temporary file left behind: " + name);
            }
            CheckSavedReport(scratch.reports / platform::PathFromUtf8(name));
        }
    }
}

}  // namespace tarvo::testing
