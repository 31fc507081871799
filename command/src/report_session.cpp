#include "tarvo/command/report_session.h"

#include <new>
#include <optional>
#include <system_error>

#include "command_messages.h"
#include "record_book_workbook.h"
#include "tarvo/intake/run_cutting.h"
#include "tarvo/reports/writer_environment.h"

#if TARVO_HAVE_RECORD_BOOK
#include "tarvo/reports/record_book/record_book_writer.h"
#endif
#if TARVO_HAVE_CW
#include "tarvo/reports/cw/cw_writer.h"
#endif
#if TARVO_HAVE_FORMAT3
#include "tarvo/reports/format3/format3_report.h"
#endif

namespace tarvo::command {

using reports::MessageIcon;
using reports::ReportFormat;

namespace {

// The header dialog's values after OK, with the defaults of the three fields
// a report cannot do without.
void CopyHeader(const reports::ReportHeader& from, reports::ReportHeader& to) {
    to.grade = from.grade.empty() ? "二等" : from.grade;
    to.weather = from.weather.empty() ? "多云" : from.weather;
    to.imaging = from.imaging.empty() ? "清晰" : from.imaging;
    to.observer = from.observer;
    to.recorder = from.recorder;
    to.instrumentNumber = from.instrumentNumber;
    to.temperature = from.temperature;
    to.staffOne = from.staffOne;
    to.staffTwo = from.staffTwo;
    to.checker = from.checker;
    to.date = from.date;
    to.sectionNumber = from.sectionNumber;
    to.instrumentModel = from.instrumentModel;
    to.sectionDirection = from.sectionDirection;
}

bool FileExists(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(reports::PathFromUtf8(path), error);
}

// One command from the header on; the counts survive a failure part-way.
class CommandRun {
  public:
    CommandRun(ReportSession& session, reports::Prompts& prompts)
        : session_(session), prompts_(prompts) {}

    void Run(ReportFormat format) {
        if (format == ReportFormat::RecordBook) {
            RunRecordBook();
        } else {
            RunPerRunLayout(format);
        }
    }

    ReportOutcome outcome;

  private:
    // Cuts the measurement file, handing each run to `consumeRun`; nothing when
    // the file cannot be opened or read to its end (nullopt; the user is told
    // which file).
    std::optional<intake::CutResult> Cut(
        std::function<void(intake::RunLines&, int, bool)> consumeRun) {
        intake::CutRunsCallbacks callbacks;
        callbacks.consumeRun = std::move(consumeRun);
        callbacks.droppedLines = [this](const intake::DroppedStretch& stretch) {
            prompts_.ShowMessage(DroppedStretchWarning(stretch), "", MessageIcon::Warning);
        };
        callbacks.progress = [this](std::uint64_t done, std::uint64_t total) {
            prompts_.Progress(done, total);
        };
        // However the reading ends, also by an exception of a writer.
        struct ProgressEnd {
            reports::Prompts& prompts;
            ~ProgressEnd() { prompts.ProgressEnded(); }
        } progressEnd{prompts_};
        const intake::CutResult result =
            session_.measurementPath.empty()
                ? intake::CutResult::FileNotOpened
                : intake::CutRuns(reports::PathFromUtf8(session_.measurementPath), callbacks);
        if (result == intake::CutResult::FileNotOpened) {
            prompts_.ShowMessage(UnreadableMeasurementFile(session_.measurementPath), "",
                                 MessageIcon::Error);
            return std::nullopt;
        }
        if (result == intake::CutResult::ReadFailed) {
            // The file broke off part-way: what was read is not the whole
            // record, so nothing is saved from it and nothing is announced.
            prompts_.ShowMessage(
                MeasurementReadFailed(session_.measurementPath, outcome.reportsWritten), "",
                MessageIcon::Error);
            return std::nullopt;
        }
        return result;
    }

    void Finish(intake::CutResult result) {
        outcome.completed = true;
        if (result == intake::CutResult::FinalRunHanded) {
            prompts_.ShowMessage(kReportsDone, "", MessageIcon::Information);
        }
        if (session_.openLastReport && !session_.outputPath.empty()) {
            prompts_.OpenWithDefaultProgram(session_.outputPath);
        }
    }

    void RunRecordBook() {
        reports::SaveFileRequest request;
        const std::optional<std::string> chosen = prompts_.AskSaveFile(request);
        if (!chosen) {
            prompts_.ShowMessage(kCannotOpenFile, "", MessageIcon::None);
            return;
        }
        const std::string path = reports::WithXlsExtension(*chosen);
        std::optional<intake::CutResult> result;
        {
            reports::WaitCursorScope waitCursor(prompts_);
            RecordBookWorkbook workbook(session_.context);
            if (!workbook.Start()) {
                prompts_.ShowMessage(kSpreadsheetNotStarted, kSpreadsheetCaption,
                                     MessageIcon::Information);
                return;
            }
            const std::filesystem::path templateDir =
                reports::FindTemplateDir(reports::kRecordBookTemplate, session_.templateDir);
            workbook.OpenTemplate(templateDir / reports::PathFromUtf8(reports::kRecordBookTemplate),
                                  prompts_);
            result = Cut(RecordBookConsumer());
            if (!result) {
                return;  // the workbook is closed unsaved on the way out
            }
            // Saved before the completion message, so that message never
            // announces a report that could not be saved.
            workbook.SaveAndClose(reports::PathFromUtf8(path));
            session_.outputPath = path;
            ++outcome.reportsWritten;
            prompts_.ReportWritten(path);
        }
        Finish(*result);
    }

    std::function<void(intake::RunLines&, int, bool)> RecordBookConsumer() {
#if TARVO_HAVE_RECORD_BOOK
        return [this](intake::RunLines& lines, int runNumber, bool lastRun) {
            reports::record_book::RecordBookTarget target{session_.context, session_.sheetNumber,
                                                          session_.header};
            reports::record_book::WriteRecordBookRun(target, lines, runNumber, lastRun);
        };
#else
        return {};
#endif
    }

    // Formats 2 and 3: the writer asks for its own file for every run.
    void RunPerRunLayout(ReportFormat format) {
        const char* templateName =
            format == ReportFormat::Cw ? reports::kCwTemplate : reports::kFormat3Template;
        reports::WriterEnvironment environment{
            session_.header, prompts_, reports::FindTemplateDir(templateName, session_.templateDir),
            session_.outputPath};
        const std::optional<intake::CutResult> result =
            Cut([this, format, &environment](intake::RunLines& lines, int runNumber, bool) {
                WriteOneRun(format, environment, lines, runNumber);
            });
        if (result) {
            Finish(*result);
        }
    }

    // `outputPath` names the last report actually written: a run whose dialog
    // was cancelled, or that failed, leaves it as it was.
    void WriteOneRun(ReportFormat format, reports::WriterEnvironment& environment,
                     const intake::RunLines& lines, int runNumber) {
        const std::string previous = session_.outputPath;
        session_.outputPath.clear();
        try {
            CallWriter(format, environment, lines, runNumber);
        } catch (...) {
            session_.outputPath = previous;
            throw;
        }
        if (session_.outputPath.empty() || !FileExists(session_.outputPath)) {
            session_.outputPath = previous;
        } else {
            ++outcome.reportsWritten;
            prompts_.ReportWritten(session_.outputPath);
        }
    }

    static void CallWriter([[maybe_unused]] ReportFormat format,
                           [[maybe_unused]] reports::WriterEnvironment& environment,
                           [[maybe_unused]] const intake::RunLines& lines,
                           [[maybe_unused]] int runNumber) {
#if TARVO_HAVE_CW
        if (format == ReportFormat::Cw) {
            reports::cw::WriteCwReport(environment, lines, runNumber);
        }
#endif
#if TARVO_HAVE_FORMAT3
        if (format == ReportFormat::Format3) {
            reports::format3::WriteFormat3Report(environment, lines, runNumber);
        }
#endif
    }

    ReportSession& session_;
    reports::Prompts& prompts_;
};

}  // namespace

ReportOutcome ReportSession::RunReportCommand(ReportFormat format) {
    sheetNumber = 1;
    if (format == ReportFormat::None) {
        return {};
    }
    if (!IsFormatAvailable(format)) {
        prompts_.ShowMessage("此版本不能生成" + FormatName(format) + "报表。", "",
                             MessageIcon::Error);
        return {};
    }
    if (const std::optional<reports::ReportHeader> values = prompts_.AskHeader()) {
        CopyHeader(*values, header);
    } else {
        prompts_.ShowMessage(kHeaderIncomplete, "", MessageIcon::None);
    }
    CommandRun run(*this, prompts_);
    try {
        run.Run(format);
    } catch (const std::bad_alloc&) {
        prompts_.ShowMessage("内存不足，报表生成中止。", "", MessageIcon::Error);
        run.outcome.completed = false;
    } catch (const std::exception& error) {
        // Spreadsheet failures, a missing template, a run too long for a sheet:
        // the command ends with the error's own message; files are written
        // whole or not at all, so nothing half-written is left behind.
        prompts_.ShowMessage(error.what(), "", MessageIcon::Error);
        run.outcome.completed = false;
    }
    return run.outcome;
}

}  // namespace tarvo::command
