#pragma once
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
};

// `records` stands just after the sheet's BOF record.
void ReadWorksheet(RecordReader& records, WorkbookContext& context, WorksheetModel& sheet);

}  // namespace tarvo::sheet::xls::biff::reading
