#pragma once
// The spreadsheet operations the report code drives, as light handle types
// over the in-memory model: application -> workbooks -> workbook ->
// worksheets -> worksheet -> range -> font. Handles are cheap to copy; a
// handle keeps what it refers to alive; ReleaseObject drops a handle.
//
// Rows and columns count from 1. Every failing operation throws SheetError
// and changes nothing.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "tarvo/sheet/model.h"
#include "tarvo/sheet/sheet_error.h"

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
    WorkbookModel& Model();  // the model behind the handle (writer, tests)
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
    // sheet it is placed after. Default names "Sheet<k>" from the workbook's counter.
    Worksheet AddSheet(const std::optional<Worksheet>& before, const std::optional<Worksheet>& after,
                       std::optional<int> count, std::optional<int> type);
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
    // Saves the whole workbook as an .xls file, atomically.
    void SaveSheetAs(const std::filesystem::path& path);
    Range GetCells();  // all cells as one range
    Range GetRange(std::string_view a, std::string_view b);  // two A1-style addresses
    WorksheetModel& Model();
    explicit operator bool() const { return static_cast<bool>(sheet_); }
private:
    friend struct detail::HandleAccess;
    friend class Worksheets;
    friend class Range;
    std::shared_ptr<detail::SheetState> sheet_;
};

// A rectangle of a sheet. It stays attached to its cells across row inserts.
class Range {
public:
    Range() = default;
    Range GetRange(std::string_view a, std::string_view b);  // relative to this range
    Range GetCell(int row, int column);                     // relative to this range
    void SetCell(int row, int column, const CellInput& value);
    Range Resize(int rows, int columns);
    Range GetEntireRow();
    std::string GetText();  // the text the cell (top-left) shows under its number format
    Font GetFont();
    void Merge();
    void InsertCells(int shift);  // entire rows only; inserts as many rows as the range is high
    void SetFormula(std::string_view text);
    void SetNumberFormat(std::string_view code);
    void SetWrapText(int on);
    void SetHorizontalAlignment(int code);  // 1 general, 2 left, 3 centre, 4 right; -4131, -4108, -4152
    void SetVerticalAlignment(int code);    // 1 top, 2 centre, 3 bottom; -4160, -4108, -4107
    void DrawBorderAround(int lineStyle, int weight, int colourIndex);  // 1, 1..4, -4105
    CellArea Area() const;  // where the range stands now
    Worksheet Sheet() const;
    explicit operator bool() const { return static_cast<bool>(anchor_); }
private:
    friend struct detail::HandleAccess;
    friend class Worksheet;
    friend class Font;
    std::shared_ptr<detail::RangeAnchor> anchor_;
};

class Font {
public:
    Font() = default;
    void SetFontSize(double points);
    void SetFontBold(int bold);
    explicit operator bool() const { return static_cast<bool>(range_); }
private:
    friend struct detail::HandleAccess;
    friend class Range;
    std::shared_ptr<detail::RangeAnchor> range_;
};

// Drops a handle (the automation "release").
template <class Handle>
void ReleaseObject(Handle& handle) { handle = Handle{}; }

// The five slots of one report's spreadsheet objects.
struct SpreadsheetContext {
    Application application;
    Workbooks workbooks;
    Workbook workbook;
    Worksheets worksheets;
    Worksheet worksheet;  // the current worksheet
};

}  // namespace tarvo::sheet
