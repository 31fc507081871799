#pragma once
// The sheets' substreams after the globals, in sheet order.
#include <cstddef>
#include <span>

#include "record_stream.h"
#include "tarvo/sheet/model.h"
#include "workbook_survey.h"
#include "worksheet_writer.h"

namespace tarvo::platform {
class JobPool;
}

namespace tarvo::sheet::xls::biff {

// Appends every sheet's substream and patches the stream offset of its BOF
// into the globals' field `offsetFields[i]`. With a pool, the sheets' rows
// are encoded ahead on its workers, in the parts the survey planned and as
// many parts at a time as a fixed amount of memory holds, and handed on in
// order: the same bytes as on the calling thread (null). Must not be called
// from a job of `pool`.
void WriteSheets(RecordStream& out, const WorkbookModel& book, const WorkbookTables& tables,
                 std::span<const std::size_t> offsetFields, std::span<const SheetPlan> plans,
                 platform::JobPool* pool);

}  // namespace tarvo::sheet::xls::biff
