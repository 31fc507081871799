#include "state.h"

#include <algorithm>

#include "formula_rows.h"

namespace tarvo::sheet::detail {

void Fail(const std::string& message) {
    throw SheetError(message);
}

SheetState::SheetState(WorkbookState& owner, WorksheetModel& sheet) : book(&owner), model(&sheet) {
    model->SortMerges();
    for (const CellArea& m : model->merges) {
        tallestMerge = std::max(tallestMerge, m.lastRow - m.firstRow + 1);
    }
    for (Row& row : model->rows) {
        for (Cell& cell : row.cells) {
            if (cell.formula) {
                IndexFormula(cell.formula);
            }
        }
    }
}

void SheetState::IndexFormula(const std::shared_ptr<Formula>& formula) {
    if (const int last = LastReferencedRow(formula->tokens); last > 0) {
        formulasByLastRow.emplace(last, formula);
    }
}

RangeAnchor::~RangeAnchor() {
    if (linked) {
        sheet->UnregisterRange(*this);
    }
}

void SheetState::DropBrokenWholeSheetChanges(FormatId newFormat) {
    const CellFormat& format = book->model.formats.Get(newFormat);
    std::erase_if(wholeSheetChanges,
                  [&format](const FormatChange& change) { return !change.HoldsIn(format); });
}

void WorkbookState::FailClosed() {
    Fail("工作簿已经关闭，不能再操作");
}

SheetState& WorkbookState::StateOf(WorksheetModel& sheet) {
    auto& state = sheetStates[&sheet];
    if (!state) {
        state = std::make_unique<SheetState>(*this, sheet);
    }
    return *state;
}

void WorkbookState::Close() {
    closed = true;
    // Sheet objects stay (handles may still point at them); their content goes.
    for (auto& sheet : model.sheets) {
        *sheet = WorksheetModel{};
    }
    for (auto& [sheet, state] : sheetStates) {
        state->formulasByLastRow.clear();
        state->wholeSheetChanges.clear();
    }
    model.formats = FormatTable{};
    transitions = FormatTransitions{};
}

void ApplicationState::CheckRunning() const {
    if (quit) {
        Fail("表格程序已经退出，不能再操作");
    }
}

std::shared_ptr<WorkbookState> ApplicationState::Adopt(WorkbookModel model) {
    auto state = std::make_shared<WorkbookState>();
    state->model = std::move(model);
    state->model.addedSheetCounter = 0;
    std::erase_if(workbooks, [](const std::shared_ptr<WorkbookState>& b) { return b->closed; });
    workbooks.push_back(state);
    return state;
}

std::shared_ptr<SheetState> SheetHandle(const std::shared_ptr<WorkbookState>& book,
                                        WorksheetModel& sheet) {
    return std::shared_ptr<SheetState>(book, &book->StateOf(sheet));
}

}  // namespace tarvo::sheet::detail
