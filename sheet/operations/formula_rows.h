#pragma once
// Row bookkeeping of formula tokens: the largest row referenced, and the
// adjustment of references when rows are inserted.
#include <vector>

#include "tarvo/sheet/formula.h"

namespace tarvo::sheet::detail {

// 0 when the formula references no cell.
int LastReferencedRow(const std::vector<FormulaToken>& tokens);

// Rows from `atRow` down moved `count` rows: references into them follow;
// an area that the insert falls inside grows; references pushed off the
// grid become #REF!. Gives true when a token changed.
bool ShiftRowsInFormula(std::vector<FormulaToken>& tokens, int atRow, int count);

}  // namespace tarvo::sheet::detail
