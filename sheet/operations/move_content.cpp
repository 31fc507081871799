// A sheet's content moved in from another workbook, its formats carried over.
#include <string>
#include <utility>
#include <vector>

#include "handle_access.h"

namespace tarvo::sheet {

namespace {

// The id in the target table of every id of the source table.
std::vector<FormatId> CarryFormats(const FormatTable& source, FormatTable& target,
                                   FormatId sharedFormats) {
    std::vector<FormatId> ids(source.Size());
    for (FormatId id = 0; id < sharedFormats; ++id) {
        ids[id] = id;
    }
    for (FormatId id = sharedFormats; id < ids.size(); ++id) {
        ids[id] = target.Intern(source.Get(id));
    }
    return ids;
}

// An id past the table shows the default format, as FormatTable::Get has it.
FormatId Mapped(FormatId id, const std::vector<FormatId>& ids) {
    return id < ids.size() ? ids[id] : 0;
}

void Remap(std::optional<FormatId>& format, const std::vector<FormatId>& ids) {
    if (format) {
        *format = Mapped(*format, ids);
    }
}

void RemapFormats(WorksheetModel& sheet, const std::vector<FormatId>& ids) {
    for (Row& row : sheet.rows) {
        Remap(row.format, ids);
        for (Cell& cell : row.cells) {
            cell.format = Mapped(cell.format, ids);
        }
    }
    for (ColumnInfo& column : sheet.columns) {
        Remap(column.format, ids);
    }
    Remap(sheet.sheetFormat, ids);
}

bool IdentityFrom(const std::vector<FormatId>& ids, FormatId first) {
    for (FormatId id = first; id < ids.size(); ++id) {
        if (ids[id] != id) {
            return false;
        }
    }
    return true;
}

}  // namespace

void Worksheet::MoveContentFrom(Worksheet& source, FormatId sharedFormats) {
    detail::SheetState& to = detail::OpenSheet(sheet_);
    detail::SheetState& from = detail::OpenSheet(detail::HandleAccess::Sheet(source));
    if (from.book == to.book) {
        detail::Fail("只能从另一个工作簿移入工作表的内容");
    }
    FormatTable& targetFormats = to.book->model.formats;
    const FormatTable& sourceFormats = from.book->model.formats;
    bool shared = sharedFormats <= sourceFormats.Size() && sharedFormats <= targetFormats.Size();
    for (FormatId id = 0; shared && id < sharedFormats; ++id) {
        shared = sourceFormats.Get(id) == targetFormats.Get(id);
    }
    if (!shared) {
        detail::Fail("两个工作簿的格式表不一致，不能移入工作表的内容");
    }

    const std::vector<FormatId> ids = CarryFormats(sourceFormats, targetFormats, sharedFormats);
    WorksheetModel& origin = *from.model;
    WorksheetModel& destination = *to.model;
    std::string keptName = std::move(destination.name);
    std::string sourceName = std::move(origin.name);
    destination = std::move(origin);
    destination.name = std::move(keptName);
    origin = WorksheetModel{};
    origin.name = std::move(sourceName);
    if (!IdentityFrom(ids, sharedFormats)) {
        RemapFormats(destination, ids);
    }
    // The source's indexes describe the content moved here (its formulas
    // moved with their cells); whole-sheet changes hold for neither sheet.
    to.formulasByLastRow = std::move(from.formulasByLastRow);
    to.tallestMerge = from.tallestMerge;
    to.wholeSheetChanges.clear();
    from.IndexContent();
}

}  // namespace tarvo::sheet
