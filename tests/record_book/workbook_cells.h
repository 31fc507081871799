#pragma once
// Reading cells of the engine's model by A1 address, for the tests.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>
#include <variant>

#include "tarvo/sheet/model.h"

namespace tarvo::reports::record_book::test {

struct Address {
    int row = 0, column = 0;
};

inline Address ParseAddress(std::string_view text) {
    Address a;
    std::size_t i = 0;
    for (; i < text.size() && std::isalpha(static_cast<unsigned char>(text[i])); ++i) {
        a.column = a.column * 26 + (std::toupper(static_cast<unsigned char>(text[i])) - 'A' + 1);
    }
    for (; i < text.size(); ++i) {
        a.row = a.row * 10 + (text[i] - '0');
    }
    return a;
}

inline sheet::CellArea ParseArea(std::string_view text) {
    const std::size_t colon = text.find(':');
    const Address first = ParseAddress(text.substr(0, colon));
    const Address last =
        colon == std::string_view::npos ? first : ParseAddress(text.substr(colon + 1));
    return {first.row, first.column, last.row, last.column};
}

// A view of one sheet of a workbook model.
class SheetView {
  public:
    SheetView(const sheet::WorkbookModel& book, const sheet::WorksheetModel& sheet)
        : book_(book), sheet_(sheet) {}

    const sheet::Cell* CellAt(std::string_view address) const {
        const Address a = ParseAddress(address);
        return sheet_.FindCell(a.row, a.column);
    }
    sheet::Value ValueAt(std::string_view address) const {
        const sheet::Cell* cell = CellAt(address);
        return cell ? cell->GetValue() : sheet::Value{};
    }
    bool IsEmpty(std::string_view address) const {
        const sheet::Cell* cell = CellAt(address);
        return !cell || cell->IsEmpty();
    }
    // The number a cell holds; fails the test for anything else.
    double Number(std::string_view address) const {
        const sheet::Value v = ValueAt(address);
        if (const double* d = std::get_if<double>(&v)) {
            return *d;
        }
        ADD_FAILURE() << address << " holds no number";
        return -999999.0;
    }
    std::string Text(std::string_view address) const {
        const sheet::Value v = ValueAt(address);
        if (const std::string* s = std::get_if<std::string>(&v)) {
            return *s;
        }
        return "<no text in " + std::string(address) + ">";
    }
    std::string Formula(std::string_view address) const {
        const sheet::Cell* cell = CellAt(address);
        return cell && cell->HasFormula() ? sheet::FormulaText(cell->GetFormula()->tokens)
                                          : std::string();
    }
    const sheet::CellFormat& Format(std::string_view address) const {
        const sheet::Cell* cell = CellAt(address);
        return book_.formats.Get(cell ? cell->format : 0);
    }
    std::string NumberFormat(std::string_view address) const {
        return Format(address).numberFormat;
    }
    bool Merged(std::string_view area) const {
        const sheet::CellArea wanted = ParseArea(area);
        for (const sheet::CellArea& m : sheet_.merges) {
            if (m == wanted) {
                return true;
            }
        }
        return false;
    }
    const sheet::WorksheetModel& Model() const { return sheet_; }

  private:
    const sheet::WorkbookModel& book_;
    const sheet::WorksheetModel& sheet_;
};

}  // namespace tarvo::reports::record_book::test
