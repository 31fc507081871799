#include "tarvo/reports/record_book/record_book_layout.h"

#include <future>
#include <optional>
#include <string>
#include <utility>

#include "tarvo/platform/job_pool.h"
#include "tarvo/platform/utf8_path.h"
#include "tarvo/reports/record_book/record_book_writer.h"
#include "tarvo/reports/record_book/run_sheet_apart.h"
#include "tarvo/reports/run_report.h"
#include "tarvo/reports/spreadsheet_context.h"
#include "tarvo/reports/xls_name.h"

namespace tarvo::reports::record_book {
namespace {

constexpr int kWindowStateOfTheBook = 2;

// A run whose sheet is being built apart (on a worker thread, or, without
// workers, when it is taken).
class RunBuiltApart : public StartedRun {
  public:
    RunBuiltApart(int runNumber, bool lastRun, std::future<RunSheetApart> sheet)
        : StartedRun({}, runNumber, lastRun), built(std::move(sheet)) {}
    RunBuiltApart(int runNumber, bool lastRun, std::packaged_task<RunSheetApart()> job)
        : StartedRun({}, runNumber, lastRun), built(job.get_future()), pending(std::move(job)) {}

    std::future<RunSheetApart> built;
    std::packaged_task<RunSheetApart()> pending;  // valid until run, without workers
};

class RecordBookLayout : public LayoutWriter {
  public:
    RecordBookLayout(sheet::SpreadsheetContext& context, int& sheetNumber, WriterEnvironment env)
        : context_(context), sheetNumber_(sheetNumber), env_(std::move(env)) {}
    RecordBookLayout(const RecordBookLayout&) = delete;
    RecordBookLayout& operator=(const RecordBookLayout&) = delete;
    // Unsaved unless Finish saved it; the wait cursor goes after the workbook.
    ~RecordBookLayout() override { DiscardContext(context_); }

    bool Prepare() override {
        const std::optional<std::string> chosen = env_.prompts.AskSaveFile(SaveFileRequest{});
        if (!chosen) {
            env_.prompts.ShowMessage(kCannotOpenFile, "", MessageIcon::None);
            return false;
        }
        path_ = WithXlsExtension(*chosen);
        waitCursor_.emplace(env_.prompts);
        if (!sheet::StartApplication(context_.application)) {
            env_.prompts.ShowMessage(kSpreadsheetNotStarted, kSpreadsheetCaption,
                                     MessageIcon::Information);
            return false;
        }
        context_.application.SetVisible(false);
        context_.application.SetWindowState(kWindowStateOfTheBook);
        context_.application.SetUserControl(false);
        context_.workbooks = context_.application.GetWorkbooks();
        const std::filesystem::path templateDir =
            FindTemplateDir(kRecordBookTemplate, env_.templateDir);
        context_.workbook = context_.workbooks.OpenWorkbook(
            templateDir / platform::PathFromUtf8(kRecordBookTemplate));
        context_.worksheets = context_.workbook.GetWorksheets();
        context_.worksheet = context_.worksheets.GetSheet(std::string("sheet1"));
        WarnOfPartsNotCarriedOver(env_.prompts, kRecordBookTemplate, context_.workbook);
        template_.emplace(context_.workbook.Model());
        return true;
    }

    // Every run sheet is built apart, side by side, when it goes where the
    // template puts a run: the first into "sheet1", each later one into the
    // sheet the run before it adds. (Only a run without a number, or a last
    // run, adds none; a run after it is written in place.) A file of one run
    // is written in place: nothing would be built beside it.
    std::unique_ptr<StartedRun> StartRun(intake::PackedLines lines, int runNumber,
                                         bool lastRun) override {
        const bool first = runsStarted_ == 0;
        const bool intoAddedSheet = previousAddsSheet_;
        ++runsStarted_;
        previousAddsSheet_ = runNumber > 0 && !lastRun;
        if (!template_->BuildsApart() || (first && lastRun) || (!first && !intoAddedSheet)) {
            return LayoutWriter::StartRun(std::move(lines), runNumber, lastRun);
        }
        const RunSheetPlace place =
            first ? RunSheetPlace::TemplateSheet : RunSheetPlace::AddedSheet;
        // The job holds the run's lines as the cut packed them, and refers to
        // what outlives the pool: the template, the header and the marks,
        // read-only meanwhile.
        auto job = [source = &*template_, place, header = &env_.header, marks = env_.limitMarks,
                    runLines = std::move(lines), runNumber]() mutable {
            return BuildRunSheetApart(*source, place, *header, marks, std::move(runLines),
                                      runNumber);
        };
        if (env_.jobs == nullptr) {
            return std::make_unique<RunBuiltApart>(
                runNumber, lastRun, std::packaged_task<RunSheetApart()>(std::move(job)));
        }
        return std::make_unique<RunBuiltApart>(runNumber, lastRun,
                                               env_.jobs->Submit(std::move(job)));
    }

    RunEnd TakeRun(StartedRun& run) override {
        RecordBookTarget target{context_, sheetNumber_, env_.header, env_.limitMarks};
        if (auto* apart = dynamic_cast<RunBuiltApart*>(&run)) {
            if (apart->pending.valid()) {
                apart->pending();
            }
            RunSheetApart built = apart->built.get();  // rethrows what the build threw
            run.lines = std::move(built.lines);        // back to the command, to be reused
            AdoptRunSheet(target, *template_, built, run.runNumber, run.lastRun);
        } else {
            WriteRecordBookRun(target, run.lines, run.runNumber, run.lastRun);
        }
        return RunEnd::Written;
    }

    // Saved before the command's completion message, so that message never
    // announces a report that could not be saved. Finish runs on the
    // command's thread, so the save may use the command's pool.
    void Finish() override {
        SaveReport(context_, path_, env_, env_.jobs);
        waitCursor_.reset();
    }

  private:
    sheet::SpreadsheetContext& context_;
    int& sheetNumber_;
    WriterEnvironment env_;
    std::string path_;
    std::optional<WaitCursorScope> waitCursor_;
    std::optional<RunSheetTemplate> template_;  // from Prepare on
    int runsStarted_ = 0;
    bool previousAddsSheet_ = false;
};

}  // namespace

std::unique_ptr<LayoutWriter> MakeRecordBookLayout(sheet::SpreadsheetContext& context,
                                                   int& sheetNumber, WriterEnvironment env) {
    return std::make_unique<RecordBookLayout>(context, sheetNumber, std::move(env));
}

}  // namespace tarvo::reports::record_book
