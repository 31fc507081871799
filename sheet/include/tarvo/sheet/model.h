#pragma once
// The in-memory workbook model of the spreadsheet engine. It holds what a
// workbook means (values, formulas, formats, merges, sizes, page setup), not
// the codes of any file format: the .xls writer and reader map to and from it.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "tarvo/sheet/formula.h"

namespace tarvo::platform {
class JobPool;
}

namespace tarvo::sheet {

// The .xls grid.
inline constexpr int kMaxRows = 65536;
inline constexpr int kMaxColumns = 256;

// ---------- values ----------

enum class ErrorValue : std::uint8_t {
    Null = 0x00,   // #NULL!
    Div0 = 0x07,   // #DIV/0!
    Value = 0x0F,  // #VALUE!
    Ref = 0x17,    // #REF!
    Name = 0x1D,   // #NAME?
    Num = 0x24,    // #NUM!
    NA = 0x2A,     // #N/A
};
const char* ErrorText(ErrorValue e);

// Empty, number, text (UTF-8), boolean or error value.
using Value = std::variant<std::monostate, double, std::string, bool, ErrorValue>;

// ---------- formats ----------

// Palette index of a colour; nullopt is the automatic colour.
using ColourIndex = std::optional<std::uint8_t>;
// Red in the default palette (entry 10; automation colour index 3).
inline constexpr ColourIndex kRedColour{std::uint8_t{10}};

struct FontFormat {
    std::string name = "宋体";
    int heightTwips = 240;  // 12 pt = 240 twips (1/20 pt)
    bool bold = false;
    bool italic = false;
    bool strikeout = false;
    enum class Underline : std::uint8_t {
        None,
        Single,
        Double,
        SingleAccounting,
        DoubleAccounting
    };
    Underline underline = Underline::None;
    ColourIndex colour;          // automatic
    std::uint8_t charset = 134;  // GB2312; the reader keeps what the file says
    std::uint8_t family = 0;
    bool operator==(const FontFormat&) const = default;
};

enum class HorizontalAlignment : std::uint8_t {
    General,
    Left,
    Centre,
    Right,
    Fill,
    Justify,
    CentreAcross
};
enum class VerticalAlignment : std::uint8_t { Top, Centre, Bottom, Justify };

enum class LineStyle : std::uint8_t {
    None,
    Thin,
    Medium,
    Dashed,
    Dotted,
    Thick,
    Double,
    Hair,
    MediumDashed,
    DashDot,
    MediumDashDot,
    DashDotDot,
    MediumDashDotDot,
    SlantedDashDot
};

struct BorderLine {
    LineStyle style = LineStyle::None;
    ColourIndex colour;  // automatic
    bool operator==(const BorderLine&) const = default;
};

struct CellFormat {
    FontFormat font;
    std::string numberFormat = "General";
    HorizontalAlignment horizontal = HorizontalAlignment::General;
    VerticalAlignment vertical = VerticalAlignment::Bottom;
    bool wrapText = false;
    BorderLine left, right, top, bottom;
    ColourIndex fill;  // nullopt: no fill
    bool locked = true;
    bool operator==(const CellFormat&) const = default;
};

// Index into the workbook's format table. 0 is the default format.
using FormatId = std::uint32_t;

// Interns formats so equal formats share one id (the file writer maps ids to
// the file's own records).
class FormatTable {
  public:
    FormatTable();  // id 0 = CellFormat{} (or the default set by SetDefault)
    FormatId Intern(const CellFormat& format);
    const CellFormat& Get(FormatId id) const;
    std::size_t Size() const;
    // Replaces the default format (id 0), e.g. the default font of a template.
    void SetDefault(const CellFormat& format);
    // Counts SetDefault calls: the only way an existing id changes meaning.
    std::uint32_t DefaultChanges() const { return defaultChanges_; }

  private:
    std::vector<CellFormat> formats_;
    std::uint32_t defaultChanges_ = 0;
    std::unordered_map<std::size_t, std::vector<FormatId>> byHash_;
};

// ---------- cells, rows, columns ----------

struct Formula {
    std::vector<FormulaToken> tokens;  // RPN, as the formula language parses it
    Value cached;                      // the last computed result
};

// What a cell holds.
enum class CellKind : std::uint8_t { Empty, Number, Text, Boolean, Error, Formula };

// One cell: a value or a formula, and a format, in 16 bytes, so that sheets
// of millions of cells stay small and dense in memory. Numbers, booleans
// and errors are held in place; a text or a formula out of line.
class Cell {
  public:
    Cell() noexcept { payload_.number = 0; }
    Cell(const Cell& other);
    Cell(Cell&& other) noexcept : format(other.format), kind_(other.kind_), code_(other.code_) {
        if (HoldsOutOfLine()) {
            TakeOutOfLine(other);
        } else {
            payload_.number = other.payload_.number;
        }
    }
    Cell& operator=(const Cell& other);
    Cell& operator=(Cell&& other) noexcept;
    ~Cell() {
        if (HoldsOutOfLine()) {
            ReleaseOutOfLine();
        }
    }

    CellKind Kind() const { return kind_; }
    bool IsEmpty() const { return kind_ == CellKind::Empty; }
    bool HasFormula() const { return kind_ == CellKind::Formula; }
    // The value; a formula cell's is its formula's cached result.
    Value GetValue() const;
    // The value held, when it is of that kind (a formula's result does not count).
    const double* Number() const { return kind_ == CellKind::Number ? &payload_.number : nullptr; }
    const std::string* Text() const {
        return kind_ == CellKind::Text ? payload_.text.get() : nullptr;
    }
    // Null unless a formula cell.
    Formula* GetFormula() const {
        return kind_ == CellKind::Formula ? payload_.formula->get() : nullptr;
    }
    // The shared formula of a formula cell (empty otherwise), for indexes
    // that must notice when the cell no longer holds it.
    std::shared_ptr<Formula> FormulaHandle() const;
    // A formula cell whose formula is also held elsewhere (a copied cell
    // shares its formula with the original).
    bool SharesFormula() const {
        return kind_ == CellKind::Formula && payload_.formula->use_count() > 1;
    }

    // Each of these drops a formula the cell held; the format stays.
    void SetValue(Value value);
    void SetNumber(double number) {
        Clear();
        kind_ = CellKind::Number;
        payload_.number = number;
    }
    void Clear() {
        if (HoldsOutOfLine()) {
            ReleaseOutOfLine();
        }
        kind_ = CellKind::Empty;
        code_ = 0;
        payload_.number = 0;
    }
    // The formula's cached result is the cell's value from now on.
    void SetFormula(std::shared_ptr<Formula> formula);

  private:
    bool HoldsOutOfLine() const { return kind_ == CellKind::Text || kind_ == CellKind::Formula; }
    void TakeOutOfLine(Cell& other) noexcept;
    void ReleaseOutOfLine() noexcept;

    // The member in use follows kind_: text, formula, else number (0 for an
    // empty, boolean or error cell, whose code is in code_).
    union Payload {
        double number;
        std::unique_ptr<std::string> text;
        std::unique_ptr<std::shared_ptr<Formula>> formula;
        Payload() noexcept {}
        ~Payload() {}
    } payload_;

  public:
    FormatId format = 0;

  private:
    CellKind kind_ = CellKind::Empty;
    std::uint8_t code_ = 0;  // a boolean (0, 1) or an ErrorValue
};
static_assert(sizeof(Cell) <= 16, "a cell stays a small fixed record");

struct Row {
    std::vector<Cell> cells;         // indexed by column - 1; may be shorter than the grid
    std::optional<int> heightTwips;  // nullopt: the sheet's default row height
    bool hidden = false;
    std::optional<FormatId> format;  // a whole-row format, if any
};

struct ColumnInfo {
    std::optional<int> width256;     // width in 1/256 of a character; nullopt: default
    std::optional<FormatId> format;  // format of cells created later in this column
    bool hidden = false;
};

// A rectangle of cells, 1-based, inclusive.
struct CellArea {
    int firstRow = 1, firstColumn = 1, lastRow = 1, lastColumn = 1;
    bool operator==(const CellArea&) const = default;
    bool Contains(int row, int column) const {
        return row >= firstRow && row <= lastRow && column >= firstColumn && column <= lastColumn;
    }
    bool Intersects(const CellArea& o) const {
        return firstRow <= o.lastRow && o.firstRow <= lastRow && firstColumn <= o.lastColumn &&
               o.firstColumn <= lastColumn;
    }
};

struct PageSetup {
    int paperSize = 9;  // 9 = A4
    bool landscape = false;
    int scalePercent = 100;
    bool fitToPage = false;
    int fitWidth = 1, fitHeight = 0;  // pages across / down; 0 = as many as needed
    double leftMargin = 0.75, rightMargin = 0.75, topMargin = 1.0, bottomMargin = 1.0;  // inches
    double headerMargin = 0.5, footerMargin = 0.5;
    std::string header, footer;  // header/footer codes as the file stores them
    bool centreHorizontally = false, centreVertically = false;
    bool printGridlines = false, printHeadings = false;
    int copies = 1;
    bool operator==(const PageSetup&) const = default;
};

// A sheet. Invariant kept by every operation (and expected of the reader):
// `merges` do not overlap and are sorted by (firstRow, firstColumn), so the
// operations find the areas near a row without scanning the whole list.
// Formats of cells that do not exist: the row's format, else the column's,
// else `sheetFormat`, else the default format 0.
struct WorksheetModel {
    std::string name;
    std::vector<Row> rows;            // indexed by row - 1; may be shorter than the grid
    std::vector<ColumnInfo> columns;  // indexed by column - 1
    std::vector<CellArea> merges;     // sorted, see above
    int defaultRowHeightTwips = 270;  // 13.5 pt
    int defaultColumnWidthChars = 8;  // DEFCOLWIDTH
    std::optional<FormatId>
        sheetFormat;  // format of every cell created later (whole-sheet formats)
    PageSetup pageSetup;
    std::optional<std::pair<int, int>> printTitleRows;  // first, last row repeated on every page
    std::optional<CellArea> printArea;
    bool showGridlines = true;
    int zoomPercent = 100;

    // Convenience for readers, writers and tests (no grid checks here).
    const Cell* FindCell(int row, int column) const;
    // Creates row/cell storage as needed; a new cell takes DefaultFormat.
    Cell& CellAt(int row, int column) {
        // Inline for a cell already stored (every format operation passes here
        // for each of its cells); growing the storage is out of line.
        if (row >= 1 && static_cast<std::size_t>(row) <= rows.size()) {
            std::vector<Cell>& cells = rows[static_cast<std::size_t>(row - 1)].cells;
            if (column >= 1 && static_cast<std::size_t>(column) <= cells.size()) {
                return cells[static_cast<std::size_t>(column - 1)];
            }
        }
        return GrowToCell(row, column);
    }
    Cell& GrowToCell(int row, int column);  // CellAt for a cell not yet stored
    int LastUsedRow() const;                // 0 when empty
    // The format a cell that does not exist shows (row, column, sheet format).
    FormatId DefaultFormat(int row, int column) const;
    // Sorts `merges` into the order the invariant above asks for.
    void SortMerges();
};

struct WorkbookModel {
    std::vector<std::unique_ptr<WorksheetModel>> sheets;  // stable addresses for handles
    FormatTable formats;
    std::vector<std::uint32_t>
        palette;                // 56 RGB entries (0x00RRGGBB) for indices 8..63; empty = default
    int activeSheet = 0;        // 0-based
    int addedSheetCounter = 0;  // names "Sheet<k>" for sheets added since open/create
    std::string title;          // document title for file properties
    std::vector<std::string> notCarriedOver;  // template parts the reader could not hold

    // Recomputes every formula's cached value (Formula::cached and
    // Cell::value). Cached values are current after this call; the operations
    // do not recompute on every change (GetText evaluates on demand).
    // Costs time linear in the cells, also for many running sums
    // such as SUM(H9:H10), SUM(H9:H13), ... over one column. With a pool
    // of several workers, the sheets are recalculated on its workers (a
    // formula refers only to its own sheet), each sheet with a formula
    // that more than one cell holds on the calling thread afterwards: the
    // same results. Never pass a pool from inside one of its own jobs.
    void Recalculate(platform::JobPool* pool = nullptr);
};

// Copies that share nothing with the original: every formula is copied, not
// shared, so original and copy can be changed and recalculated apart, also
// on different threads (reading the original meanwhile is fine).
WorksheetModel CopyWorksheetModel(const WorksheetModel& sheet);
WorkbookModel CopyWorkbookModel(const WorkbookModel& book);

// ---------- values, texts and evaluation ----------

// The number a typed text stands for, under the engine's plain-decimal rule:
// an optional sign, then 0 or a digit 1-9 followed by digits, then optionally
// a point and at least one digit ("-0.000000" gives 0, never -0). Texts with
// leading zeros ("0123"), exponents, spaces or separators give nullopt: they
// stay texts, so serial numbers and point names are kept as typed.
std::optional<double> ParsePlainDecimal(std::string_view text);

// The text a value shows under a number format code, as in a column of
// default width: "General", "0", "0.0" ... (any count of decimals), "#,##0",
// "#,##0.00", "0%", "0.00%", "@"; unknown codes show as General. Numbers are
// first taken to 15 significant digits, then rounded half away from zero.
std::string DisplayText(const Value& value, std::string_view numberFormat);

// The value of a cell, a formula cell evaluated afresh from the current
// model (its cached value is not consulted). An empty cell is empty; a
// formula whose result is an empty cell gives 0.
Value EvaluateCell(const WorkbookModel& book, const WorksheetModel& sheet, int row, int column);

// What the cell shows: its (evaluated) value under its number format.
std::string CellText(const WorkbookModel& book, const WorksheetModel& sheet, int row, int column);

// A readable text dump of a sheet (values, formulas, formats, merges) for tests:
// one line per existing cell, "A1: <value> "<shown text>" {format}" with only
// the attributes that differ from the default format; then rows with their
// own height or format, columns with their own width, and the merged areas.
std::string DumpSheet(const WorkbookModel& book, const WorksheetModel& sheet);

// "A", "B", ... "IV" for columns 1 to 256.
std::string ColumnName(int column);

}  // namespace tarvo::sheet
