#pragma once
// The Workbook stream of an .xls file: globals, then one substream per sheet.
#include <cstdint>
#include <vector>

#include "tarvo/sheet/model.h"

namespace tarvo::sheet::xls::biff {

// Encodes the model as it is (cached formula results included). Throws
// SheetError for a workbook the file cannot hold.
std::vector<std::uint8_t> EncodeWorkbookStream(const WorkbookModel& book);

}  // namespace tarvo::sheet::xls::biff
