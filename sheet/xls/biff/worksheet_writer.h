#pragma once
// One worksheet substream, in the record order the file format documents.
#include "record_stream.h"
#include "shared_string_table.h"
#include "style_table.h"
#include "tarvo/sheet/model.h"

namespace tarvo::sheet::xls::biff {

// Merged areas per MERGEDCELLS record: 1,027 areas fill one record.
inline constexpr std::size_t kMergesPerRecord = 1027;
// Rows per block of ROW records and their cells.
inline constexpr int kRowsPerBlock = 32;

struct WorkbookTables {
    const StyleTable& styles;
    const SharedStringTable& strings;
};

// The text a cell writes through the shared string table, or null (a
// formula, a number, an empty text). The table must hold every such text
// before the worksheets are written.
const std::string* SharedText(const Cell& cell);

// Appends the worksheet's substream. `active` marks the one sheet that is
// selected and shown when the workbook opens.
void WriteWorksheet(RecordStream& out, const WorksheetModel& sheet, const WorkbookTables& tables,
                    bool active);

// The rows and columns that have cell records (0-based); empty while
// firstRow < 0.
struct UsedArea {
    int firstRow = -1, lastRow = -1, firstColumn = kMaxColumns, lastColumn = -1;
    void Add(const UsedArea& other);
};

// The rows of the sheet the file holds: [0, WrittenRowCount).
int WrittenRowCount(const WorksheetModel& sheet);

// WriteWorksheet in parts, so that a sheet's rows can be encoded apart, in
// pieces of whole row blocks, and joined in order: the head (BOF to
// DIMENSIONS, whose position it returns), the rows [from, to) (`from` a
// multiple of kRowsPerBlock; returns their used area), DIMENSIONS patched
// with the used area of all the rows, then the tail (WINDOW2 to EOF).
std::size_t WriteWorksheetHead(RecordStream& out, const WorksheetModel& sheet,
                               const WorkbookTables& tables);
UsedArea WriteWorksheetRows(RecordStream& out, const WorksheetModel& sheet,
                            const WorkbookTables& tables, int from, int to);
void PatchDimensions(RecordStream& out, std::size_t dimensionsAt, const UsedArea& used);
void WriteWorksheetTail(RecordStream& out, const WorksheetModel& sheet,
                        const WorkbookTables& tables, bool active);

// The width, in 1/256 of a character, of a column of `characters` default
// characters, padding included.
int DefaultColumnWidth256(int characters);

}  // namespace tarvo::sheet::xls::biff
