#pragma once
// What the encoder needs to know before it writes: the formats the file
// refers to (cells', rows', columns' and sheets'), every cell text for the
// shared string table (in sheet, row and column order) and generous bounds
// on the sizes of the stream and of each sheet's substream. One pass over
// the cells: a large workbook's cells are read from memory once here, not
// once per question.
#include <cstddef>
#include <vector>

#include "shared_string_table.h"
#include "tarvo/sheet/model.h"

namespace tarvo::platform {
class JobPool;
}

namespace tarvo::sheet::xls::biff {

// Rows [from, to) of a sheet, whole row blocks of about kRowPartBytes
// together (the last block of the sheet may be short), and a bound on the
// bytes of their records.
struct RowPart {
    int from = 0, to = 0;
    std::size_t bound = 0;
};
inline constexpr std::size_t kRowPartBytes = std::size_t{1} << 20;

struct SheetPlan {
    std::size_t bound = 0;          // on the whole substream
    std::vector<RowPart> rowParts;  // the rows the file holds, in order
};

struct WorkbookSurvey {
    std::vector<bool> usedFormats;  // by format id
    SharedStringTable strings;
    std::vector<SheetPlan> sheets;
    std::size_t streamBound = 0;
};

// With a pool of several workers, the sheets are surveyed on its workers,
// each into a table of its own, and the tables merged in sheet order: the
// same survey as on the calling thread (null). Must not be called from a job
// of `pool`.
WorkbookSurvey SurveyWorkbook(const WorkbookModel& book, platform::JobPool* pool);

}  // namespace tarvo::sheet::xls::biff
