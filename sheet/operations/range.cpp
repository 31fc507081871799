// Range handles: addressing, values, formulas and displayed text.
#include <cmath>

#include "address.h"
#include "handle_access.h"

namespace tarvo::sheet {

using detail::Fail;
using detail::HandleAccess;

namespace {

// The longest text a cell holds in the file.
constexpr std::size_t kMaxTextUnits = 32767;

std::size_t Utf16Units(const std::string& text) {
    std::size_t units = 0;
    for (unsigned char c : text) {
        if ((c & 0xC0) != 0x80) {
            units += c >= 0xF0 ? 2 : 1;
        }
    }
    return units;
}

// Puts a value into a cell, dropping any formula it held.
void StoreValue(detail::SheetState& sheet, int row, int column, Value value) {
    sheet.model->CellAt(row, column).SetValue(std::move(value));
}

// The cells of a range handed to a per-cell operation; refuses ranges so
// large that materialising their cells makes no sense.
void CheckCellCount(const CellArea& area) {
    const long long cells = static_cast<long long>(area.lastRow - area.firstRow + 1) *
                            (area.lastColumn - area.firstColumn + 1);
    if (cells > 1'000'000) {
        Fail("单元格区域太大（超过一百万个单元格），不能逐个写入");
    }
}

}  // namespace

Range Range::GetRange(std::string_view a, std::string_view b) {
    auto& anchor = detail::OpenRange(anchor_);
    const CellArea area = detail::SpanOfAddresses(a, b);
    return HandleAccess::MakeRange(*anchor.sheet, detail::Relative(anchor.area, area));
}

Range Range::GetCell(int row, int column) {
    auto& anchor = detail::OpenRange(anchor_);
    return HandleAccess::MakeRange(*anchor.sheet,
                                   detail::Relative(anchor.area, {row, column, row, column}));
}

void Range::SetCell(int row, int column, const CellInput& input) {
    auto& anchor = detail::OpenRange(anchor_);
    const CellArea target = detail::Relative(anchor.area, {row, column, row, column});
    detail::CheckInGrid(target);
    // A finite number (most values written) goes into its cell directly.
    const double* d = std::get_if<double>(&input);
    const int* whole = std::get_if<int>(&input);
    if (whole != nullptr || (d != nullptr && std::isfinite(*d))) {
        const double number = whole != nullptr ? static_cast<double>(*whole) : *d == 0.0 ? 0.0 : *d;
        anchor.sheet->model->CellAt(target.firstRow, target.firstColumn).SetNumber(number);
        return;
    }
    Value value;
    if (const std::string* text = std::get_if<std::string>(&input)) {
        if (Utf16Units(*text) > kMaxTextUnits) {
            Fail("文本太长：一个单元格最多容纳32767个字符");
        }
        // Typed input: a plain decimal becomes its number; anything else, even
        // text starting with "=", stays text.
        if (auto number = ParsePlainDecimal(*text)) {
            anchor.sheet->model->CellAt(target.firstRow, target.firstColumn).SetNumber(*number);
            return;
        }
        if (text->empty()) {
            value = std::monostate{};
        } else {
            value = *text;
        }
    } else {
        value = ErrorValue::Num;  // a double that is not finite
    }
    StoreValue(*anchor.sheet, target.firstRow, target.firstColumn, std::move(value));
}

Range Range::Resize(int rows, int columns) {
    auto& anchor = detail::OpenRange(anchor_);
    if (rows < 1 || columns < 1) {
        Fail("区域的行数和列数至少为1");
    }
    return HandleAccess::MakeRange(
        *anchor.sheet, {anchor.area.firstRow, anchor.area.firstColumn,
                        anchor.area.firstRow + rows - 1, anchor.area.firstColumn + columns - 1});
}

Range Range::GetEntireRow() {
    auto& anchor = detail::OpenRange(anchor_);
    return HandleAccess::MakeRange(*anchor.sheet,
                                   {anchor.area.firstRow, 1, anchor.area.lastRow, kMaxColumns});
}

std::string Range::GetText() {
    auto& anchor = detail::OpenRange(anchor_);
    return CellText(anchor.sheet->book->model, *anchor.sheet->model, anchor.area.firstRow,
                    anchor.area.firstColumn);
}

Font Range::GetFont() {
    detail::OpenRange(anchor_);
    return HandleAccess::MakeFont(anchor_);
}

void Range::SetFormula(std::string_view text) {
    auto& anchor = detail::OpenRange(anchor_);
    const CellArea area = anchor.area;
    CheckCellCount(area);
    const std::vector<FormulaToken> tokens = ParseFormula(text);
    auto& sheet = *anchor.sheet;
    for (int row = area.firstRow; row <= area.lastRow; ++row) {
        for (int column = area.firstColumn; column <= area.lastColumn; ++column) {
            auto formula = std::make_shared<Formula>();
            formula->tokens = tokens;
            // Over a larger range, relative references follow each cell.
            const int dr = row - area.firstRow, dc = column - area.firstColumn;
            if (dr != 0 || dc != 0) {
                for (FormulaToken& t : formula->tokens) {
                    auto shift = [&](CellRef& ref) {
                        if (!ref.rowAbsolute) {
                            ref.row += dr;
                        }
                        if (!ref.columnAbsolute) {
                            ref.column += dc;
                        }
                        return ref.row <= kMaxRows && ref.column <= kMaxColumns;
                    };
                    if (t.kind == FormulaToken::Kind::Ref && !shift(t.ref)) {
                        t.kind = FormulaToken::Kind::RefError;
                    } else if (t.kind == FormulaToken::Kind::Area) {
                        // Both corners move, whichever of them leaves the grid.
                        const bool firstInGrid = shift(t.area.first);
                        const bool lastInGrid = shift(t.area.last);
                        if (!firstInGrid || !lastInGrid) {
                            t.kind = FormulaToken::Kind::AreaError;
                        }
                    }
                }
            }
            sheet.model->CellAt(row, column).SetFormula(formula);
            sheet.IndexFormula(formula);
        }
    }
}

CellArea Range::Area() const {
    return detail::OpenRange(anchor_).area;
}

Worksheet Range::Sheet() const {
    return HandleAccess::MakeWorksheet(detail::OpenRange(anchor_).sheet->keptAlive);
}

}  // namespace tarvo::sheet
