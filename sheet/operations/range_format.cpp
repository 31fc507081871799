// Formatting operations on ranges. A format change on a range of whole rows,
// whole columns or the whole sheet also sets the row, column or sheet format,
// so cells created there later take it, without materialising empty cells.
#include <algorithm>
#include <cmath>
#include <vector>

#include "address.h"
#include "automation_codes.h"
#include "handle_access.h"

namespace tarvo::sheet {

using detail::Fail;
using detail::FormatChange;
using detail::FormatTransitions;

namespace {

// Applies one change to format ids, interning each distinct result once.
class Patcher {
  public:
    Patcher(detail::SheetState& sheet, const FormatChange& change)
        : sheet_(sheet), change_(sheet.book->transitions.Number(change)) {}

    FormatId Patched(FormatId id) {
        // Most ranges need one or two transitions: a short list beats a map.
        for (std::size_t i = 0; i < memo_.size(); ++i) {
            if (memo_[i].first == id) {
                return memo_[i].second;
            }
        }
        const FormatId to = sheet_.book->transitions.Apply(sheet_.book->model.formats, id, change_);
        if (memo_.size() < kMemo) {
            memo_.push_back({id, to});
        }
        return to;
    }
    // Patches and reports the new format so whole-sheet changes stay honest.
    void Patch(FormatId& id) {
        id = Patched(id);
        sheet_.FormatChanged(id);
    }
    void Patch(std::optional<FormatId>& id, FormatId fallback) {
        id = Patched(id.value_or(fallback));
        sheet_.FormatChanged(*id);
    }

  private:
    // A fixed few remembered transitions, kept in place: no allocation per operation.
    static constexpr std::size_t kMemo = 4;
    struct Memo {
        std::pair<FormatId, FormatId> entries[kMemo];
        std::size_t count = 0;
        std::size_t size() const { return count; }
        const std::pair<FormatId, FormatId>& operator[](std::size_t i) const { return entries[i]; }
        void push_back(std::pair<FormatId, FormatId> e) { entries[count++] = e; }
    };

    detail::SheetState& sheet_;
    detail::ChangeId change_;
    Memo memo_;
};

void ApplyToWholeSheet(detail::SheetState& sheet, const FormatChange& change) {
    for (const FormatChange& holding : sheet.wholeSheetChanges) {
        if (holding == change) {
            return;  // already true of every cell, row and column
        }
    }
    WorksheetModel& model = *sheet.model;
    Patcher patcher(sheet, change);
    const FormatId oldSheetFormat = model.sheetFormat.value_or(0);
    model.columns.resize(kMaxColumns);
    for (ColumnInfo& column : model.columns) {
        patcher.Patch(column.format, oldSheetFormat);
    }
    patcher.Patch(model.sheetFormat, 0);
    for (Row& row : model.rows) {
        if (row.format) {
            patcher.Patch(row.format, 0);
        }
        for (Cell& cell : row.cells) {
            patcher.Patch(cell.format);
        }
    }
    // The changes recorded before still hold unless this one set the same
    // attribute (for borders: a side they share).
    std::erase_if(sheet.wholeSheetChanges, [&change](const FormatChange& holding) {
        return holding.what == change.what &&
               (change.what != FormatChange::What::Borders || (holding.sides & change.sides));
    });
    sheet.wholeSheetChanges.push_back(change);
}

}  // namespace

namespace detail {

void ApplyFormat(SheetState& sheet, const CellArea& area, const FormatChange& change) {
    WorksheetModel& model = *sheet.model;
    const bool wholeRows = area.firstColumn == 1 && area.lastColumn == kMaxColumns;
    const bool wholeColumns = area.firstRow == 1 && area.lastRow == kMaxRows;
    if (wholeRows && wholeColumns) {
        ApplyToWholeSheet(sheet, change);
        return;
    }
    if (area.firstRow == area.lastRow && area.firstColumn == area.lastColumn) {
        // One cell (a border or number format per cell, the layouts' most
        // frequent call): no transitions to remember across cells.
        FormatTransitions& transitions = sheet.book->transitions;
        FormatId& id = model.CellAt(area.firstRow, area.firstColumn).format;
        id = transitions.Apply(sheet.book->model.formats, id, transitions.Number(change));
        sheet.FormatChanged(id);
        return;
    }
    Patcher patcher(sheet, change);
    if (wholeRows) {
        if (static_cast<int>(model.rows.size()) < area.lastRow) {
            model.rows.resize(static_cast<std::size_t>(area.lastRow));
        }
        for (int r = area.firstRow; r <= area.lastRow; ++r) {
            Row& row = model.rows[static_cast<std::size_t>(r - 1)];
            patcher.Patch(row.format, model.sheetFormat.value_or(0));
            for (Cell& cell : row.cells) {
                patcher.Patch(cell.format);
            }
        }
        return;
    }
    if (wholeColumns) {
        if (static_cast<int>(model.columns.size()) < area.lastColumn) {
            model.columns.resize(static_cast<std::size_t>(area.lastColumn));
        }
        for (int c = area.firstColumn; c <= area.lastColumn; ++c) {
            patcher.Patch(model.columns[static_cast<std::size_t>(c - 1)].format,
                          model.sheetFormat.value_or(0));
        }
        for (Row& row : model.rows) {
            const int last = std::min(area.lastColumn, static_cast<int>(row.cells.size()));
            for (int c = area.firstColumn; c <= last; ++c) {
                patcher.Patch(row.cells[static_cast<std::size_t>(c - 1)].format);
            }
        }
        return;
    }
    const long long cells = static_cast<long long>(area.lastRow - area.firstRow + 1) *
                            (area.lastColumn - area.firstColumn + 1);
    if (cells > 4'000'000) {
        Fail("单元格区域太大，不能设置格式");
    }
    for (int r = area.firstRow; r <= area.lastRow; ++r) {
        for (int c = area.firstColumn; c <= area.lastColumn; ++c) {
            patcher.Patch(model.CellAt(r, c).format);
        }
    }
}

void DrawOutline(SheetState& sheet, const CellArea& a, const BorderLine& line) {
    auto sideChange = [&line](int sides) {
        FormatChange change;
        change.what = FormatChange::What::Borders;
        change.border = line;
        change.sides = static_cast<std::uint8_t>(sides);
        return change;
    };
    if (a.firstRow == a.lastRow && a.firstColumn == a.lastColumn) {
        // One cell: all four sides in one change.
        ApplyFormat(sheet, a,
                    sideChange(FormatChange::kLeft | FormatChange::kRight | FormatChange::kTop |
                               FormatChange::kBottom));
        return;
    }
    const bool wholeRows = a.firstColumn == 1 && a.lastColumn == kMaxColumns;
    const bool wholeColumns = a.firstRow == 1 && a.lastRow == kMaxRows;
    if (wholeRows || wholeColumns) {
        // The outer rows or columns take the line as their own format too.
        ApplyFormat(sheet, {a.firstRow, a.firstColumn, a.firstRow, a.lastColumn},
                    sideChange(FormatChange::kTop));
        ApplyFormat(sheet, {a.lastRow, a.firstColumn, a.lastRow, a.lastColumn},
                    sideChange(FormatChange::kBottom));
        ApplyFormat(sheet, {a.firstRow, a.firstColumn, a.lastRow, a.firstColumn},
                    sideChange(FormatChange::kLeft));
        ApplyFormat(sheet, {a.firstRow, a.lastColumn, a.lastRow, a.lastColumn},
                    sideChange(FormatChange::kRight));
        return;
    }
    // The range cut into bands: first row, rows between, last row (one band
    // when they are the same row), and so for columns. Each piece of the
    // edge gets all the sides it lies on in one change; a single cell gets
    // all four at once, and the inside gets nothing.
    struct Band {
        int first, last;
        std::uint8_t sides;
    };
    struct Bands {
        Band band[3];
        int count = 0;
    };
    auto bands = [](int first, int last, std::uint8_t before, std::uint8_t after) {
        Bands out;
        if (first == last) {
            out.band[out.count++] = {first, first, static_cast<std::uint8_t>(before | after)};
            return out;
        }
        out.band[out.count++] = {first, first, before};
        if (last - first > 1) {
            out.band[out.count++] = {first + 1, last - 1, 0};
        }
        out.band[out.count++] = {last, last, after};
        return out;
    };
    const Bands rows = bands(a.firstRow, a.lastRow, FormatChange::kTop, FormatChange::kBottom);
    const Bands columns =
        bands(a.firstColumn, a.lastColumn, FormatChange::kLeft, FormatChange::kRight);
    for (int r = 0; r < rows.count; ++r) {
        for (int c = 0; c < columns.count; ++c) {
            const Band& across = rows.band[r];
            const Band& down = columns.band[c];
            const auto sides = static_cast<std::uint8_t>(across.sides | down.sides);
            if (sides != 0) {
                ApplyFormat(sheet, {across.first, down.first, across.last, down.last},
                            sideChange(sides));
            }
        }
    }
}

}  // namespace detail

namespace {

void Apply(const detail::AnchorRef& handle, const FormatChange& change) {
    auto& anchor = detail::OpenRange(handle);
    detail::ApplyFormat(*anchor.sheet, anchor.area, change);
}

FormatChange Change(FormatChange::What what, int number) {
    FormatChange change;
    change.what = what;
    change.number = number;
    return change;
}

FormatChange NumberFormatChange(std::string_view code) {
    if (code.empty() || code.size() > 255) {
        Fail("数字格式无效：“" + std::string(code) + "”");
    }
    FormatChange change;
    change.what = FormatChange::What::NumberFormat;
    change.text = std::string(code);
    return change;
}

}  // namespace

void Range::SetNumberFormat(std::string_view code) {
    Apply(anchor_, NumberFormatChange(code));
}

void Range::SetCellNumberFormat(int row, int column, std::string_view code) {
    auto& anchor = detail::OpenRange(anchor_);
    const CellArea cell = detail::CellOf(anchor.area, row, column);
    detail::ApplyFormat(*anchor.sheet, cell, NumberFormatChange(code));
}

void Range::SetWrapText(int on) {
    Apply(anchor_, Change(FormatChange::What::WrapText, on != 0 ? 1 : 0));
}

void Range::SetHorizontalAlignment(HorizontalAlignment alignment) {
    Apply(anchor_, Change(FormatChange::What::Horizontal, static_cast<int>(alignment)));
}

void Range::SetHorizontalAlignment(int code) {
    SetHorizontalAlignment(detail::HorizontalAlignmentOfCode(code));
}

void Range::SetVerticalAlignment(VerticalAlignment alignment) {
    Apply(anchor_, Change(FormatChange::What::Vertical, static_cast<int>(alignment)));
}

void Range::SetVerticalAlignment(int code) {
    SetVerticalAlignment(detail::VerticalAlignmentOfCode(code));
}

void Range::DrawBorderAround(LineStyle style, ColourIndex colour) {
    auto& anchor = detail::OpenRange(anchor_);
    detail::DrawOutline(*anchor.sheet, anchor.area, BorderLine{style, colour});
}

void Range::DrawCellBorderAround(int row, int column, LineStyle style, ColourIndex colour) {
    auto& anchor = detail::OpenRange(anchor_);
    const CellArea cell = detail::CellOf(anchor.area, row, column);
    detail::DrawOutline(*anchor.sheet, cell, BorderLine{style, colour});
}

void Range::DrawBorderAround(int lineStyle, int weight, int colourIndex) {
    detail::OpenRange(anchor_);  // an empty handle is named before a wrong code
    const BorderLine line = detail::BorderLineOfCodes(lineStyle, weight, colourIndex);
    DrawBorderAround(line.style, line.colour);
}

void Font::SetFontSize(double points) {
    if (!(points >= 1.0 && points <= 409.0)) {
        Fail("字号无效：须在1到409磅之间");
    }
    Apply(range_,
          Change(FormatChange::What::FontHeight, static_cast<int>(std::lround(points * 20))));
}

void Font::SetFontBold(int bold) {
    Apply(range_, Change(FormatChange::What::FontBold, bold != 0 ? 1 : 0));
}

void Font::SetFontColorIndex(ColourIndex colour) {
    Apply(range_, Change(FormatChange::What::FontColour, colour ? int{*colour} : -1));
}

void Font::SetFontColorIndex(int colourIndex) {
    SetFontColorIndex(detail::FontColourOfCode(colourIndex));
}

}  // namespace tarvo::sheet
