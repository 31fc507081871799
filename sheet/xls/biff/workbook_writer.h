#pragma once
// The Workbook stream of an .xls file: globals, then one substream per sheet.
#include <cstdint>
#include <vector>

#include "record_stream.h"
#include "tarvo/sheet/model.h"

namespace tarvo::platform {
class JobPool;
}

namespace tarvo::sheet::xls::biff {

// Encodes the model as it is (cached formula results included). Throws
// SheetError for a workbook the file cannot hold. With a pool, the sheets
// are surveyed and encoded on its workers (the same bytes); it must not be
// called from one of the pool's own jobs.
std::vector<std::uint8_t> EncodeWorkbookStream(const WorkbookModel& book,
                                               platform::JobPool* pool = nullptr);
// The same handed to `sink` piece by piece, so that the stream is never held
// whole; returns its size.
std::size_t EncodeWorkbookStream(const WorkbookModel& book, StreamSink& sink,
                                 platform::JobPool* pool = nullptr);

}  // namespace tarvo::sheet::xls::biff
