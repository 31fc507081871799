#pragma once
// A1-style addresses as the operations take them ("A9", "$B$2", "A1:I14").
#include <string_view>

#include "tarvo/sheet/model.h"

namespace tarvo::sheet::detail {

// The area an address names. Throws SheetError for text that is no address
// or lies outside the grid.
CellArea ParseAddress(std::string_view text);

// The smallest area holding the areas both addresses name, parsed in order
// (the second not again when it is the same text).
CellArea SpanOfAddresses(std::string_view a, std::string_view b);

// The smallest area holding both.
CellArea Span(const CellArea& a, const CellArea& b);

// Throws SheetError unless the area lies inside the grid (inline: every
// cell handle passes here).
[[noreturn]] void FailOutsideGrid();
inline void CheckInGrid(const CellArea& area) {
    if (area.firstRow < 1 || area.firstColumn < 1 || area.lastRow > kMaxRows ||
        area.lastColumn > kMaxColumns || area.firstRow > area.lastRow ||
        area.firstColumn > area.lastColumn) {
        FailOutsideGrid();
    }
}

// Shifts the area so that its top-left lands at (row, column) of `base`'s
// coordinate system, where (1, 1) is base's top-left.
inline CellArea Relative(const CellArea& base, const CellArea& area) {
    return {base.firstRow + area.firstRow - 1, base.firstColumn + area.firstColumn - 1,
            base.firstRow + area.lastRow - 1, base.firstColumn + area.lastColumn - 1};
}

// The cell at (row, column) of `base`, checked to lie inside the grid.
inline CellArea CellOf(const CellArea& base, int row, int column) {
    const CellArea cell = Relative(base, {row, column, row, column});
    CheckInGrid(cell);
    return cell;
}

}  // namespace tarvo::sheet::detail
