#include "record_book_workbook.h"

#include "command_messages.h"
#include "tarvo/reports/spreadsheet_context.h"
#include "tarvo/reports/writer_environment.h"

namespace tarvo::command {

RecordBookWorkbook::~RecordBookWorkbook() {
    Close();
}

bool RecordBookWorkbook::Start() {
    if (!sheet::StartApplication(context_.application)) {
        return false;
    }
    context_.application.SetVisible(false);
    context_.application.SetWindowState(2);
    context_.application.SetUserControl(false);
    context_.workbooks = context_.application.GetWorkbooks();
    return true;
}

void RecordBookWorkbook::OpenTemplate(const std::filesystem::path& templatePath,
                                      reports::Prompts& prompts) {
    context_.workbook = context_.workbooks.OpenWorkbook(templatePath);
    context_.worksheets = context_.workbook.GetWorksheets();
    context_.worksheet = context_.worksheets.GetSheet(std::string("sheet1"));
    const auto& parts = context_.workbook.Model().notCarriedOver;
    if (!parts.empty()) {
        prompts.ShowMessage(
            TemplatePartsWarning(reports::Utf8FromPath(templatePath.filename()), parts), "",
            reports::MessageIcon::Warning);
    }
}

void RecordBookWorkbook::SaveAndClose(const std::filesystem::path& path) {
    context_.worksheet.SaveSheetAs(path);
    Close();
}

void RecordBookWorkbook::Close() noexcept {
    reports::DiscardContext(context_);
}

}  // namespace tarvo::command
