// The operations that read and write .xls files, over the file layer.
#include "operations/handle_access.h"
#include "tarvo/sheet/xls_file.h"

namespace tarvo::sheet {

Workbook Workbooks::OpenWorkbook(const std::filesystem::path& path) {
    if (!app_) {
        throw SheetError("表格程序对象为空");
    }
    app_->CheckRunning();
    WorkbookModel model = xls::ReadWorkbookFile(path);
    return detail::HandleAccess::MakeWorkbook(app_->Adopt(std::move(model)));
}

void Worksheet::SaveSheetAs(const std::filesystem::path& path, platform::JobPool* pool) {
    auto& sheet = detail::OpenSheet(sheet_);
    xls::SaveWorkbookFile(sheet.book->model, path, pool);
}

}  // namespace tarvo::sheet
