#pragma once
// Building handles and reaching their state from inside the engine.
#include "state.h"

namespace tarvo::sheet::detail {

struct HandleAccess {
    static Workbooks MakeWorkbooks(const std::shared_ptr<ApplicationState>& app) {
        Workbooks w;
        w.app_ = app;
        return w;
    }
    static Workbook MakeWorkbook(const std::shared_ptr<WorkbookState>& book) {
        Workbook w;
        w.state_ = book;
        return w;
    }
    static Worksheets MakeWorksheets(const std::shared_ptr<WorkbookState>& book) {
        Worksheets w;
        w.book_ = book;
        return w;
    }
    static Worksheet MakeWorksheet(std::shared_ptr<SheetState> sheet) {
        Worksheet w;
        w.sheet_ = std::move(sheet);
        return w;
    }
    static Range MakeRange(const std::shared_ptr<SheetState>& sheet, const CellArea& area);
    // A range of the sheet of a live range (the sheet is kept alive).
    static Range MakeRange(SheetState& sheet, const CellArea& area) {
        return MakeRange(sheet.keptAlive, area);
    }
    static Font MakeFont(const AnchorRef& anchor) {
        Font f;
        f.range_ = anchor;
        return f;
    }

    static const std::shared_ptr<ApplicationState>& App(const Application& a) { return a.state_; }
    static const std::shared_ptr<ApplicationState>& App(const Workbooks& w) { return w.app_; }
    static const std::shared_ptr<WorkbookState>& Book(const Workbook& w) { return w.state_; }
    static const std::shared_ptr<WorkbookState>& Book(const Worksheets& w) { return w.book_; }
    static const std::shared_ptr<SheetState>& Sheet(const Worksheet& w) { return w.sheet_; }
    static const AnchorRef& Anchor(const Range& r) { return r.anchor_; }
    static const AnchorRef& Anchor(const Font& f) { return f.range_; }
};

// The checked state behind a handle: throws SheetError for an empty handle,
// a closed workbook or a range pushed off the grid. Inline: every operation
// passes here.
[[noreturn]] void FailEmptyHandle(const char* what);
[[noreturn]] void FailLostRange();

inline WorkbookState& OpenBook(const std::shared_ptr<WorkbookState>& book) {
    if (!book) {
        FailEmptyHandle("工作簿对象为空");
    }
    book->CheckOpen();
    return *book;
}

inline SheetState& OpenSheet(const std::shared_ptr<SheetState>& sheet) {
    if (!sheet) {
        FailEmptyHandle("工作表对象为空");
    }
    sheet->book->CheckOpen();
    return *sheet;
}

inline RangeAnchor& OpenRange(const AnchorRef& ref) {
    RangeAnchor* anchor = ref.get();
    if (anchor == nullptr) {
        FailEmptyHandle("单元格区域对象为空");
    }
    anchor->sheet->book->CheckOpen();
    if (anchor->lost) {
        FailLostRange();
    }
    return *anchor;
}

}  // namespace tarvo::sheet::detail
