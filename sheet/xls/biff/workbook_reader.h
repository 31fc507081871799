#pragma once
// Reads a BIFF8 workbook stream (the "Workbook" stream of an .xls file) into
// the model: the globals (formats, shared strings, sheet list, defined
// names), then each worksheet substream.
#include <cstdint>
#include <span>

#include "tarvo/sheet/model.h"

namespace tarvo::sheet::xls::biff::reading {

// Throws ReadFailure.
WorkbookModel ReadBiffWorkbook(std::span<const std::uint8_t> stream);

}  // namespace tarvo::sheet::xls::biff::reading
