#pragma once
// The rules a sheet name follows in an .xls workbook, shared by the
// operations (renaming a sheet) and the reader (names found in a file).
#include <optional>
#include <string>
#include <string_view>

namespace tarvo::sheet {

// Sheet names compare without regard to case (of the ASCII letters, in
// every locale).
bool SameSheetName(std::string_view a, std::string_view b);
// The name as SameSheetName compares it: equal keys for the same sheet name.
std::string SheetNameKey(std::string_view name);

// Why `name` cannot name a sheet, as a message ("工作表名称“…”无效：…"), or
// nullopt when it can: valid UTF-8 of 1 to 31 UTF-16 characters, none of
// : \ / ? * [ ], no apostrophe first or last.
std::optional<std::string> SheetNameProblem(const std::string& name);

}  // namespace tarvo::sheet
