#include "workbook_writer.h"

#include <algorithm>

#include "globals_writer.h"
#include "tarvo/sheet/sheet_error.h"
#include "worksheet_writer.h"

namespace tarvo::sheet::xls::biff {

namespace {

// The formats the file refers to: cells', rows', columns' and sheets'.
std::vector<bool> UsedFormats(const WorkbookModel& book) {
    std::vector<bool> used(book.formats.Size(), false);
    auto mark = [&used](std::optional<FormatId> id) {
        if (id && *id < used.size()) {
            used[*id] = true;
        }
    };
    mark(0);
    for (const auto& sheet : book.sheets) {
        mark(sheet->sheetFormat);
        for (const ColumnInfo& c : sheet->columns) {
            mark(c.format);
        }
        for (const Row& r : sheet->rows) {
            mark(r.format);
            for (const Cell& c : r.cells) {
                mark(c.format);
            }
        }
    }
    return used;
}

// A generous bound on the stream's size, reserved up front so that a large
// workbook is not copied from buffer to buffer as it grows; what it does not
// need is never touched. Cell records take at most 20 bytes (formulas more),
// rows 20 and their block index a few; texts stand once in the string table.
std::size_t StreamSizeBound(const WorkbookModel& book, const SharedStringTable& strings) {
    std::size_t bytes = 64 * 1024 + strings.ByteBound();
    for (const auto& sheet : book.sheets) {
        bytes += 16 * 1024 + 12 * sheet->merges.size();
        for (const Row& r : sheet->rows) {
            bytes += 28 + 20 * r.cells.size();
            for (const Cell& c : r.cells) {
                if (c.formula) {
                    bytes += 32 + 8 * c.formula->tokens.size();
                }
            }
        }
    }
    return bytes;
}

}  // namespace

std::vector<std::uint8_t> EncodeWorkbookStream(const WorkbookModel& book) {
    if (book.sheets.empty()) {
        throw SheetError("工作簿中没有工作表，无法保存");
    }
    const StyleTable styles(book.formats, UsedFormats(book));
    SharedStringTable strings;
    for (const auto& sheet : book.sheets) {
        CollectStrings(*sheet, strings);
    }

    RecordStream out;
    out.Reserve(StreamSizeBound(book, strings));
    const auto offsetFields = WriteGlobals(out, book, styles, strings);
    const WorkbookTables tables{styles, strings};
    const int sheetCount = static_cast<int>(book.sheets.size());
    const int active = std::clamp(book.activeSheet, 0, sheetCount - 1);
    for (int i = 0; i < sheetCount; ++i) {
        out.PatchU32(offsetFields[i], static_cast<std::uint32_t>(out.Position()));
        WriteWorksheet(out, *book.sheets[i], tables, i == active);
    }
    if (out.Position() > 0x7FFFFFFF) {
        throw SheetError("工作簿过大，无法保存为 .xls 文件");
    }
    return out.Take();
}

}  // namespace tarvo::sheet::xls::biff
