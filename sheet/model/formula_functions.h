#pragma once
// The functions of the formula language: name, argument counts.
#include <string_view>

#include "tarvo/sheet/formula.h"

namespace tarvo::sheet::detail {

struct FunctionInfo {
    FormulaFunction function;
    std::string_view name;
    int minArgs, maxArgs;
};

const FunctionInfo* FindFunction(std::string_view upperName);
const FunctionInfo* InfoOf(FormulaFunction function);  // nullptr if unknown

}  // namespace tarvo::sheet::detail
