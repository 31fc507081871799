#include "evaluator.h"
#include "tarvo/sheet/model.h"

namespace tarvo::sheet {

void WorkbookModel::Recalculate() {
    detail::Evaluator evaluator;
    for (const auto& sheet : sheets) {
        for (std::size_t r = 0; r < sheet->rows.size(); ++r) {
            auto& cells = sheet->rows[r].cells;
            for (std::size_t c = 0; c < cells.size(); ++c) {
                Cell& cell = cells[c];
                if (Formula* formula = cell.GetFormula()) {
                    formula->cached = evaluator.EvaluateFormula(*sheet, static_cast<int>(r + 1),
                                                                static_cast<int>(c + 1), *formula);
                }
            }
        }
    }
}

Value EvaluateCell(const WorkbookModel& /*book*/, const WorksheetModel& sheet, int row,
                   int column) {
    const Cell* cell = sheet.FindCell(row, column);
    if (cell == nullptr) {
        return {};
    }
    const Formula* formula = cell->GetFormula();
    if (formula == nullptr) {
        return cell->GetValue();
    }
    detail::Evaluator evaluator;
    return evaluator.EvaluateFormula(sheet, row, column, *formula);
}

std::string CellText(const WorkbookModel& book, const WorksheetModel& sheet, int row, int column) {
    const Cell* cell = sheet.FindCell(row, column);
    if (cell == nullptr) {
        return {};
    }
    return DisplayText(EvaluateCell(book, sheet, row, column),
                       book.formats.Get(cell->format).numberFormat);
}

}  // namespace tarvo::sheet
