#include "tarvo/reports/format3/worksheet_row_sink.h"

#include <array>
#include <utility>

namespace tarvo::reports::format3 {
namespace {

// Columns holding one value per point: A, B, D, F, H, I, J, K, L. C, E and G
// keep one value per row (first and second reading).
constexpr std::array<int, 9> kMergedColumns = {1, 2, 4, 6, 8, 9, 10, 11, 12};

}  // namespace

void MergeRowPair(sheet::Worksheet& sheet, int row) {
    for (const int column : kMergedColumns) {
        sheet::Range cells = sheet.GetCells();
        sheet::Range pair = cells.GetCell(row, column).Resize(2, 1);
        pair.Merge();
    }
}

WorksheetRowSink::WorksheetRowSink(sheet::Worksheet sheet)
    : sheet_(std::move(sheet)), cells_(sheet_.GetCells()) {}

void WorksheetRowSink::PrepareRowPair(int row) {
    const std::string number = std::to_string(row);
    sheet::Range rowRange = sheet_.GetRange("A" + number, "L" + number).GetEntireRow();
    // The range follows its row down, so the second insert lands below the
    // first: two blank rows at `row` and `row + 1`, formatted like the row above.
    rowRange.InsertCells(1);
    rowRange.InsertCells(1);
    MergeRowPair(sheet_, row);
    cells_ = sheet_.GetCells();
}

void WorksheetRowSink::PutCell(int row, int column, const std::string& text) {
    cells_.SetCell(row, column, text);
}

void WorksheetRowSink::Release() {
    sheet::ReleaseObject(cells_);
    sheet::ReleaseObject(sheet_);
}

}  // namespace tarvo::reports::format3
