#include "tarvo/reports/record_book/record_book_layout.h"

#include <optional>
#include <string>

#include "tarvo/platform/utf8_path.h"
#include "tarvo/reports/record_book/record_book_writer.h"
#include "tarvo/reports/run_report.h"
#include "tarvo/reports/spreadsheet_context.h"
#include "tarvo/reports/xls_name.h"

namespace tarvo::reports::record_book {
namespace {

constexpr int kWindowStateOfTheBook = 2;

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
        return true;
    }

    RunEnd TakeRun(StartedRun& run) override {
        RecordBookTarget target{context_, sheetNumber_, env_.header, env_.limitMarks};
        WriteRecordBookRun(target, run.lines, run.runNumber, run.lastRun);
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
};

}  // namespace

std::unique_ptr<LayoutWriter> MakeRecordBookLayout(sheet::SpreadsheetContext& context,
                                                   int& sheetNumber, WriterEnvironment env) {
    return std::make_unique<RecordBookLayout>(context, sheetNumber, std::move(env));
}

}  // namespace tarvo::reports::record_book
