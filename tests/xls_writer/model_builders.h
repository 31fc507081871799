#pragma once
// Helpers that fill the workbook model directly for the writer's tests.
#include <memory>
#include <string>
#include <vector>

#include "tarvo/sheet/model.h"

namespace tarvo::sheet::xls::testing {

inline FormulaToken Num(double v) {
    FormulaToken t;
    t.kind = FormulaToken::Kind::Number;
    t.number = v;
    return t;
}
inline FormulaToken Str(std::string s) {
    FormulaToken t;
    t.kind = FormulaToken::Kind::String;
    t.text = std::move(s);
    return t;
}
inline FormulaToken Ref(int row, int column, bool absolute = false) {
    FormulaToken t;
    t.kind = FormulaToken::Kind::Ref;
    t.ref = CellRef{row, column, absolute, absolute};
    return t;
}
inline FormulaToken Area(int r1, int c1, int r2, int c2) {
    FormulaToken t;
    t.kind = FormulaToken::Kind::Area;
    t.area = AreaRef{CellRef{r1, c1}, CellRef{r2, c2}};
    return t;
}
inline FormulaToken Op(FormulaToken::Kind k) {
    FormulaToken t;
    t.kind = k;
    return t;
}
inline FormulaToken Fn(FormulaFunction f, int args) {
    FormulaToken t;
    t.kind = FormulaToken::Kind::Function;
    t.function = f;
    t.argCount = static_cast<std::uint8_t>(args);
    return t;
}

inline void SetFormula(WorksheetModel& s, int row, int column, std::vector<FormulaToken> tokens,
                       Value cached, FormatId format = 0) {
    Cell& c = s.CellAt(row, column);
    c.SetFormula(std::make_shared<Formula>(Formula{std::move(tokens), std::move(cached)}));
    c.format = format;
}

inline void SetValue(WorksheetModel& s, int row, int column, Value v, FormatId format = 0) {
    Cell& c = s.CellAt(row, column);
    c.SetValue(std::move(v));
    c.format = format;
}

inline WorksheetModel& AddSheet(WorkbookModel& book, const std::string& name) {
    book.sheets.push_back(std::make_unique<WorksheetModel>());
    book.sheets.back()->name = name;
    return *book.sheets.back();
}

}  // namespace tarvo::sheet::xls::testing
