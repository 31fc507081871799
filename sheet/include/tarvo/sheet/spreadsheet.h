#pragma once
// The spreadsheet operations the report code drives, as light handle types
// over the in-memory model: application -> workbooks -> workbook ->
// worksheets -> worksheet -> range -> font. Handles are cheap to copy; a
// handle keeps what it refers to alive; ReleaseObject drops a handle.
//
// Rows and columns count from 1. Every failing operation throws SheetError
// and changes nothing. Nothing lies beyond the .xls grid (kMaxRows x
// kMaxColumns): an operation that would reach past it fails.
//
// Targets: tarvo_sheet_operations holds everything here except OpenWorkbook
// and SaveSheetAs; tarvo_sheet (built with the file layer) adds those two.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "tarvo/sheet/model.h"
#include "tarvo/sheet/sheet_error.h"

namespace tarvo::platform {
class JobPool;
}

namespace tarvo::sheet {

class Workbooks;
class Workbook;
class Worksheets;
class Worksheet;
class Range;
class Font;

namespace detail {
struct ApplicationState;
struct WorkbookState;
struct SheetState;
struct RangeAnchor;
struct HandleAccess;  // builds handles inside the engine

// A counted reference to the anchor behind Range and Font handles. Anchors
// live in blocks kept by their sheet, so a cell handle made and dropped for
// every cell written allocates nothing. The handles of one workbook are used
// by one thread at a time.
class AnchorRef {
  public:
    AnchorRef() = default;
    explicit AnchorRef(RangeAnchor* anchor) noexcept;  // adds a reference
    AnchorRef(const AnchorRef& other) noexcept;
    AnchorRef(AnchorRef&& other) noexcept : anchor_(other.anchor_) { other.anchor_ = nullptr; }
    AnchorRef& operator=(AnchorRef other) noexcept {
        std::swap(anchor_, other.anchor_);
        return *this;
    }
    ~AnchorRef();
    RangeAnchor* get() const { return anchor_; }
    explicit operator bool() const { return anchor_ != nullptr; }

  private:
    RangeAnchor* anchor_ = nullptr;
};
}  // namespace detail

// A value handed to SetCell: a text (a plain decimal number text becomes that
// number, see SetCell), a double or an integer.
using CellInput = std::variant<std::string, double, int>;

class Application {
  public:
    Application() = default;  // an empty handle
    void SetVisible(bool visible);
    void SetWindowState(int state);
    void SetUserControl(bool userControl);
    Workbooks GetWorkbooks();
    void QuitApplication();  // closes every workbook still open, unsaved
    explicit operator bool() const { return static_cast<bool>(state_); }

  private:
    friend struct detail::HandleAccess;
    friend bool StartApplication(Application& app);
    std::shared_ptr<detail::ApplicationState> state_;
};

// Creates the engine. Reports success (the in-process engine always starts).
bool StartApplication(Application& app);

class Workbooks {
  public:
    Workbooks() = default;
    // Opens an .xls workbook file. Throws SheetError naming the file.
    Workbook OpenWorkbook(const std::filesystem::path& path);
    Workbook AddWorkbook();  // a new workbook with one empty sheet "Sheet1"
    // A new workbook holding `model` as it is (its added-sheet counter too),
    // e.g. a copy of an open workbook's model to build a sheet apart in.
    Workbook AddWorkbook(WorkbookModel model);
    void CloseWorkbooks();
    explicit operator bool() const { return static_cast<bool>(app_); }

  private:
    friend struct detail::HandleAccess;
    friend class Application;
    std::shared_ptr<detail::ApplicationState> app_;
};

class Workbook {
  public:
    Workbook() = default;
    Worksheets GetWorksheets();
    void CloseWorkbook();  // unsaved
    // The model behind the handle (writer, tests). Reading it is always fine;
    // edits made through it bypass the operations' indexes (formulas, merges,
    // live ranges), so make structural edits before taking sheet handles.
    WorkbookModel& Model();
    explicit operator bool() const { return static_cast<bool>(state_); }

  private:
    friend struct detail::HandleAccess;
    friend class Workbooks;
    friend class Worksheets;
    friend class Worksheet;
    std::shared_ptr<detail::WorkbookState> state_;
};

// A sheet given by name (case ignored) or 1-based position.
using SheetIndex = std::variant<std::string, int>;

class Worksheets {
  public:
    Worksheets() = default;
    Worksheet GetSheet(const SheetIndex& index);
    // Inserts `count` (default 1) empty worksheets before or after a sheet (after
    // the last when both are missing) and returns the (first) new one. The new
    // sheet takes the column widths, default row height and page setup of the
    // sheet it is placed after. Default names "Sheet<k>" from the workbook's
    // counter, which starts at 0 when the workbook is opened (a new workbook
    // holds "Sheet1" and starts at 1), skipping names in use. `type` may be
    // missing, 1 or -4167 (a worksheet). The last sheet added becomes the
    // active sheet, as in a spreadsheet program.
    Worksheet AddSheet(const std::optional<Worksheet>& before,
                       const std::optional<Worksheet>& after, std::optional<int> count,
                       std::optional<int> type);
    int Count() const;
    explicit operator bool() const { return static_cast<bool>(book_); }

  private:
    friend struct detail::HandleAccess;
    friend class Workbook;
    std::shared_ptr<detail::WorkbookState> book_;
};

class Worksheet {
  public:
    Worksheet() = default;
    void SetSheetName(const std::string& name);  // .xls naming rules, else SheetError
    std::string Name() const;
    // Saves the whole workbook as an .xls file, atomically. With a pool, its
    // sheets are encoded on the pool's workers (never pass a pool from inside
    // one of its own jobs).
    void SaveSheetAs(const std::filesystem::path& path, platform::JobPool* pool = nullptr);
    Range GetCells();  // all cells as one range
    // The smallest rectangle holding two A1-style addresses ("A9", "$B$2",
    // also "A1:I14"), corners in any order.
    Range GetRange(std::string_view a, std::string_view b);
    // Replaces this sheet's content by that of `source`, a sheet of another
    // open workbook, which is left an empty sheet of its name: cells, rows,
    // columns, merged areas, default sizes, page setup, print titles and
    // area, gridlines and zoom move here; this sheet keeps its name, its
    // place and its live ranges (which keep their areas). The formats go by
    // meaning into this workbook's table: ids below `sharedFormats` must mean
    // the same in both tables (the source's began as a copy of this one's)
    // and stay; every later format of the source's table, used or not, is
    // interned here in increasing id order, so formats come into this table
    // in the order they were made over there, a format already here keeping
    // its id. Throws SheetError, changing nothing, when `source` belongs to
    // this workbook or the shared formats differ.
    void MoveContentFrom(Worksheet& source, FormatId sharedFormats);
    WorksheetModel& Model();
    explicit operator bool() const { return static_cast<bool>(sheet_); }

  private:
    friend struct detail::HandleAccess;
    friend class Worksheets;
    friend class Range;
    std::shared_ptr<detail::SheetState> sheet_;
};

// A rectangle of a sheet. It stays attached to its cells across row inserts:
// rows inserted at or above it move it down, rows inserted inside it make it
// taller. Copies of a handle are the same range.
//
// Format operations apply to every cell of the range; on whole rows, whole
// columns or the whole sheet they also set the row, column or sheet format,
// so cells created there later take them, and no empty cells are made.
class Range {
  public:
    Range() = default;
    Range GetRange(std::string_view a, std::string_view b);  // relative to this range
    Range GetCell(int row, int column);                      // relative to this range
    // Writes the cell at (row, column) relative to this range. A text that is
    // a plain decimal (ParsePlainDecimal) becomes that number; any other text,
    // also one that begins with "=", stays text; an empty text empties the
    // cell. A double that is not finite becomes #NUM!.
    void SetCell(int row, int column, const CellInput& value);
    Range Resize(int rows, int columns);
    Range GetEntireRow();
    // The text the top-left cell shows under its number format; a formula is
    // evaluated afresh and shows its result.
    std::string GetText();
    Font GetFont();
    // Joins the range into one merged area, first grown to the smallest
    // rectangle that holds every merged area it touches (repeated until
    // nothing more is touched). Only the top-left value stays.
    void Merge();
    // GetCell(row, column).Resize(rows, columns).Merge(), without handles.
    void MergeCells(int row, int column, int rows, int columns);
    // Entire-row ranges only. Inserts as many rows as the range is high above
    // it, whatever the shift code: cells, heights, merged areas (an area the
    // insert falls strictly inside grows), the formula references into the
    // moved rows (areas the insert falls inside grow) and the live ranges all
    // move down. The new rows take the formats and height of the row above.
    // Fails, changing nothing, when nonblank cells or merged areas would be
    // pushed past the last row.
    void InsertCells(int shift);
    // GetCell(row, 1).GetEntireRow().InsertCells(shift), without handles.
    void InsertRowAt(int row, int shift);
    // Parses the formula (SheetError on a syntax error) into every cell of the
    // range; relative references follow each cell from the top-left one.
    void SetFormula(std::string_view text);
    void SetNumberFormat(std::string_view code);
    // GetCell(row, column).SetNumberFormat(code), without a handle for the cell.
    void SetCellNumberFormat(int row, int column, std::string_view code);
    void SetWrapText(int on);
    // Alignment, by the model's meaning or by an automation code: 1 general,
    // 2 left, 3 centre, 4 right, 5 fill, 7 centre across, -4131 left, -4108
    // centre, -4152 right, -4130 justify.
    void SetHorizontalAlignment(HorizontalAlignment alignment);
    void SetHorizontalAlignment(int code);
    // By meaning or by code: 1 top, 2 centre, 3 bottom, 4 justify; -4160 top,
    // -4108 centre, -4107 bottom, -4130 justify.
    void SetVerticalAlignment(VerticalAlignment alignment);
    void SetVerticalAlignment(int code);
    // A line around the outer edges of the range, by the model's line style
    // and colour (automatic when none is given) or by automation codes: style
    // 1 continuous (also -4142 none, -4115 dash, -4118 dot, -4119 double, 4
    // dash-dot, 5 dash-dot-dot, 13 slanted); weight 1 hairline, 2 thin, 3 or
    // -4138 medium, 4 thick; colour -4105 automatic or a palette index 1..56.
    void DrawBorderAround(LineStyle style, ColourIndex colour = std::nullopt);
    void DrawBorderAround(int lineStyle, int weight, int colourIndex);
    // GetCell(row, column).DrawBorderAround(style, colour), without a handle
    // for the cell.
    void DrawCellBorderAround(int row, int column, LineStyle style,
                              ColourIndex colour = std::nullopt);
    CellArea Area() const;  // where the range stands now
    Worksheet Sheet() const;
    explicit operator bool() const { return static_cast<bool>(anchor_); }

  private:
    friend struct detail::HandleAccess;
    friend class Worksheet;
    friend class Font;
    detail::AnchorRef anchor_;
};

class Font {
  public:
    Font() = default;
    void SetFontSize(double points);  // 1 to 409 points
    void SetFontBold(int bold);
    // By the model's colour (nullopt: automatic; kRedColour) or by an
    // automation code: -4105 automatic or a palette index 1..56 (3 is red).
    void SetFontColorIndex(ColourIndex colour);
    void SetFontColorIndex(int colourIndex);
    explicit operator bool() const { return static_cast<bool>(range_); }

  private:
    friend struct detail::HandleAccess;
    friend class Range;
    detail::AnchorRef range_;
};

// Drops a handle (the automation "release").
template <class Handle>
void ReleaseObject(Handle& handle) {
    handle = Handle{};
}

// The five slots of one report's spreadsheet objects.
struct SpreadsheetContext {
    Application application;
    Workbooks workbooks;
    Workbook workbook;
    Worksheets worksheets;
    Worksheet worksheet;  // the current worksheet
};

}  // namespace tarvo::sheet
