#include "workbook_survey.h"

#include <algorithm>
#include <optional>

#include "tarvo/platform/ordered_jobs.h"
#include "worksheet_writer.h"

namespace tarvo::sheet::xls::biff {
namespace {

// Marks the formats `sheet` refers to in `used`, adds its texts to
// `strings` in row and column order and returns bounds on its substream's
// size and on its parts'. The bound is reserved up front so that a large sheet is not copied
// from buffer to buffer as it grows; what it does not need is never touched.
// Cell records take at most 20 bytes (formulas more), rows 20 and their
// block index a few; texts stand once in the string table.
SheetPlan SurveySheet(const WorksheetModel& sheet, std::vector<bool>& used,
                      SharedStringTable& strings) {
    auto mark = [&used](std::optional<FormatId> id) {
        if (id && *id < used.size()) {
            used[*id] = true;
        }
    };
    mark(sheet.sheetFormat);
    for (const ColumnInfo& c : sheet.columns) {
        mark(c.format);
    }
    SheetPlan plan;
    const auto rowCount = static_cast<std::size_t>(WrittenRowCount(sheet));
    RowPart part;
    std::size_t bytes = 16 * 1024 + 12 * sheet.merges.size();
    for (std::size_t r = 0; r < sheet.rows.size(); ++r) {
        if (r < rowCount && r % kRowsPerBlock == 0 && part.bound >= kRowPartBytes) {
            part.to = static_cast<int>(r);
            plan.rowParts.push_back(part);
            part = RowPart{part.to, part.to, 0};
        }
        const Row& row = sheet.rows[r];
        mark(row.format);
        std::size_t rowBytes = 28 + 20 * row.cells.size();
        for (std::size_t c = 0; c < row.cells.size(); ++c) {
            const Cell& cell = row.cells[c];
            mark(cell.format);
            if (const Formula* formula = cell.GetFormula()) {
                rowBytes += 32 + 8 * formula->tokens.size();
            } else if (r < static_cast<std::size_t>(kMaxRows) &&
                       c < static_cast<std::size_t>(kMaxColumns)) {
                if (const std::string* text = SharedText(cell)) {
                    strings.Add(*text);
                }
            }
        }
        bytes += rowBytes;
        if (r < rowCount) {
            part.bound += rowBytes;
        }
    }
    if (rowCount > 0) {
        part.to = static_cast<int>(rowCount);
        plan.rowParts.push_back(part);
    }
    plan.bound = bytes;
    return plan;
}

// One sheet's survey made apart from the others.
struct SheetSurvey {
    std::vector<bool> usedFormats;
    SharedStringTable strings;
    SheetPlan plan;
};

void SurveyOnPool(const WorkbookModel& book, platform::JobPool& pool, WorkbookSurvey& survey) {
    platform::OrderedJobs<SheetSurvey> jobs(pool);
    const std::size_t formatCount = survey.usedFormats.size();
    for (const auto& sheet : book.sheets) {
        jobs.Submit([&sheet = *sheet, formatCount] {
            SheetSurvey part;
            part.usedFormats.assign(formatCount, false);
            part.plan = SurveySheet(sheet, part.usedFormats, part.strings);
            return part;
        });
    }
    while (jobs.Pending() > 0) {
        SheetSurvey part = jobs.TakeFirst();
        for (std::size_t i = 0; i < formatCount; ++i) {
            if (part.usedFormats[i]) {
                survey.usedFormats[i] = true;
            }
        }
        survey.strings.Merge(std::move(part.strings));
        survey.sheets.push_back(std::move(part.plan));
    }
}

}  // namespace

WorkbookSurvey SurveyWorkbook(const WorkbookModel& book, platform::JobPool* pool) {
    WorkbookSurvey survey;
    survey.usedFormats.assign(book.formats.Size(), false);
    if (!survey.usedFormats.empty()) {
        survey.usedFormats[0] = true;  // the default format
    }
    // With one worker the calling thread would only wait for it, and one
    // table that sees every sheet does less than a table per sheet merged.
    if (pool != nullptr && pool->WorkerCount() > 1 && book.sheets.size() > 1) {
        SurveyOnPool(book, *pool, survey);
    } else {
        for (const auto& sheet : book.sheets) {
            survey.sheets.push_back(SurveySheet(*sheet, survey.usedFormats, survey.strings));
        }
    }
    std::size_t bytes = 64 * 1024;
    for (const SheetPlan& plan : survey.sheets) {
        bytes += plan.bound;
    }
    survey.streamBound = bytes + survey.strings.ByteBound();
    return survey;
}

}  // namespace tarvo::sheet::xls::biff
