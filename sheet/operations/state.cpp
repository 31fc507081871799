#include "state.h"

#include <algorithm>
#include <new>

#include "formula_rows.h"

namespace tarvo::sheet::detail {

void Fail(const std::string& message) {
    throw SheetError(message);
}

SheetState::SheetState(WorkbookState& owner, WorksheetModel& sheet) : book(&owner), model(&sheet) {
    IndexContent();
}

void SheetState::IndexContent() {
    formulasByLastRow.clear();
    wholeSheetChanges.clear();
    tallestMerge = 1;
    model->SortMerges();
    for (const CellArea& m : model->merges) {
        tallestMerge = std::max(tallestMerge, m.lastRow - m.firstRow + 1);
    }
    for (Row& row : model->rows) {
        for (Cell& cell : row.cells) {
            if (cell.HasFormula()) {
                IndexFormula(cell.FormulaHandle());
            }
        }
    }
}

void SheetState::IndexFormula(const std::shared_ptr<Formula>& formula) {
    if (const int last = LastReferencedRow(formula->tokens); last > 0) {
        formulasByLastRow.emplace(last, formula);
    }
}

RangeAnchor* SheetState::NewAnchor(const std::shared_ptr<SheetState>& self, const CellArea& area) {
    if (firstFreeSlot_ == nullptr) {
        constexpr std::size_t kSlotsPerBlock = 64;
        anchorBlocks_.push_back(std::make_unique<AnchorSlot[]>(kSlotsPerBlock));
        AnchorSlot* block = anchorBlocks_.back().get();
        for (std::size_t i = 0; i < kSlotsPerBlock; ++i) {
            block[i].nextFree = i + 1 < kSlotsPerBlock ? &block[i + 1] : nullptr;
        }
        firstFreeSlot_ = block;
    }
    if (anchorsInUse_ == 0) {
        keptAlive = self;
    }
    ++anchorsInUse_;
    AnchorSlot* slot = firstFreeSlot_;
    firstFreeSlot_ = slot->nextFree;
    auto* anchor = new (slot->bytes) RangeAnchor();
    anchor->sheet = this;
    anchor->area = area;
    return anchor;
}

bool SheetState::FreeAnchor(RangeAnchor* anchor) noexcept {
    anchor->~RangeAnchor();
    auto* slot = reinterpret_cast<AnchorSlot*>(anchor);
    slot->nextFree = firstFreeSlot_;
    firstFreeSlot_ = slot;
    return --anchorsInUse_ == 0;
}

namespace {

// The last reference to an anchor is gone: unlink it and give it back to its
// sheet. The sheet (and its workbook) is kept alive until the slot is back.
void ReleaseAnchor(RangeAnchor* anchor) noexcept {
    SheetState* sheet = anchor->sheet;
    if (anchor->linked) {
        sheet->UnregisterRange(*anchor);
    }
    if (sheet->FreeAnchor(anchor)) {
        // The last anchor: the sheet may go with this reference, after which
        // nothing here touches it.
        const std::shared_ptr<SheetState> last = std::move(sheet->keptAlive);
    }
}

}  // namespace

AnchorRef::AnchorRef(RangeAnchor* anchor) noexcept : anchor_(anchor) {
    if (anchor_ != nullptr) {
        ++anchor_->references;
    }
}

AnchorRef::AnchorRef(const AnchorRef& other) noexcept : anchor_(other.anchor_) {
    if (anchor_ != nullptr) {
        ++anchor_->references;
    }
}

AnchorRef::~AnchorRef() {
    if (anchor_ != nullptr && --anchor_->references == 0) {
        ReleaseAnchor(anchor_);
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
