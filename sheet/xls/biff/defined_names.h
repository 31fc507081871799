#pragma once
// Print areas and print titles as the file holds them: built-in defined names
// whose formulas refer to their sheet through the link table (SUPBOOK and
// EXTERNSHEET).
#include "record_stream.h"
#include "tarvo/sheet/model.h"

namespace tarvo::sheet::xls::biff {

// Built-in name codes.
inline constexpr std::uint8_t kPrintAreaName = 0x06;
inline constexpr std::uint8_t kPrintTitlesName = 0x07;

// SUPBOOK, EXTERNSHEET and NAME records; nothing when no sheet has a print
// area or print titles.
void WriteDefinedNames(RecordStream& out, const WorkbookModel& book);

}  // namespace tarvo::sheet::xls::biff
