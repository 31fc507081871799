// A copy of a workbook model that shares nothing with the original.
#include <memory>

#include "tarvo/sheet/model.h"

namespace tarvo::sheet {

WorksheetModel CopyWorksheetModel(const WorksheetModel& sheet) {
    WorksheetModel copy = sheet;
    // A copied cell shares its formula (and its cached result) with the
    // original; each copy gets a formula of its own.
    for (Row& row : copy.rows) {
        for (Cell& cell : row.cells) {
            if (const Formula* formula = cell.GetFormula()) {
                cell.SetFormula(std::make_shared<Formula>(*formula));
            }
        }
    }
    return copy;
}

WorkbookModel CopyWorkbookModel(const WorkbookModel& book) {
    WorkbookModel copy;
    copy.sheets.reserve(book.sheets.size());
    for (const auto& sheet : book.sheets) {
        copy.sheets.push_back(std::make_unique<WorksheetModel>(CopyWorksheetModel(*sheet)));
    }
    copy.formats = book.formats;
    copy.palette = book.palette;
    copy.activeSheet = book.activeSheet;
    copy.addedSheetCounter = book.addedSheetCounter;
    copy.title = book.title;
    copy.notCarriedOver = book.notCarriedOver;
    return copy;
}

}  // namespace tarvo::sheet
