// Inserting rows above an entire-row range. The work is proportional to what
// moves: the rows below (a vector insert), the merged areas from the insert
// down, the formulas that reference those rows (by their index) and the live
// range handles; the rows above are not visited.
#include <algorithm>

#include "address.h"
#include "formula_rows.h"
#include "handle_access.h"

namespace tarvo::sheet {

using detail::Fail;

namespace detail {
std::vector<CellArea>::iterator FirstMergeReaching(SheetState& sheet, int row);
}

namespace {

// Rows from `atRow` down moved `count` rows: where an area now stands.
// Returns false when it was pushed wholly off the grid.
bool ShiftArea(CellArea& area, int atRow, int count) {
    if (area.firstRow >= atRow) {
        area.firstRow += count;
        area.lastRow = std::min(area.lastRow + count, kMaxRows);
        return area.firstRow <= kMaxRows;
    }
    if (area.lastRow >= atRow) {
        area.lastRow = std::min(area.lastRow + count, kMaxRows);  // the insert falls inside: grow
    }
    return true;
}

void CheckNothingPushedOff(detail::SheetState& sheet, int atRow, int count) {
    const WorksheetModel& model = *sheet.model;
    for (std::size_t r = static_cast<std::size_t>(std::max(atRow - 1, kMaxRows - count));
         r < model.rows.size(); ++r) {
        for (const Cell& cell : model.rows[r].cells) {
            if (!cell.IsEmpty()) {
                Fail("不能插入行：工作表末尾的非空单元格将被移出工作表（工作表最多65536行）");
            }
        }
    }
    for (auto it = detail::FirstMergeReaching(sheet, atRow); it != sheet.model->merges.end();
         ++it) {
        if (it->lastRow >= atRow && it->lastRow + count > kMaxRows) {
            Fail("不能插入行：合并单元格将被移出工作表（工作表最多65536行）");
        }
    }
}

// New rows take the formats and height of the row above, not its values or
// merges. Empty rows are put in place first and then given the formats, so
// nothing is copied twice.
void MoveRows(WorksheetModel& model, int atRow, int count) {
    auto& rows = model.rows;
    const auto at = static_cast<std::size_t>(atRow - 1);
    const bool rowAbove = atRow >= 2 && rows.size() >= at;  // stored, so it may have formats
    if (!rowAbove && rows.size() <= at) {
        return;  // nothing stands there, below or above
    }
    rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(at), static_cast<std::size_t>(count),
                Row{});
    if (rowAbove) {
        const Row& above = rows[at - 1];
        for (std::size_t k = at; k < at + static_cast<std::size_t>(count); ++k) {
            Row& row = rows[k];
            row.heightTwips = above.heightTwips;
            row.format = above.format;
            row.cells.resize(above.cells.size());
            for (std::size_t c = 0; c < above.cells.size(); ++c) {
                row.cells[c].format = above.cells[c].format;
            }
        }
    }
    if (rows.size() > static_cast<std::size_t>(kMaxRows)) {
        rows.resize(static_cast<std::size_t>(kMaxRows));
    }
}

void MoveMerges(detail::SheetState& sheet, int atRow, int count) {
    for (auto it = detail::FirstMergeReaching(sheet, atRow); it != sheet.model->merges.end();
         ++it) {
        ShiftArea(*it, atRow, count);
        sheet.tallestMerge = std::max(sheet.tallestMerge, it->lastRow - it->firstRow + 1);
    }
}

void MoveFormulaReferences(detail::SheetState& sheet, int atRow, int count) {
    auto& index = sheet.formulasByLastRow;
    const auto from = index.lower_bound(atRow);
    std::vector<std::shared_ptr<Formula>> affected;
    for (auto it = from; it != index.end(); ++it) {
        if (auto formula = it->second.lock()) {
            affected.push_back(std::move(formula));
        }
    }
    index.erase(from, index.end());
    for (auto& formula : affected) {
        detail::ShiftRowsInFormula(formula->tokens, atRow, count);
        sheet.IndexFormula(formula);
    }
}

void MoveLiveRanges(detail::SheetState& sheet, int atRow, int count) {
    sheet.ForEachLiveRange([&](detail::RangeAnchor& anchor) {
        if (!anchor.lost && !ShiftArea(anchor.area, atRow, count)) {
            anchor.lost = true;
        }
    });
}

void MovePrintSettings(WorksheetModel& model, int atRow, int count) {
    if (model.printArea && !ShiftArea(*model.printArea, atRow, count)) {
        model.printArea.reset();
    }
    if (model.printTitleRows) {
        CellArea rows{model.printTitleRows->first, 1, model.printTitleRows->second, 1};
        if (ShiftArea(rows, atRow, count)) {
            model.printTitleRows = std::make_pair(rows.firstRow, rows.lastRow);
        } else {
            model.printTitleRows.reset();
        }
    }
}

// Inserts as many rows as `area` (whole rows) is high above it: the work of
// InsertCells.
void InsertRowsAbove(detail::SheetState& sheet, const CellArea& area) {
    const int atRow = area.firstRow;
    const int count = area.lastRow - area.firstRow + 1;
    CheckNothingPushedOff(sheet, atRow, count);

    MoveRows(*sheet.model, atRow, count);
    MoveMerges(sheet, atRow, count);
    MoveFormulaReferences(sheet, atRow, count);
    MoveLiveRanges(sheet, atRow, count);
    MovePrintSettings(*sheet.model, atRow, count);
}

}  // namespace

void Range::InsertCells(int /*shift: rows always move down*/) {
    auto& anchor = detail::OpenRange(anchor_);
    const CellArea area = anchor.area;
    if (area.firstColumn != 1 || area.lastColumn != kMaxColumns) {
        Fail("只能插入整行：请在整行区域上插入");
    }
    InsertRowsAbove(*anchor.sheet, area);
}

void Range::InsertRowAt(int row, int /*shift: rows always move down*/) {
    auto& anchor = detail::OpenRange(anchor_);
    // The checks of GetCell and of the entire row's handle.
    const CellArea cell = detail::CellOf(anchor.area, row, 1);
    InsertRowsAbove(*anchor.sheet, {cell.firstRow, 1, cell.firstRow, kMaxColumns});
}

}  // namespace tarvo::sheet
