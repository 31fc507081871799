#include "formula_rows.h"

#include <algorithm>

#include "tarvo/sheet/model.h"

namespace tarvo::sheet::detail {

int LastReferencedRow(const std::vector<FormulaToken>& tokens) {
    int last = 0;
    for (const FormulaToken& t : tokens) {
        if (t.kind == FormulaToken::Kind::Ref) {
            last = std::max(last, t.ref.row);
        } else if (t.kind == FormulaToken::Kind::Area) {
            last = std::max(last, t.area.last.row);
        }
    }
    return last;
}

bool ShiftRowsInFormula(std::vector<FormulaToken>& tokens, int atRow, int count) {
    bool changed = false;
    for (FormulaToken& t : tokens) {
        if (t.kind == FormulaToken::Kind::Ref && t.ref.row >= atRow) {
            changed = true;
            t.ref.row += count;
            if (t.ref.row > kMaxRows) {
                t.kind = FormulaToken::Kind::RefError;
            }
        } else if (t.kind == FormulaToken::Kind::Area && t.area.last.row >= atRow) {
            changed = true;
            if (t.area.first.row >= atRow) {
                t.area.first.row += count;
            }
            t.area.last.row = std::min(t.area.last.row + count, kMaxRows);
            if (t.area.first.row > kMaxRows) {
                t.kind = FormulaToken::Kind::AreaError;
            }
        }
    }
    return changed;
}

}  // namespace tarvo::sheet::detail
