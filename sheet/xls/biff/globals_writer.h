#pragma once
// The workbook globals substream: settings, formats, sheet list, defined
// names and the shared string table.
#include <cstddef>
#include <vector>

#include "record_stream.h"
#include "shared_string_table.h"
#include "style_table.h"
#include "tarvo/sheet/model.h"

namespace tarvo::sheet::xls::biff {

// Appends the globals substream and returns, per sheet, the position of the
// BOUNDSHEET field that must receive the stream offset of the sheet's BOF.
std::vector<std::size_t> WriteGlobals(RecordStream& out, const WorkbookModel& book,
                                      const StyleTable& styles, const SharedStringTable& strings);

}  // namespace tarvo::sheet::xls::biff
