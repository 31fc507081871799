#include "worksheet_writer.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "biff_string.h"
#include "cell_records.h"
#include "formula_encoder.h"
#include "page_setup_records.h"
#include "record_ids.h"

namespace tarvo::sheet::xls::biff {
namespace {

constexpr std::uint16_t kBiffVersion = 0x0600;
constexpr std::uint16_t kWorksheetType = 0x0010;

// Treat an empty text as no value, as a spreadsheet does with typed input.
bool IsTextValue(const Cell& c) {
    const std::string* s = c.Text();
    return s != nullptr && !s->empty();
}

bool HasValue(const Cell& c) {
    switch (c.Kind()) {
        case CellKind::Empty:
            return false;
        case CellKind::Text:
            return !c.Text()->empty();
        default:
            return true;
    }
}

// One cell record to be written.
struct CellOut {
    std::uint16_t column;  // 0-based
    std::uint16_t xf;
    const Cell* cell;  // null for a BLANK
};

// A row to be written; its cell records are cells_[first, first + count) of
// the encoder, one vector for the block of rows being written.
struct RowOut {
    int index = 0;  // 0-based
    const Row* row = nullptr;
    std::size_t first = 0, count = 0;
};

class SheetEncoder {
  public:
    SheetEncoder(RecordStream& out, const WorksheetModel& sheet, const WorkbookTables& tables)
        : out_(out), sheet_(sheet), tables_(tables) {}

    // BOF to DIMENSIONS, the used area left empty; returns DIMENSIONS's
    // stream position. The used area is known once the rows are written:
    // DIMENSIONS is filled in then, so the cells are collected and written
    // block by block in one pass, while they are in the cache.
    std::size_t WriteHead() {
        WriteBof();
        WriteCalculationSettings();
        WritePrintSettings();
        WritePageSetup(out_, sheet_.pageSetup);
        WriteColumns();
        const std::size_t dimensionsAt = out_.Position();
        WriteDimensions();
        return dimensionsAt;
    }

    // Rows in blocks of 32: each block's ROW records, then its cells.
    void WriteRows(int from, int to) {
        for (int block = from; block < to; block += kRowsPerBlock) {
            CollectRows(block, std::min(to, block + kRowsPerBlock));
            for (const RowOut& r : rows_) {
                WriteRowRecord(r);
            }
            for (const RowOut& r : rows_) {
                WriteCells(r);
            }
            out_.HandOn();
        }
    }

    void WriteTail(bool active) {
        WriteWindow(active);
        WriteMerges();
        out_.AddEmpty(record::kEof);
    }

    const UsedArea& Used() const { return used_; }

  private:
    // The format a cell without a record shows: its row's, else its column's,
    // else the whole sheet's (row and column 0-based).
    std::uint16_t InheritedXf(int row, int column) const {
        return tables_.styles.XfIndex(sheet_.DefaultFormat(row + 1, column + 1));
    }

    // Collects the rows [from, to) that have records, and their cells, into
    // rows_ and cells_ (emptied first), and widens the used area.
    void CollectRows(int from, int to) {
        rows_.clear();
        cells_.clear();
        for (int r = from; r < to; ++r) {
            const Row& row = sheet_.rows[r];
            RowOut ro;
            ro.index = r;
            ro.row = &row;
            ro.first = cells_.size();
            const int columnCount = std::min<int>(static_cast<int>(row.cells.size()), kMaxColumns);
            for (int c = 0; c < columnCount; ++c) {
                const Cell& cell = row.cells[c];
                const std::uint16_t xf = tables_.styles.XfIndex(cell.format);
                if (HasValue(cell)) {
                    cells_.push_back({static_cast<std::uint16_t>(c), xf, &cell});
                } else if (xf != InheritedXf(r, c)) {
                    // A formatted empty cell keeps its borders and font.
                    cells_.push_back({static_cast<std::uint16_t>(c), xf, nullptr});
                }
            }
            ro.count = cells_.size() - ro.first;
            if (ro.count > 0) {  // rows come in order: the first one sets firstRow
                if (used_.firstRow < 0) {
                    used_.firstRow = r;
                }
                used_.lastRow = r;
                used_.firstColumn = std::min<int>(used_.firstColumn, cells_[ro.first].column);
                used_.lastColumn = std::max<int>(used_.lastColumn, cells_.back().column);
            }
            if (ro.count > 0 || row.heightTwips || row.hidden || row.format) {
                rows_.push_back(ro);
            } else {
                cells_.resize(ro.first);
            }
        }
    }

    void WriteBof() {
        ByteWriter w;
        w.U16(kBiffVersion);
        w.U16(kWorksheetType);
        w.U16(0x0DBB);  // build
        w.U16(0x07CC);  // year
        w.U32(0);       // file history
        w.U32(0x06);    // lowest version to read all records: BIFF8
        out_.Add(record::kBof, w);
    }

    void WriteCalculationSettings() {
        out_.AddU16(record::kCalcMode, 1);  // automatic
        out_.AddU16(record::kCalcCount, 100);
        out_.AddU16(record::kRefMode, 1);  // A1
        out_.AddU16(record::kIteration, 0);
        out_.AddF64(record::kDelta, 0.001);
        out_.AddU16(record::kSaveRecalc, 1);
    }

    void WritePrintSettings() {
        const PageSetup& p = sheet_.pageSetup;
        out_.AddU16(record::kPrintHeaders, p.printHeadings ? 1 : 0);
        out_.AddU16(record::kPrintGridlines, p.printGridlines ? 1 : 0);
        out_.AddU16(record::kGridSet, 1);
        ByteWriter guts;
        guts.Zeros(8);  // no outline symbols
        out_.Add(record::kGuts, guts);
        ByteWriter height;
        height.U16(0x0001);  // the default height is set, not derived from the font
        height.U16(static_cast<std::uint16_t>(std::clamp(sheet_.defaultRowHeightTwips, 2, 8192)));
        out_.Add(record::kDefaultRowHeight, height);
        // Automatic page breaks shown, summary rows below, summary columns
        // right, outline symbols shown; fit to pages when asked.
        out_.AddU16(record::kWsBool,
                    static_cast<std::uint16_t>(0x04C1 | (p.fitToPage ? 0x0100 : 0)));
    }

    void WriteColumns() {
        out_.AddU16(record::kDefColWidth,
                    static_cast<std::uint16_t>(std::clamp(sheet_.defaultColumnWidthChars, 0, 255)));
        struct ColumnOut {
            std::uint16_t width, xf, flags;
            bool operator==(const ColumnOut&) const = default;
        };
        const int defaultWidth = DefaultColumnWidth256(sheet_.defaultColumnWidthChars);
        auto describe = [&](int c) -> std::optional<ColumnOut> {
            const ColumnInfo* info =
                c < static_cast<int>(sheet_.columns.size()) ? &sheet_.columns[c] : nullptr;
            const bool widthSet = info && info->width256;
            const std::optional<FormatId> format =
                info && info->format ? info->format : sheet_.sheetFormat;
            const bool hidden = info && info->hidden;
            if (!widthSet && !format && !hidden) {
                return std::nullopt;
            }
            ColumnOut o;
            o.width = static_cast<std::uint16_t>(
                std::clamp(widthSet ? *info->width256 : defaultWidth, 0, 65535));
            o.xf = format ? tables_.styles.XfIndex(*format) : kDefaultCellXf;
            o.flags = static_cast<std::uint16_t>((hidden ? 0x0001 : 0) | (widthSet ? 0x0002 : 0));
            return o;
        };
        int c = 0;
        while (c < kMaxColumns) {
            const auto first = describe(c);
            if (!first) {
                ++c;
                continue;
            }
            int last = c;
            while (last + 1 < kMaxColumns && describe(last + 1) == first) {
                ++last;
            }
            ByteWriter w;
            w.U16(static_cast<std::uint16_t>(c));
            w.U16(static_cast<std::uint16_t>(last));
            w.U16(first->width);
            w.U16(first->xf);
            w.U16(first->flags);
            w.U16(0);
            out_.Add(record::kColInfo, w);
            c = last + 1;
        }
    }

    // DIMENSIONS with an empty used area; PatchDimensions fills it in.
    void WriteDimensions() {
        ByteWriter w;
        w.Zeros(14);
        out_.Add(record::kDimensions, w);
    }

    std::span<const CellOut> CellsOf(const RowOut& r) const {
        return std::span<const CellOut>(cells_).subspan(r.first, r.count);
    }

    void WriteRowRecord(const RowOut& r) {
        const Row& row = *r.row;
        const std::span<const CellOut> cells = CellsOf(r);
        ByteWriter& w = out_.Begin(record::kRow);
        w.U16(static_cast<std::uint16_t>(r.index));
        w.U16(cells.empty() ? 0 : cells.front().column);
        w.U16(cells.empty() ? 0 : static_cast<std::uint16_t>(cells.back().column + 1));
        const int height = row.heightTwips ? *row.heightTwips : sheet_.defaultRowHeightTwips;
        w.U16(static_cast<std::uint16_t>(std::clamp(height, 2, 8192)));
        w.U16(0);                      // reserved
        w.U16(0);                      // unused
        std::uint16_t flags = 0x0100;  // always set
        if (row.hidden) {
            flags |= 0x0020;
        }
        if (row.heightTwips) {
            flags |= 0x0040;  // height set by hand
        }
        if (row.format) {
            flags |= 0x0080;  // the row has a format of its own
        }
        w.U16(flags);
        w.U16(row.format ? tables_.styles.XfIndex(*row.format) : kDefaultCellXf);
        out_.End();
    }

    void WriteCellHead(ByteWriter& w, int row, const CellOut& c) {
        w.U16(static_cast<std::uint16_t>(row));
        w.U16(c.column);
        w.U16(c.xf);
    }

    void WriteFormula(int row, const CellOut& c) {
        const Formula& f = *c.cell->GetFormula();
        const auto tokens = EncodeFormula(f.tokens);
        const FormulaResult result = EncodeFormulaResult(f.cached);
        ByteWriter w;
        WriteCellHead(w, row, c);
        w.Bytes(result.bytes);
        w.U16(0x0001);  // calculate again on load
        w.U32(0);
        w.U16(static_cast<std::uint16_t>(tokens.size()));
        w.Bytes(tokens);
        out_.Add(record::kFormula, w);
        if (result.needsString) {
            AddTextRecord(out_, record::kString,
                          MakeBiffString(std::get<std::string>(f.cached), kMaxCellTextUnits));
        }
    }

    void WriteValue(int row, const CellOut& c) {
        const Cell& cell = *c.cell;
        if (cell.HasFormula()) {
            WriteFormula(row, c);
            return;
        }
        auto record = [&](std::uint16_t id) -> ByteWriter& {
            ByteWriter& w = out_.Begin(id);
            WriteCellHead(w, row, c);
            return w;
        };
        if (const double* d = cell.Number()) {
            if (!std::isfinite(*d)) {
                ByteWriter& w = record(record::kBoolErr);
                w.U8(static_cast<std::uint8_t>(ErrorValue::Num));
                w.U8(1);
            } else if (auto rk = EncodeRk(*d)) {
                record(record::kRk).U32(*rk);
            } else {
                record(record::kNumber).F64(*d);
            }
        } else if (IsTextValue(cell)) {
            record(record::kLabelSst).U32(tables_.strings.IndexOf(*cell.Text()));
        } else if (cell.Kind() == CellKind::Boolean || cell.Kind() == CellKind::Error) {
            const Value value = cell.GetValue();
            ByteWriter& w = record(record::kBoolErr);
            if (const bool* b = std::get_if<bool>(&value)) {
                w.U8(*b ? 1 : 0);
                w.U8(0);
            } else {
                w.U8(static_cast<std::uint8_t>(std::get<ErrorValue>(value)));
                w.U8(1);
            }
        } else {
            return;
        }
        out_.End();
    }

    // Adjacent formatted empty cells share one MULBLANK record.
    void WriteBlanks(int row, std::span<const CellOut> cells, std::size_t from, std::size_t to) {
        if (to - from == 1) {
            WriteCellHead(out_.Begin(record::kBlank), row, cells[from]);
            out_.End();
            return;
        }
        ByteWriter& w = out_.Begin(record::kMulBlank);
        w.U16(static_cast<std::uint16_t>(row));
        w.U16(cells[from].column);
        for (std::size_t i = from; i < to; ++i) {
            w.U16(cells[i].xf);
        }
        w.U16(cells[to - 1].column);
        out_.End();
    }

    void WriteCells(const RowOut& r) {
        const std::span<const CellOut> cells = CellsOf(r);
        std::size_t i = 0;
        while (i < cells.size()) {
            if (cells[i].cell) {
                WriteValue(r.index, cells[i]);
                ++i;
                continue;
            }
            std::size_t end = i + 1;
            while (end < cells.size() && !cells[end].cell &&
                   cells[end].column == cells[end - 1].column + 1) {
                ++end;
            }
            WriteBlanks(r.index, cells, i, end);
            i = end;
        }
    }

    void WriteWindow(bool active) {
        const int zoom = std::clamp(sheet_.zoomPercent, 10, 400);
        std::uint16_t flags =
            0x0004 | 0x0010 | 0x0020 | 0x0080;  // headers, zeros, default grid colour, outline
        if (sheet_.showGridlines) {
            flags |= 0x0002;
        }
        if (active) {
            flags |= 0x0200 | 0x0400;  // selected and shown
        }
        ByteWriter w;
        w.U16(flags);
        w.U16(0);   // top row
        w.U16(0);   // left column
        w.U16(64);  // grid colour: automatic
        w.U16(0);
        w.U16(0);  // page break preview zoom: default
        w.U16(static_cast<std::uint16_t>(zoom == 100 ? 0 : zoom));
        w.U32(0);
        out_.Add(record::kWindow2, w);
        if (zoom != 100) {
            ByteWriter scl;
            scl.U16(static_cast<std::uint16_t>(zoom));
            scl.U16(100);
            out_.Add(record::kScl, scl);
        }
    }

    void WriteMerges() {
        std::vector<CellArea> areas;
        for (const CellArea& a : sheet_.merges) {
            if (a.firstRow == a.lastRow && a.firstColumn == a.lastColumn) {
                continue;  // a single cell is not a merge
            }
            areas.push_back(a);
        }
        for (std::size_t i = 0; i < areas.size(); i += kMergesPerRecord) {
            const std::size_t n = std::min(kMergesPerRecord, areas.size() - i);
            ByteWriter w;
            w.U16(static_cast<std::uint16_t>(n));
            for (std::size_t k = i; k < i + n; ++k) {
                w.U16(static_cast<std::uint16_t>(areas[k].firstRow - 1));
                w.U16(static_cast<std::uint16_t>(areas[k].lastRow - 1));
                w.U16(static_cast<std::uint16_t>(areas[k].firstColumn - 1));
                w.U16(static_cast<std::uint16_t>(areas[k].lastColumn - 1));
            }
            out_.Add(record::kMergedCells, w);
        }
    }

    RecordStream& out_;
    const WorksheetModel& sheet_;
    const WorkbookTables& tables_;
    std::vector<RowOut> rows_;    // of the block being written
    std::vector<CellOut> cells_;  // of those rows
    UsedArea used_;               // of the rows written
};

}  // namespace

const std::string* SharedText(const Cell& cell) {
    return IsTextValue(cell) ? cell.Text() : nullptr;
}

void UsedArea::Add(const UsedArea& other) {
    if (other.firstRow < 0) {
        return;
    }
    if (firstRow < 0) {
        *this = other;
        return;
    }
    firstRow = std::min(firstRow, other.firstRow);
    lastRow = std::max(lastRow, other.lastRow);
    firstColumn = std::min(firstColumn, other.firstColumn);
    lastColumn = std::max(lastColumn, other.lastColumn);
}

int WrittenRowCount(const WorksheetModel& sheet) {
    return std::min<int>(static_cast<int>(sheet.rows.size()), kMaxRows);
}

void WriteWorksheet(RecordStream& out, const WorksheetModel& sheet, const WorkbookTables& tables,
                    bool active) {
    SheetEncoder encoder(out, sheet, tables);
    const std::size_t dimensionsAt = encoder.WriteHead();
    encoder.WriteRows(0, WrittenRowCount(sheet));
    PatchDimensions(out, dimensionsAt, encoder.Used());
    encoder.WriteTail(active);
}

std::size_t WriteWorksheetHead(RecordStream& out, const WorksheetModel& sheet,
                               const WorkbookTables& tables) {
    return SheetEncoder(out, sheet, tables).WriteHead();
}

UsedArea WriteWorksheetRows(RecordStream& out, const WorksheetModel& sheet,
                            const WorkbookTables& tables, int from, int to) {
    SheetEncoder encoder(out, sheet, tables);
    encoder.WriteRows(from, to);
    return encoder.Used();
}

void PatchDimensions(RecordStream& out, std::size_t dimensionsAt, const UsedArea& used) {
    if (used.firstRow < 0) {
        return;  // no cell record: the area stays empty
    }
    ByteWriter area;
    area.U32(static_cast<std::uint32_t>(used.firstRow));
    area.U32(static_cast<std::uint32_t>(used.lastRow + 1));
    area.U16(static_cast<std::uint16_t>(used.firstColumn));
    area.U16(static_cast<std::uint16_t>(used.lastColumn + 1));
    out.Patch(dimensionsAt + 4, area.View());  // past the record's number and length
}

void WriteWorksheetTail(RecordStream& out, const WorksheetModel& sheet,
                        const WorkbookTables& tables, bool active) {
    SheetEncoder(out, sheet, tables).WriteTail(active);
}

int DefaultColumnWidth256(int characters) {
    // A column is its characters plus 5 pixels of padding, at a digit width
    // of 7 pixels.
    return static_cast<int>(std::floor((characters * 7.0 + 5.0) / 7.0 * 256.0));
}

}  // namespace tarvo::sheet::xls::biff
