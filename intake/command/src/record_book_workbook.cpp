#include "record_book_workbook.h"

#include "command_messages.h"
#include "tarvo/reports/writer_environment.h"

namespace tarvo::intake {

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
    // Closing an in-memory workbook unsaved cannot leave anything on disk; a
    // failure here must not hide the error that brought us here.
    try {
        if (context_.workbook) {
            context_.workbook.CloseWorkbook();
        }
        if (context_.workbooks) {
            context_.workbooks.CloseWorkbooks();
        }
        if (context_.application) {
            context_.application.QuitApplication();
        }
    } catch (...) {
    }
    sheet::ReleaseObject(context_.worksheet);
    sheet::ReleaseObject(context_.worksheets);
    sheet::ReleaseObject(context_.workbook);
    sheet::ReleaseObject(context_.workbooks);
    sheet::ReleaseObject(context_.application);
}

}  // namespace tarvo::intake
