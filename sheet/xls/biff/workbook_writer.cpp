#include "workbook_writer.h"

#include "globals_writer.h"
#include "sheet_substreams.h"
#include "tarvo/sheet/sheet_error.h"
#include "workbook_survey.h"

namespace tarvo::sheet::xls::biff {
namespace {

void Encode(const WorkbookModel& book, RecordStream& out, bool reserve, platform::JobPool* pool) {
    if (book.sheets.empty()) {
        throw SheetError("工作簿中没有工作表，无法保存");
    }
    const WorkbookSurvey survey = SurveyWorkbook(book, pool);
    const StyleTable styles(book.formats, survey.usedFormats);

    if (reserve) {
        out.Reserve(survey.streamBound);
    }
    const auto offsetFields = WriteGlobals(out, book, styles, survey.strings);
    const WorkbookTables tables{styles, survey.strings};
    WriteSheets(out, book, tables, offsetFields, survey.sheets, pool);
    if (out.Position() > 0x7FFFFFFF) {
        throw SheetError("工作簿过大，无法保存为 .xls 文件");
    }
}

}  // namespace

std::vector<std::uint8_t> EncodeWorkbookStream(const WorkbookModel& book, platform::JobPool* pool) {
    RecordStream out;
    Encode(book, out, true, pool);
    return out.Take();
}

std::size_t EncodeWorkbookStream(const WorkbookModel& book, StreamSink& sink,
                                 platform::JobPool* pool) {
    RecordStream out(sink);
    out.Reserve(2 * RecordStream::kPieceBytes);
    Encode(book, out, false, pool);
    out.Finish();
    return out.Position();
}

}  // namespace tarvo::sheet::xls::biff
