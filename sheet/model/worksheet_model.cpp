#include <algorithm>

#include "tarvo/sheet/model.h"

namespace tarvo::sheet {

const Cell* WorksheetModel::FindCell(int row, int column) const {
    if (row < 1 || column < 1 || row > static_cast<int>(rows.size())) {
        return nullptr;
    }
    const Row& r = rows[static_cast<std::size_t>(row - 1)];
    if (column > static_cast<int>(r.cells.size())) {
        return nullptr;
    }
    return &r.cells[static_cast<std::size_t>(column - 1)];
}

FormatId WorksheetModel::DefaultFormat(int row, int column) const {
    if (row >= 1 && row <= static_cast<int>(rows.size())) {
        const Row& r = rows[static_cast<std::size_t>(row - 1)];
        if (r.format) {
            return *r.format;
        }
    }
    if (column >= 1 && column <= static_cast<int>(columns.size())) {
        const ColumnInfo& c = columns[static_cast<std::size_t>(column - 1)];
        if (c.format) {
            return *c.format;
        }
    }
    return sheetFormat.value_or(0);
}

Cell& WorksheetModel::GrowToCell(int row, int column) {
    if (static_cast<int>(rows.size()) < row) {
        rows.resize(static_cast<std::size_t>(row));
    }
    Row& r = rows[static_cast<std::size_t>(row - 1)];
    // Storage between the last cell and the new one is filled with cells of
    // their default format, so they look exactly as missing cells would.
    while (static_cast<int>(r.cells.size()) < column) {
        Cell filler;
        filler.format = DefaultFormat(row, static_cast<int>(r.cells.size()) + 1);
        r.cells.push_back(std::move(filler));
    }
    return r.cells[static_cast<std::size_t>(column - 1)];
}

int WorksheetModel::LastUsedRow() const {
    for (int row = static_cast<int>(rows.size()); row >= 1; --row) {
        for (const Cell& cell : rows[static_cast<std::size_t>(row - 1)].cells) {
            if (!cell.IsEmpty()) {
                return row;
            }
        }
    }
    return 0;
}

void WorksheetModel::SortMerges() {
    std::sort(merges.begin(), merges.end(), [](const CellArea& a, const CellArea& b) {
        return a.firstRow != b.firstRow ? a.firstRow < b.firstRow : a.firstColumn < b.firstColumn;
    });
}

}  // namespace tarvo::sheet
