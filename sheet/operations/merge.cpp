// Merging: the range grows to hold every merged area it touches (repeated
// until nothing more is touched) and becomes one merged area; only the
// top-left value stays.
#include <algorithm>

#include "address.h"
#include "handle_access.h"

namespace tarvo::sheet {

namespace detail {

namespace {

// std::lower_bound over the sorted merged areas, searched from the end
// first in growing steps: the layouts insert and merge around the rows they
// have just written, among the last few areas of a long list, and a plain
// binary search over the whole list would touch memory all over it.
template <class Key, class Less>
std::vector<CellArea>::iterator LowerBoundFromEnd(std::vector<CellArea>& merges, const Key& key,
                                                  Less less) {
    std::size_t hi = merges.size();
    std::size_t lo = hi;
    for (std::size_t step = 1; lo > 0; step *= 2) {
        lo = hi > step ? hi - step : 0;
        if (less(merges[lo], key)) {
            break;  // everything from hi on is not less than key, merges[lo] is
        }
        hi = lo;
    }
    return std::lower_bound(merges.begin() + static_cast<std::ptrdiff_t>(lo),
                            merges.begin() + static_cast<std::ptrdiff_t>(hi), key, less);
}

}  // namespace

// The first merged area that may reach row `row` or below it.
std::vector<CellArea>::iterator FirstMergeReaching(SheetState& sheet, int row) {
    const int from = row - sheet.tallestMerge + 1;
    return LowerBoundFromEnd(sheet.model->merges, from,
                             [](const CellArea& m, int r) { return m.firstRow < r; });
}

}  // namespace detail

namespace {

// Joins `area` (inside the grid) into one merged area: the work of Merge.
void MergeArea(detail::SheetState& sheet, CellArea area) {
    auto& merges = sheet.model->merges;
    for (bool grew = true; grew;) {
        grew = false;
        for (auto it = detail::FirstMergeReaching(sheet, area.firstRow);
             it != merges.end() && it->firstRow <= area.lastRow; ++it) {
            if (it->Intersects(area)) {
                const CellArea grown = detail::Span(area, *it);
                if (grown != area) {
                    area = grown;
                    grew = true;
                }
            }
        }
    }
    // Only the areas near the range can touch it: remove those it now holds.
    {
        const auto from = detail::FirstMergeReaching(sheet, area.firstRow);
        const auto to = std::find_if(
            from, merges.end(), [&area](const CellArea& m) { return m.firstRow > area.lastRow; });
        merges.erase(
            std::remove_if(from, to, [&area](const CellArea& m) { return m.Intersects(area); }),
            to);
    }
    if (area.firstRow == area.lastRow && area.firstColumn == area.lastColumn) {
        return;  // a single cell is no merged area
    }
    const auto at =
        detail::LowerBoundFromEnd(merges, area, [](const CellArea& m, const CellArea& a) {
            return m.firstRow != a.firstRow ? m.firstRow < a.firstRow
                                            : m.firstColumn < a.firstColumn;
        });
    merges.insert(at, area);
    sheet.tallestMerge = std::max(sheet.tallestMerge, area.lastRow - area.firstRow + 1);

    WorksheetModel& model = *sheet.model;
    const int lastRow = std::min(area.lastRow, static_cast<int>(model.rows.size()));
    for (int r = area.firstRow; r <= lastRow; ++r) {
        auto& cells = model.rows[static_cast<std::size_t>(r - 1)].cells;
        const int lastColumn = std::min(area.lastColumn, static_cast<int>(cells.size()));
        for (int c = area.firstColumn; c <= lastColumn; ++c) {
            if (r == area.firstRow && c == area.firstColumn) {
                continue;
            }
            Cell& cell = cells[static_cast<std::size_t>(c - 1)];
            cell.Clear();
        }
    }
}

}  // namespace

void Range::Merge() {
    auto& anchor = detail::OpenRange(anchor_);
    MergeArea(*anchor.sheet, anchor.area);
}

void Range::MergeCells(int row, int column, int rows, int columns) {
    auto& anchor = detail::OpenRange(anchor_);
    // The checks of GetCell, Resize and the resized handle, in that order.
    const CellArea cell = detail::CellOf(anchor.area, row, column);
    if (rows < 1 || columns < 1) {
        detail::Fail("区域的行数和列数至少为1");
    }
    const CellArea area{cell.firstRow, cell.firstColumn, cell.firstRow + rows - 1,
                        cell.firstColumn + columns - 1};
    detail::CheckInGrid(area);
    MergeArea(*anchor.sheet, area);
}

}  // namespace tarvo::sheet
