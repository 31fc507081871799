// Merging: the range grows to hold every merged area it touches (repeated
// until nothing more is touched) and becomes one merged area; only the
// top-left value stays.
#include <algorithm>

#include "address.h"
#include "handle_access.h"

namespace tarvo::sheet {

namespace detail {

// The first merged area that may reach row `row` or below it.
std::vector<CellArea>::iterator FirstMergeReaching(SheetState& sheet, int row) {
    auto& merges = sheet.model->merges;
    const int from = row - sheet.tallestMerge + 1;
    return std::lower_bound(merges.begin(), merges.end(), from,
                            [](const CellArea& m, int r) { return m.firstRow < r; });
}

}  // namespace detail

void Range::Merge() {
    auto& anchor = detail::OpenRange(anchor_);
    detail::SheetState& sheet = *anchor.sheet;
    auto& merges = sheet.model->merges;
    CellArea area = anchor.area;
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
    const auto at = std::lower_bound(
        merges.begin(), merges.end(), area, [](const CellArea& m, const CellArea& a) {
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
            cell.formula.reset();
            cell.value = std::monostate{};
        }
    }
}

}  // namespace tarvo::sheet
