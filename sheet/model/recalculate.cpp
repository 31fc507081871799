#include "evaluator.h"

#include <vector>

#include "tarvo/platform/job_pool.h"
#include "tarvo/platform/ordered_jobs.h"
#include "tarvo/sheet/model.h"

namespace tarvo::sheet {

namespace {

void RecalculateSheet(WorksheetModel& sheet, detail::Evaluator& evaluator) {
    for (std::size_t r = 0; r < sheet.rows.size(); ++r) {
        auto& cells = sheet.rows[r].cells;
        for (std::size_t c = 0; c < cells.size(); ++c) {
            if (Formula* formula = cells[c].GetFormula()) {
                formula->cached = evaluator.EvaluateFormula(sheet, static_cast<int>(r + 1),
                                                            static_cast<int>(c + 1), *formula);
            }
        }
    }
}

bool SharesAFormula(const WorksheetModel& sheet) {
    for (const Row& row : sheet.rows) {
        for (const Cell& cell : row.cells) {
            if (cell.SharesFormula()) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

// A formula refers only to cells of its own sheet, so a sheet whose formulas
// are its own alone comes out the same whatever was evaluated before it: it
// is recalculated by a job with an evaluator of its own. A formula held by
// cells of several sheets is evaluated once, in the first of them, by one
// evaluator going through the sheets in order; the sheets with a formula
// held elsewhere go through that one evaluator here, in order, after the
// jobs (which touch none of their formulas).
void WorkbookModel::Recalculate(platform::JobPool* pool) {
    if (pool == nullptr || pool->WorkerCount() < 2 || sheets.size() < 2) {
        detail::Evaluator evaluator;
        for (const auto& sheet : sheets) {
            RecalculateSheet(*sheet, evaluator);
        }
        return;
    }
    // Taken in the sheets' order; however this ends, no job outlives the call.
    platform::OrderedJobs<bool> recalculatedApart(*pool);
    for (const auto& sheet : sheets) {
        recalculatedApart.Submit([&sheet = *sheet] {
            if (SharesAFormula(sheet)) {
                return false;
            }
            detail::Evaluator evaluator;
            RecalculateSheet(sheet, evaluator);
            return true;
        });
    }
    std::vector<WorksheetModel*> left;
    for (const auto& sheet : sheets) {
        if (!recalculatedApart.TakeFirst()) {
            left.push_back(sheet.get());
        }
    }
    detail::Evaluator evaluator;
    for (WorksheetModel* sheet : left) {
        RecalculateSheet(*sheet, evaluator);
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
