#pragma once
#include <cstdint>
// Reads one worksheet substream (BOF .. EOF) into a worksheet of the model.
#include <string>
#include <vector>

#include "cell_formats.h"
#include "record_reader.h"
#include "skipped_parts.h"
#include "tarvo/sheet/model.h"
#include "unicode_text.h"

namespace tarvo::sheet::xls::biff::reading {

struct WorkbookContext {
    WorkbookModel& book;
    CellFormats& formats;
    const std::vector<RichString>& sharedStrings;
    SkippedParts& skipped;
    // Cell slots the model may still allocate for this file: rows hold their
    // cells up to the last column used, so one record far to the right costs a
    // whole row of slots. The budget grows with the file's size, so a small
    // hostile file cannot make the reader take gigabytes.
    std::int64_t cellSlotBudget = 0;
};

// Slots a workbook stream of `streamBytes` bytes may make the model allocate.
std::int64_t CellSlotBudget(std::size_t streamBytes);

// `records` stands just after the sheet's BOF record.
void ReadWorksheet(RecordReader& records, WorkbookContext& context, WorksheetModel& sheet);

}  // namespace tarvo::sheet::xls::biff::reading
