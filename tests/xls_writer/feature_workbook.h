#pragma once
// A workbook that uses every feature of the writer, and what independent
// readers must find in the file written from it.
#include <filesystem>
#include <string>

#include "tarvo/sheet/model.h"

namespace tarvo::sheet::xls::testing {

inline constexpr int kBigSheetRows = 60000;

// Several sheets (the second active), Chinese and Latin-1 texts, more than
// 8,224 bytes of shared strings, more than 1,027 merges, a sheet of 60,000
// rows (big enough for the container's DIFAT), formulas of every listed function with cached
// results, fonts, number formats, alignments, wrap, borders, fills, widths, heights, page setup,
// print titles and a print area.
WorkbookModel MakeFeatureWorkbook();

// The expectations as JSON for the checker scripts, with the file's own codes
// (centre 2, thin 1 ...). Call it after the save, so formula results are the
// ones the save wrote.
std::string ExpectationsJson(const WorkbookModel& book);

}  // namespace tarvo::sheet::xls::testing
