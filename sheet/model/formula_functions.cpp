#include "formula_functions.h"

namespace tarvo::sheet::detail {
namespace {

// .xls allows at most 30 arguments to a function.
constexpr FunctionInfo kFunctions[] = {
    {FormulaFunction::Sum, "SUM", 1, 30},     {FormulaFunction::Average, "AVERAGE", 1, 30},
    {FormulaFunction::Min, "MIN", 1, 30},     {FormulaFunction::Max, "MAX", 1, 30},
    {FormulaFunction::Count, "COUNT", 0, 30}, {FormulaFunction::Abs, "ABS", 1, 1},
    {FormulaFunction::Round, "ROUND", 2, 2},  {FormulaFunction::If, "IF", 2, 3},
};

}  // namespace

const FunctionInfo* FindFunction(std::string_view upperName) {
    for (const FunctionInfo& info : kFunctions) {
        if (info.name == upperName) {
            return &info;
        }
    }
    return nullptr;
}

const FunctionInfo* InfoOf(FormulaFunction function) {
    for (const FunctionInfo& info : kFunctions) {
        if (info.function == function) {
            return &info;
        }
    }
    return nullptr;
}

}  // namespace tarvo::sheet::detail
