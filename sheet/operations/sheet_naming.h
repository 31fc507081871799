#pragma once
// Sheet names: the .xls rules and the default names of added sheets.
#include <memory>
#include <string>
#include <vector>

#include "tarvo/sheet/model.h"
#include "tarvo/sheet/sheet_names.h"

namespace tarvo::sheet::detail {

using sheet::SameSheetName;

// Throws SheetError unless `name` may name `sheet`: 1 to 31 characters, none
// of : \ / ? * [ ], no apostrophe first or last, no other sheet of the same
// name (ignoring case).
void CheckSheetName(const WorkbookModel& book, const WorksheetModel& sheet,
                    const std::string& name);

// "Sheet<k>" from the workbook's counter, skipping names in use (also by
// `pending`, sheets about to be inserted). Advances the counter.
std::string NextDefaultSheetName(WorkbookModel& book,
                                 const std::vector<std::unique_ptr<WorksheetModel>>& pending);

}  // namespace tarvo::sheet::detail
