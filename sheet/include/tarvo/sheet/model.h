#pragma once
// The in-memory workbook model of the spreadsheet engine. It holds what a
// workbook means (values, formulas, formats, merges, sizes, page setup), not
// the codes of any file format: the .xls writer and reader map to and from it.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "tarvo/sheet/formula.h"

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

struct FontFormat {
    std::string name = "宋体";
    int heightTwips = 240;  // 12 pt = 240 twips (1/20 pt)
    bool bold = false;
    bool italic = false;
    bool strikeout = false;
    enum class Underline : std::uint8_t { None, Single, Double, SingleAccounting, DoubleAccounting };
    Underline underline = Underline::None;
    ColourIndex colour;  // automatic
    std::uint8_t charset = 134;  // GB2312; the reader keeps what the file says
    std::uint8_t family = 0;
    bool operator==(const FontFormat&) const = default;
};

enum class HorizontalAlignment : std::uint8_t { General, Left, Centre, Right, Fill, Justify, CentreAcross };
enum class VerticalAlignment : std::uint8_t { Top, Centre, Bottom, Justify };

enum class LineStyle : std::uint8_t {
    None, Thin, Medium, Dashed, Dotted, Thick, Double, Hair,
    MediumDashed, DashDot, MediumDashDot, DashDotDot, MediumDashDotDot, SlantedDashDot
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
private:
    std::vector<CellFormat> formats_;
    std::unordered_map<std::size_t, std::vector<FormatId>> byHash_;
};

// ---------- cells, rows, columns ----------

struct Formula {
    std::vector<FormulaToken> tokens;  // RPN, as the formula language parses it
    Value cached;                      // the last computed result
};

struct Cell {
    Value value;                        // for a formula cell: equals formula->cached
    std::shared_ptr<Formula> formula;   // null unless a formula cell
    FormatId format = 0;
    bool IsEmpty() const { return !formula && std::holds_alternative<std::monostate>(value); }
};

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

struct WorksheetModel {
    std::string name;
    std::vector<Row> rows;  // indexed by row - 1; may be shorter than the grid
    std::vector<ColumnInfo> columns;  // indexed by column - 1
    std::vector<CellArea> merges;
    int defaultRowHeightTwips = 270;  // 13.5 pt
    int defaultColumnWidthChars = 8;  // DEFCOLWIDTH
    std::optional<FormatId> sheetFormat;  // format of every cell created later (whole-sheet formats)
    PageSetup pageSetup;
    std::optional<std::pair<int, int>> printTitleRows;  // first, last row repeated on every page
    std::optional<CellArea> printArea;
    bool showGridlines = true;
    int zoomPercent = 100;

    // Convenience for readers, writers and tests (no grid checks here).
    const Cell* FindCell(int row, int column) const;
    Cell& CellAt(int row, int column);  // creates row/cell storage as needed
    int LastUsedRow() const;            // 0 when empty
};

struct WorkbookModel {
    std::vector<std::unique_ptr<WorksheetModel>> sheets;  // stable addresses for handles
    FormatTable formats;
    std::vector<std::uint32_t> palette;  // 56 RGB entries (0x00RRGGBB) for indices 8..63; empty = default
    int activeSheet = 0;                 // 0-based
    int addedSheetCounter = 0;           // names "Sheet<k>" for sheets added since open/create
    std::string title;                   // document title for file properties
    std::vector<std::string> notCarriedOver;  // template parts the reader could not hold

    void Recalculate();  // recomputes every formula's cached value
};

// A readable text dump of a sheet (values, formulas, formats, merges) for tests.
std::string DumpSheet(const WorkbookModel& book, const WorksheetModel& sheet);

}  // namespace tarvo::sheet
