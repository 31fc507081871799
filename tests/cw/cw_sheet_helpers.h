#pragma once
// Reading cells of the engine's model in the CW tests.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "tarvo/sheet/model.h"

namespace tarvo::reports::cw::testing {

inline sheet::Value ValueAt(const sheet::WorksheetModel& sheet, int row, int column) {
    const sheet::Cell* cell = sheet.FindCell(row, column);
    return cell ? cell->GetValue() : sheet::Value{};
}

// The number in a cell; fails the test when the cell holds something else.
inline double NumberAt(const sheet::WorksheetModel& sheet, int row, int column) {
    const sheet::Value value = ValueAt(sheet, row, column);
    if (const double* number = std::get_if<double>(&value)) {
        return *number;
    }
    ADD_FAILURE() << "no number at row " << row << " column " << column;
    return -9999.0;
}

inline std::string TextAt(const sheet::WorksheetModel& sheet, int row, int column) {
    const sheet::Value value = ValueAt(sheet, row, column);
    if (const std::string* text = std::get_if<std::string>(&value)) {
        return *text;
    }
    return "<not text>";
}

inline bool IsEmptyAt(const sheet::WorksheetModel& sheet, int row, int column) {
    return std::holds_alternative<std::monostate>(ValueAt(sheet, row, column));
}

inline const sheet::CellFormat& FormatAt(const sheet::WorkbookModel& book,
                                         const sheet::WorksheetModel& sheet, int row, int column) {
    const sheet::Cell* cell = sheet.FindCell(row, column);
    return book.formats.Get(cell ? cell->format : 0);
}

inline bool HasMerge(const sheet::WorksheetModel& sheet, const sheet::CellArea& area) {
    for (const sheet::CellArea& merge : sheet.merges) {
        if (merge == area) {
            return true;
        }
    }
    return false;
}

}  // namespace tarvo::reports::cw::testing
