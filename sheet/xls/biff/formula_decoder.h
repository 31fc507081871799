#pragma once
// Turns a BIFF8 formula token array (ptg bytes) back into the engine's
// formula tokens. Tokens outside the engine's formula language (names,
// references to other sheets, functions it does not know, arrays) make the
// whole formula undecodable: its cell then keeps the cached result.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "tarvo/sheet/formula.h"

namespace tarvo::sheet::xls::biff::reading {

struct DecodedFormula {
    enum class Status { Ok, Unsupported, SharedOrArray };
    Status status = Status::Unsupported;
    std::vector<FormulaToken> tokens;
    int baseRow = 0, baseColumn = 0;  // SharedOrArray: 0-based cell of the shared/array formula
};

// `row`, `column`: the 0-based cell the formula belongs to; references that
// are stored relative to it (shared formulas) are resolved against it.
DecodedFormula DecodeFormula(std::span<const std::uint8_t> rgce, int row, int column);

}  // namespace tarvo::sheet::xls::biff::reading
