#include "tarvo/reports/spreadsheet_context.h"

namespace tarvo::reports {
namespace {

void ReleaseAll(sheet::SpreadsheetContext& context) noexcept {
    sheet::ReleaseObject(context.worksheet);
    sheet::ReleaseObject(context.worksheets);
    sheet::ReleaseObject(context.workbook);
    sheet::ReleaseObject(context.workbooks);
    sheet::ReleaseObject(context.application);
}

}  // namespace

void CloseContext(sheet::SpreadsheetContext& context) {
    context.workbook.CloseWorkbook();
    context.workbooks.CloseWorkbooks();
    context.application.QuitApplication();
    ReleaseAll(context);
}

void DiscardContext(sheet::SpreadsheetContext& context) noexcept {
    try {
        if (context.workbook) {
            context.workbook.CloseWorkbook();
        }
        if (context.workbooks) {
            context.workbooks.CloseWorkbooks();
        }
        if (context.application) {
            context.application.QuitApplication();
        }
    } catch (...) {
        // Already on the way out of a failed or unsaved report.
    }
    ReleaseAll(context);
}

}  // namespace tarvo::reports
