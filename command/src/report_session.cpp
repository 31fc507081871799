#include "tarvo/command/report_session.h"

#include <algorithm>
#include <cstddef>
#include <deque>
#include <memory>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "command_messages.h"
#include "tarvo/intake/run_cutting.h"
#include "tarvo/platform/job_pool.h"
#include "tarvo/platform/utf8_path.h"
#include "tarvo/reports/cw/cw_writer.h"
#include "tarvo/reports/format3/format3_report.h"
#include "tarvo/reports/layout_writer.h"
#include "tarvo/reports/record_book/record_book_layout.h"
#include "tarvo/reports/writer_environment.h"

namespace tarvo::command {

using reports::MessageIcon;
using reports::ReportFormat;
using reports::RunEnd;

namespace {

// The header dialog's values after OK, with the defaults of the three fields
// a report cannot do without.
void CopyHeader(const reports::ReportHeader& from, reports::ReportHeader& to) {
    to.grade = from.grade.empty() ? reports::kDefaultGrade : from.grade;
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

// What the cut met, in file order: a run its layout has started, or the
// warning about lines the cut dropped.
struct CutEvent {
    std::unique_ptr<reports::StartedRun> run;  // null for a warning
    std::string warning;
};

// One command from the header on; the counts survive a failure part-way.
//
// The file is cut ahead of the runs taken: each run is started by its layout
// as soon as it is cut (a layout may build it on the worker threads), and
// what the cut met is taken in file order once more than a window of runs is
// waiting, and all of it at the end. The person sees every message and
// dialog in the order of the file; only the progress runs ahead.
class CommandRun {
  public:
    CommandRun(ReportSession& session, reports::Prompts& prompts)
        : session_(session), prompts_(prompts) {}

    void Run(ReportFormat format) {
        // Destroyed in reverse: the events first, then the pool (its running
        // jobs waited for, the queued ones dropped), then the layout they use.
        std::unique_ptr<reports::LayoutWriter> layout;
        platform::JobPool jobs(std::min(
            session_.workerThreads == 0 ? platform::DefaultWorkerCount() : session_.workerThreads,
            kMostWorkerThreads));
        std::deque<CutEvent> events;
        layout = MakeLayout(format, jobs);
        if (!layout->Prepare()) {
            return;
        }
        const std::size_t window = jobs.WorkerCount() + 1;
        std::size_t runsWaiting = 0;
        intake::PackedLines spareLines;  // a taken run's, handed back by its layout
        auto takeFront = [&] {
            CutEvent event = std::move(events.front());
            events.pop_front();
            if (!event.run) {
                prompts_.ShowMessage(event.warning, "", MessageIcon::Warning);
                return;
            }
            --runsWaiting;
            if (layout->TakeRun(*event.run) == RunEnd::NotWritten) {
                notWritten_.push_back(event.run->runNumber);
                ++outcome.runsNotWritten;
            }
            if (event.run->lines.textCapacity() > spareLines.textCapacity()) {
                spareLines = std::move(event.run->lines);
            }
        };
        intake::CutRunsCallbacks callbacks;
        callbacks.consumePackedRun = [&](intake::PackedLines& lines, int runNumber, bool lastRun) {
            events.push_back({layout->StartRun(std::move(lines), runNumber, lastRun), {}});
            ++runsWaiting;
            while (runsWaiting > window) {  // takeFront counts the runs taken
                takeFront();
            }
            // The next run is cut into the buffers of one already taken, if
            // a layout handed them back: their memory is mapped and no page
            // of it faults in again.
            if (lines.textCapacity() < spareLines.textCapacity()) {
                lines = std::exchange(spareLines, {});
            }
        };
        callbacks.droppedLines = [&](const intake::DroppedStretch& stretch) {
            events.push_back({nullptr, DroppedStretchWarning(stretch)});
        };
        const std::optional<intake::CutResult> result = Cut(callbacks, [&] {
            while (!events.empty()) {
                takeFront();
            }
        });
        if (!result) {
            return;  // what the layout has not saved is discarded on the way out
        }
        layout->Finish();
        layout.reset();
        Finish(*result);
    }

    ReportOutcome outcome;

  private:
    // Cuts the measurement file with `callbacks` (the progress is added here),
    // then, when the file was opened, lets `takeTheRest` take what the cut met
    // before the reading is announced as ended. Nothing when the file cannot
    // be opened or read to its end (nullopt; the user is told which file).
    std::optional<intake::CutResult> Cut(intake::CutRunsCallbacks& callbacks,
                                         const std::function<void()>& takeTheRest) {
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
                : intake::CutRuns(platform::PathFromUtf8(session_.measurementPath), callbacks);
        if (result == intake::CutResult::FileNotOpened) {
            prompts_.ShowMessage(UnreadableMeasurementFile(session_.measurementPath), "",
                                 MessageIcon::Error);
            return std::nullopt;
        }
        takeTheRest();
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

    // The command is the one place that names the layouts; each is told
    // where its reports go by the same environment.
    std::unique_ptr<reports::LayoutWriter> MakeLayout(ReportFormat format,
                                                      platform::JobPool& jobs) {
        reports::WriterEnvironment environment{session_.header,
                                               prompts_,
                                               session_.templateDir,
                                               [this](const std::string& path) {
                                                   session_.outputPath = path;
                                                   ++outcome.reportsWritten;
                                                   prompts_.ReportWritten(path);
                                               },
                                               session_.limitMarks,
                                               &jobs};
        switch (format) {
            case ReportFormat::Cw:
                return reports::cw::MakeCwLayout(std::move(environment));
            case ReportFormat::Format3:
                return reports::format3::MakeFormat3Layout(std::move(environment));
            case ReportFormat::RecordBook:
            case ReportFormat::None:
                break;
        }
        return reports::record_book::MakeRecordBookLayout(session_.context, session_.sheetNumber,
                                                          std::move(environment));
    }

    // "报表生成完毕！" only when every run handed to the layout got its report
    // or was skipped by the user; otherwise the runs without one are named.
    void Finish(intake::CutResult result) {
        outcome.completed = true;
        if (result == intake::CutResult::FinalRunHanded) {
            if (notWritten_.empty()) {
                prompts_.ShowMessage(kReportsDone, "", MessageIcon::Information);
            } else {
                prompts_.ShowMessage(RunsNotWritten(notWritten_), "", MessageIcon::Warning);
            }
        }
        if (session_.openLastReport && !session_.outputPath.empty()) {
            prompts_.OpenWithDefaultProgram(session_.outputPath);
        }
    }

    ReportSession& session_;
    reports::Prompts& prompts_;
    std::vector<int> notWritten_;  // the runs refused or not started, in file order
};

}  // namespace

ReportOutcome ReportSession::RunReportCommand(ReportFormat format) {
    sheetNumber = 1;
    if (format == ReportFormat::None) {
        return {};
    }
    if (!IsFormatAvailable(format)) {  // a value outside the layout list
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
