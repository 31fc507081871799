#pragma once
// What stands behind the handles of spreadsheet.h: the open workbooks, and
// per sheet the indexes that keep row inserts cheap on long sheets.
#include <cstddef>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "format_change.h"
#include "tarvo/sheet/spreadsheet.h"

namespace tarvo::sheet::detail {

struct WorkbookState;

// What a Range handle stands for. Anchors that can move with row inserts
// are linked into their sheet's list for as long as they live, so an insert
// visits the live ones only and a dropped handle costs nothing later.
struct RangeAnchor {
    SheetState* sheet = nullptr;  // kept alive while it has anchors (SheetState::keptAlive)
    CellArea area;
    bool lost = false;  // pushed off the grid by row inserts
    RangeAnchor* previousLive = nullptr;
    RangeAnchor* nextLive = nullptr;
    bool linked = false;
    int references = 0;  // AnchorRefs; the last one gives the anchor back to its sheet

    RangeAnchor() = default;
    RangeAnchor(const RangeAnchor&) = delete;
    RangeAnchor& operator=(const RangeAnchor&) = delete;
};

struct SheetState {
    WorkbookState* book = nullptr;
    WorksheetModel* model = nullptr;

    // Formulas of the sheet by the largest row they reference: an insert
    // visits only those that reach the moved rows. Entries of overwritten
    // formulas expire and are dropped when met.
    std::multimap<int, std::weak_ptr<Formula>> formulasByLastRow;
    // Range handles that follow row inserts, linked through their anchors.
    RangeAnchor* firstLive = nullptr;
    // No merged area is taller than this (kept an upper bound), so the areas
    // near a row are found from the sorted list without scanning it all.
    int tallestMerge = 1;
    // Whole-sheet format changes that still hold for every cell, row, column
    // and the sheet format: applying one again costs nothing.
    std::vector<FormatChange> wholeSheetChanges;

    SheetState(WorkbookState& owner, WorksheetModel& sheet);
    SheetState(const SheetState&) = delete;
    SheetState& operator=(const SheetState&) = delete;
    // Builds the indexes below (all but the live ranges) afresh from the
    // model, after its content was replaced as a whole.
    void IndexContent();
    // While the sheet has anchors, this reference to itself (aliasing the
    // workbook state) keeps the sheet and its workbook alive: taken with the
    // first anchor and let go with the last, so that making and dropping a
    // handle touches no shared count.
    std::shared_ptr<SheetState> keptAlive;

    // A fresh anchor of this sheet (no references yet); `self` is this sheet's
    // shared state, taken when it is the first anchor.
    RangeAnchor* NewAnchor(const std::shared_ptr<SheetState>& self, const CellArea& area);
    // Gives an anchor back; true for the last one, after which the caller
    // lets `keptAlive` go once it is done with the sheet.
    [[nodiscard]] bool FreeAnchor(RangeAnchor* anchor) noexcept;
    void IndexFormula(const std::shared_ptr<Formula>& formula);
    // Links an anchor that follows row inserts (ranges over all rows never move).
    void RegisterRange(RangeAnchor& anchor) {
        if (anchor.linked || (anchor.area.firstRow == 1 && anchor.area.lastRow == kMaxRows)) {
            return;
        }
        anchor.previousLive = nullptr;
        anchor.nextLive = firstLive;
        if (firstLive != nullptr) {
            firstLive->previousLive = &anchor;
        }
        firstLive = &anchor;
        anchor.linked = true;
    }
    void UnregisterRange(RangeAnchor& anchor) {
        if (anchor.previousLive != nullptr) {
            anchor.previousLive->nextLive = anchor.nextLive;
        } else {
            firstLive = anchor.nextLive;
        }
        if (anchor.nextLive != nullptr) {
            anchor.nextLive->previousLive = anchor.previousLive;
        }
        anchor.previousLive = anchor.nextLive = nullptr;
        anchor.linked = false;
    }
    // Calls f(anchor) for every live anchor.
    template <class F>
    void ForEachLiveRange(F&& f) {
        for (RangeAnchor* a = firstLive; a != nullptr; a = a->nextLive) {
            f(*a);
        }
    }
    // Gives a cell, row or column a new format, dropping whole-sheet changes
    // that no longer hold.
    void FormatChanged(FormatId newFormat) {
        if (!wholeSheetChanges.empty()) {
            DropBrokenWholeSheetChanges(newFormat);
        }
    }
    void DropBrokenWholeSheetChanges(FormatId newFormat);

  private:
    // Anchor storage: blocks of slots; a free slot holds the next free one.
    union AnchorSlot {
        AnchorSlot* nextFree;
        alignas(RangeAnchor) std::byte bytes[sizeof(RangeAnchor)];
    };
    std::vector<std::unique_ptr<AnchorSlot[]>> anchorBlocks_;
    AnchorSlot* firstFreeSlot_ = nullptr;
    std::size_t anchorsInUse_ = 0;
};

struct WorkbookState {
    WorkbookModel model;
    FormatTransitions transitions;
    bool closed = false;
    std::unordered_map<const WorksheetModel*, std::unique_ptr<SheetState>> sheetStates;

    void CheckOpen() const {
        if (closed) {
            FailClosed();
        }
    }
    [[noreturn]] static void FailClosed();
    SheetState& StateOf(WorksheetModel& sheet);
    void Close();
};

struct ApplicationState {
    std::vector<std::shared_ptr<WorkbookState>> workbooks;
    bool visible = false, userControl = false;
    int windowState = 0;
    bool quit = false;

    void CheckRunning() const;
    std::shared_ptr<WorkbookState> Adopt(WorkbookModel model);
};

// A handle to one sheet, keeping its workbook alive.
std::shared_ptr<SheetState> SheetHandle(const std::shared_ptr<WorkbookState>& book,
                                        WorksheetModel& sheet);

[[noreturn]] void Fail(const std::string& message);

}  // namespace tarvo::sheet::detail
