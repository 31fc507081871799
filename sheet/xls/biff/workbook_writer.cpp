#include "workbook_writer.h"

#include <algorithm>

#include "globals_writer.h"
#include "tarvo/sheet/sheet_error.h"
#include "worksheet_writer.h"

namespace tarvo::sheet::xls::biff {

namespace {

// What the encoder needs to know before it writes: the formats the file
// refers to (cells', rows', columns' and sheets'), every cell text for the
// shared string table (in sheet, row and column order) and a generous bound
// on the stream's size. One pass over the cells: a large workbook's cells
// are read from memory once here, not once per question.
struct WorkbookSurvey {
    std::vector<bool> usedFormats;
    std::size_t streamBound = 0;
};

// The bound is reserved up front so that a large workbook is not copied
// from buffer to buffer as it grows; what it does not need is never
// touched. Cell records take at most 20 bytes (formulas more), rows 20 and
// their block index a few; texts stand once in the string table.
WorkbookSurvey SurveyWorkbook(const WorkbookModel& book, SharedStringTable& strings) {
    WorkbookSurvey survey;
    std::vector<bool>& used = survey.usedFormats;
    used.assign(book.formats.Size(), false);
    auto mark = [&used](std::optional<FormatId> id) {
        if (id && *id < used.size()) {
            used[*id] = true;
        }
    };
    mark(0);
    std::size_t bytes = 64 * 1024;
    for (const auto& sheet : book.sheets) {
        mark(sheet->sheetFormat);
        for (const ColumnInfo& c : sheet->columns) {
            mark(c.format);
        }
        bytes += 16 * 1024 + 12 * sheet->merges.size();
        for (std::size_t r = 0; r < sheet->rows.size(); ++r) {
            const Row& row = sheet->rows[r];
            mark(row.format);
            bytes += 28 + 20 * row.cells.size();
            for (std::size_t c = 0; c < row.cells.size(); ++c) {
                const Cell& cell = row.cells[c];
                mark(cell.format);
                if (const Formula* formula = cell.GetFormula()) {
                    bytes += 32 + 8 * formula->tokens.size();
                } else if (r < static_cast<std::size_t>(kMaxRows) &&
                           c < static_cast<std::size_t>(kMaxColumns)) {
                    if (const std::string* text = SharedText(cell)) {
                        strings.Add(*text);
                    }
                }
            }
        }
    }
    survey.streamBound = bytes + strings.ByteBound();
    return survey;
}

}  // namespace

namespace {

void Encode(const WorkbookModel& book, RecordStream& out, bool reserve) {
    if (book.sheets.empty()) {
        throw SheetError("工作簿中没有工作表，无法保存");
    }
    SharedStringTable strings;
    const WorkbookSurvey survey = SurveyWorkbook(book, strings);
    const StyleTable styles(book.formats, survey.usedFormats);

    if (reserve) {
        out.Reserve(survey.streamBound);
    }
    const auto offsetFields = WriteGlobals(out, book, styles, strings);
    const WorkbookTables tables{styles, strings};
    const int sheetCount = static_cast<int>(book.sheets.size());
    const int active = std::clamp(book.activeSheet, 0, sheetCount - 1);
    for (int i = 0; i < sheetCount; ++i) {
        out.HandOn();
        out.PatchU32(offsetFields[i], static_cast<std::uint32_t>(out.Position()));
        WriteWorksheet(out, *book.sheets[i], tables, i == active);
    }
    if (out.Position() > 0x7FFFFFFF) {
        throw SheetError("工作簿过大，无法保存为 .xls 文件");
    }
}

}  // namespace

std::vector<std::uint8_t> EncodeWorkbookStream(const WorkbookModel& book) {
    RecordStream out;
    Encode(book, out, true);
    return out.Take();
}

std::size_t EncodeWorkbookStream(const WorkbookModel& book, StreamSink& sink) {
    RecordStream out(sink);
    out.Reserve(2 * RecordStream::kPieceBytes);
    Encode(book, out, false);
    out.Finish();
    return out.Position();
}

}  // namespace tarvo::sheet::xls::biff
