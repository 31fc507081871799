#pragma once
// The formula language's tokens as a BIFF8 token array (the "parsed
// expression" of a FORMULA record).
#include <cstdint>
#include <vector>

#include "tarvo/sheet/formula.h"

namespace tarvo::sheet::xls::biff {

// Throws SheetError for a malformed token list or a part the file cannot
// hold (a text constant over 255 characters, a formula too long for a record).
std::vector<std::uint8_t> EncodeFormula(const std::vector<FormulaToken>& tokens);

}  // namespace tarvo::sheet::xls::biff
