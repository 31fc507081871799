#include "worksheet_reader.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <unordered_map>

#include "../byte_reader.h"
#include "../read_failure.h"
#include "formula_decoder.h"
#include "page_window_records.h"
#include "record_ids.h"
#include "shared_string_table.h"  // kMaxCellTextUnits, the writer's limit

namespace tarvo::sheet::xls::biff::reading {

using namespace record;  // the record numbers, shared with the writer

namespace {

std::optional<ErrorValue> ErrorOf(std::uint8_t code) {
    switch (code) {
        case 0x00:
            return ErrorValue::Null;
        case 0x07:
            return ErrorValue::Div0;
        case 0x0F:
            return ErrorValue::Value;
        case 0x17:
            return ErrorValue::Ref;
        case 0x1D:
            return ErrorValue::Name;
        case 0x24:
            return ErrorValue::Num;
        case 0x2A:
            return ErrorValue::NA;
        default:
            return std::nullopt;
    }
}

double RkValue(std::uint32_t rk) {
    double v;
    if (rk & 0x02) {
        v = static_cast<double>(static_cast<std::int32_t>(rk) >> 2);
    } else {
        v = std::bit_cast<double>(static_cast<std::uint64_t>(rk & 0xFFFFFFFCu) << 32);
    }
    return (rk & 0x01) ? v / 100.0 : v;
}

// The width in 1/256 characters of a column of the default width: its
// characters plus 5 pixels of padding, at a digit width of 7 pixels.
int DefaultColumnWidth256(int characters) {
    return static_cast<int>(std::floor((characters * 7.0 + 5.0) / 7.0 * 256.0));
}

std::string CellName(int row, int column) {  // 0-based
    std::string letters;
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
    return letters + std::to_string(row + 1);
}

std::string AreaName(const CellArea& a) {  // 1-based
    return CellName(a.firstRow - 1, a.firstColumn - 1) + ":" +
           CellName(a.lastRow - 1, a.lastColumn - 1);
}

// Cuts valid UTF-8 text to at most kMaxCellTextUnits UTF-16 units, at a
// character boundary; false when it was short enough.
bool CutToCellTextLength(std::string& text) {
    std::size_t units = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        units += length == 4 ? 2 : 1;
        if (units > kMaxCellTextUnits) {
            text.resize(i);
            return true;
        }
        i += length;
    }
    return false;
}

// Up to three cell names of something met more often, for a warning.
class CellList {
  public:
    void Add(int row, int column) {
        if (count_++ < 3)
            names_ += (names_.empty() ? "" : "、") + CellName(row, column);
    }
    bool Empty() const { return count_ == 0; }
    std::string Text() const { return names_ + (count_ > 3 ? " 等" : ""); }

  private:
    int count_ = 0;
    std::string names_;
};

class SheetReader {
  public:
    SheetReader(WorkbookContext& context, WorksheetModel& sheet) : ctx_(context), sheet_(sheet) {}

    void Read(RecordReader& records);

  private:
    struct SharedFormula {
        int firstRow, lastRow, firstColumn, lastColumn;
        std::vector<std::uint8_t> rgce;
    };
    struct PendingFormula {
        int row, column, baseRow, baseColumn;
    };

    Cell& CellFor(int row, int column, std::uint16_t xf);
    Value NumberValue(double v, int row, int column);
    Value ErrorValueOf(std::uint8_t code, int row, int column);
    Value TextValue(std::string text, int row, int column);
    void Skip(const std::string& what) { ctx_.skipped.AddForSheet(sheet_.name, what); }
    void OnRecord(const Record& rec);
    bool OnCellRecord(const Record& rec);
    void OnTextCell(const Record& rec);
    void OnNumberCells(const Record& rec);
    void OnBlankCells(const Record& rec);
    void OnBoolErr(const Record& rec);
    bool NoteSkippedRecord(const Record& rec);
    void OnFormula(const Record& rec);
    void OnString(const Record& rec);
    void OnSharedFormula(const Record& rec);
    void OnMergedCells(const Record& rec);
    void OnRow(const Record& rec);
    void OnColInfo(const Record& rec);
    void OnObject(const Record& rec);
    void SetFormula(int row, int column, std::vector<FormulaToken> tokens);
    void KeepValueOnly(int row, int column);
    void ResolveSharedFormulas();
    void SortAndCheckMerges();
    void ForgetDefaultColumnWidths();
    void CheckMargins();
    void Finish();

    WorkbookContext& ctx_;
    WorksheetModel& sheet_;
    std::map<std::pair<int, int>, SharedFormula> shared_;  // by first cell; a later one replaces
    std::vector<PendingFormula> pending_;
    std::unordered_map<int, std::size_t> pendingOfCell_;  // row * 256 + column -> pending_ index
    // The cells a cell record has given so far, by row: a second record for
    // a cell replaces the first one whole, as the last word of the file.
    std::vector<std::bitset<kMaxColumns>> given_;
    CellList repeatedCells_;
    CellList nonFiniteNumbers_;
    CellList unknownErrors_;
    CellList longTexts_;
    std::optional<std::pair<int, int>> awaitingString_;  // formula cell whose text follows
    bool sawDefColWidth_ = false;
    std::bitset<kMaxColumns> widthNotSetByHand_;  // as the last COLINFO of each column says
    std::optional<int> standardWidth_;
    int valueOnlyFormulas_ = 0;
    std::vector<std::string> valueOnlyCells_;
};

Cell& SheetReader::CellFor(int row, int column, std::uint16_t xf) {
    if (row < 0 || row >= kMaxRows || column < 0 || column >= kMaxColumns)
        ThrowCorrupt("单元格位于表格范围之外");
    const std::size_t held = static_cast<std::size_t>(row) < sheet_.rows.size()
                                 ? sheet_.rows[static_cast<std::size_t>(row)].cells.size()
                                 : 0;
    if (static_cast<std::size_t>(column) >= held) {
        ctx_.cellSlotBudget -= static_cast<std::int64_t>(column + 1 - held);
        if (ctx_.cellSlotBudget < 0)
            ThrowCorrupt("单元格数量与文件大小不符");
    }
    Cell& cell = sheet_.CellAt(row + 1, column + 1);
    cell.format = ctx_.formats.FormatOf(xf, ctx_.book.formats, ctx_.skipped);
    awaitingString_.reset();  // a formula's STRING follows it at once
    if (static_cast<std::size_t>(row) >= given_.size())
        given_.resize(static_cast<std::size_t>(row) + 1);
    if (given_[row][column]) {
        repeatedCells_.Add(row, column);
        cell.Clear();
        if (auto it = pendingOfCell_.find(row * kMaxColumns + column); it != pendingOfCell_.end()) {
            pending_[it->second].row = -1;  // no longer this cell's formula
            pendingOfCell_.erase(it);
        }
    }
    given_[row][column] = true;
    return cell;
}

// The model holds finite numbers only: the operations and the writer turn
// any other into #NUM!, and so does the reader.
// The model knows the seven error values; any other code reads as #N/A.
Value SheetReader::ErrorValueOf(std::uint8_t code, int row, int column) {
    if (const std::optional<ErrorValue> error = ErrorOf(code))
        return *error;
    unknownErrors_.Add(row, column);
    return ErrorValue::NA;
}

Value SheetReader::NumberValue(double v, int row, int column) {
    if (std::isfinite(v))
        return v;
    nonFiniteNumbers_.Add(row, column);
    return ErrorValue::Num;
}

// The model holds cell texts of at most 32,767 characters; a longer one
// (which the file's own counts allow) is cut there.
Value SheetReader::TextValue(std::string text, int row, int column) {
    if (CutToCellTextLength(text))
        longTexts_.Add(row, column);
    return text;
}

void SheetReader::SetFormula(int row, int column, std::vector<FormulaToken> tokens) {
    Cell& cell = sheet_.CellAt(row + 1, column + 1);
    auto f = std::make_shared<Formula>();
    f->tokens = std::move(tokens);
    f->cached = cell.GetValue();
    cell.SetFormula(std::move(f));
}

void SheetReader::KeepValueOnly(int row, int column) {
    ++valueOnlyFormulas_;
    if (valueOnlyCells_.size() < 3)
        valueOnlyCells_.push_back(CellName(row, column));
}

void SheetReader::OnFormula(const Record& rec) {
    ByteReader r(rec.data, "公式记录");
    int row = r.U16(), column = r.U16();
    std::uint16_t xf = r.U16();
    auto result = r.Bytes(8);
    r.U16();  // recalculation flags
    r.U32();
    std::uint16_t cce = r.U16();
    auto rgce = r.Bytes(cce);

    Cell& cell = CellFor(row, column, xf);
    if (result[6] == 0xFF && result[7] == 0xFF) {
        switch (result[0]) {
            case 0:
                cell.SetValue(std::string());
                awaitingString_.emplace(row, column);
                break;
            case 1:
                cell.SetValue(result[2] != 0);
                break;
            case 2:
                cell.SetValue(ErrorValueOf(result[2], row, column));
                break;
            default:
                cell.SetValue(std::string());
                break;
        }
    } else {
        cell.SetValue(NumberValue(ByteReader(result).F64(), row, column));
    }

    DecodedFormula decoded = DecodeFormula(rgce, row, column);
    switch (decoded.status) {
        case DecodedFormula::Status::Ok:
            SetFormula(row, column, std::move(decoded.tokens));
            break;
        case DecodedFormula::Status::SharedOrArray:
            pendingOfCell_[row * kMaxColumns + column] = pending_.size();
            pending_.push_back({row, column, decoded.baseRow, decoded.baseColumn});
            break;
        case DecodedFormula::Status::Unsupported:
            KeepValueOnly(row, column);
            break;
    }
}

void SheetReader::OnRow(const Record& rec) {
    ByteReader r(rec.data, "行记录");
    int row = r.U16();
    r.U16();
    r.U16();
    int height = r.U16() & 0x7FFF;
    r.U16();
    r.U16();
    std::uint32_t flags = r.U32();
    if (static_cast<std::size_t>(row) >= sheet_.rows.size())
        sheet_.rows.resize(row + 1);
    Row& model = sheet_.rows[row];
    const bool customHeight = (flags & 0x40) != 0;
    if (customHeight || height != sheet_.defaultRowHeightTwips)
        model.heightTwips = height;
    model.hidden = (flags & 0x20) != 0;
    if (flags & 0x80) {
        FormatId id = ctx_.formats.FormatOf(static_cast<std::uint16_t>((flags >> 16) & 0x0FFF),
                                            ctx_.book.formats, ctx_.skipped);
        if (id != 0)
            model.format = id;
    }
    if (flags & 0x07)
        Skip("分级显示（行的组合）");
}

void SheetReader::OnColInfo(const Record& rec) {
    ByteReader r(rec.data, "列记录");
    int first = r.U16(), last = r.U16();
    int width = r.U16();
    std::uint16_t xf = r.U16();
    std::uint16_t flags = r.U16();
    if (first >= kMaxColumns)
        return;  // writers mark "to the end" past the grid
    last = std::min(last, kMaxColumns - 1);
    if (last < first)
        ThrowCorrupt("列记录的范围颠倒");
    if (static_cast<std::size_t>(last) >= sheet_.columns.size())
        sheet_.columns.resize(last + 1);
    FormatId id = ctx_.formats.FormatOf(xf, ctx_.book.formats, ctx_.skipped);
    // Where ranges overlap, a column takes the last record's settings.
    // Whether a width not set by hand is the default one is judged once the
    // default is known (ForgetDefaultColumnWidths).
    for (int c = first; c <= last; ++c) {
        widthNotSetByHand_[c] = (flags & 0x0002) == 0;
        ColumnInfo& info = sheet_.columns[c];
        info.width256 = width;
        info.hidden = (flags & 0x0001) != 0;
        info.format = id != 0 ? std::optional<FormatId>(id) : std::nullopt;
    }
    if (flags & 0x0700)
        Skip("分级显示（列的组合）");
}

void SheetReader::OnObject(const Record& rec) {
    // The first sub-record (common object data) tells what kind of object it is.
    if (rec.data.size() < 6)
        return;
    switch (LoadU16(rec.data, 4)) {
        case 0x19:
            break;  // the box of a comment, reported with the comment itself
        case 0x05:
            Skip("图表");
            break;
        case 0x08:
            Skip("图片");
            break;
        case 0x14:
        case 0x12:
            Skip("下拉列表等控件");
            break;
        default:
            Skip("图形、文本框和控件");
            break;
    }
}

// LABELSST, LABEL and RSTRING: a text cell.
void SheetReader::OnTextCell(const Record& rec) {
    ByteReader r(rec.data, "单元格记录");
    int row = r.U16(), column = r.U16();
    std::uint16_t xf = r.U16();
    if (rec.id == kLabelSst) {
        std::uint32_t index = r.U32();
        if (index >= ctx_.sharedStrings.size())
            ThrowCorrupt("共享字符串编号超出字符串表");
        const RichString& s = ctx_.sharedStrings[index];
        CellFor(row, column, xf).SetValue(TextValue(s.text, row, column));
        if (s.hasRuns)
            Skip("单元格内部分文字的格式（已按整格格式读入）");
        return;
    }
    std::string text = ReadString16(r);
    CellFor(row, column, xf).SetValue(TextValue(std::move(text), row, column));
    if (rec.id == kRString)
        Skip("单元格内部分文字的格式（已按整格格式读入）");
}

// NUMBER and RK (one number), MULRK (numbers in a row).
void SheetReader::OnNumberCells(const Record& rec) {
    ByteReader r(rec.data, "单元格记录");
    if (rec.id == kMulRk) {
        if (rec.data.size() < 6 || (rec.data.size() - 6) % 6 != 0)
            ThrowCorrupt("MULRK 记录长度不对");
        int row = r.U16(), column = r.U16();
        const std::size_t n = (rec.data.size() - 6) / 6;
        for (std::size_t i = 0; i < n; ++i) {
            std::uint16_t xf = r.U16();
            double v = RkValue(r.U32());
            const int c = column + static_cast<int>(i);
            CellFor(row, c, xf).SetValue(NumberValue(v, row, c));
        }
        return;
    }
    int row = r.U16(), column = r.U16();
    std::uint16_t xf = r.U16();
    double v = rec.id == kNumber ? r.F64() : RkValue(r.U32());
    CellFor(row, column, xf).SetValue(NumberValue(v, row, column));
}

// BLANK (one cell) and MULBLANK (cells in a row): formatted empty cells.
void SheetReader::OnBlankCells(const Record& rec) {
    ByteReader r(rec.data, "单元格记录");
    if (rec.id == kBlank) {
        int row = r.U16(), column = r.U16();
        CellFor(row, column, r.U16());
        return;
    }
    if (rec.data.size() < 6 || rec.data.size() % 2 != 0)
        ThrowCorrupt("MULBLANK 记录长度不对");
    int row = r.U16(), column = r.U16();
    const std::size_t n = (rec.data.size() - 6) / 2;
    for (std::size_t i = 0; i < n; ++i)
        CellFor(row, column + static_cast<int>(i), r.U16());
}

void SheetReader::OnBoolErr(const Record& rec) {
    ByteReader r(rec.data, "单元格记录");
    int row = r.U16(), column = r.U16();
    std::uint16_t xf = r.U16();
    std::uint8_t v = r.U8();
    bool error = r.U8() != 0;
    Cell& cell = CellFor(row, column, xf);
    if (error) {
        cell.SetValue(ErrorValueOf(v, row, column));
    } else {
        cell.SetValue(v != 0);
    }
}

// The records that give cells their values (and formats); false for others.
bool SheetReader::OnCellRecord(const Record& rec) {
    switch (rec.id) {
        case kLabelSst:
        case kLabel:
        case kRString:
            OnTextCell(rec);
            return true;
        case kNumber:
        case kRk:
        case kMulRk:
            OnNumberCells(rec);
            return true;
        case kBlank:
        case kMulBlank:
            OnBlankCells(rec);
            return true;
        case kBoolErr:
            OnBoolErr(rec);
            return true;
        case kFormula:
            OnFormula(rec);
            return true;
        default:
            return false;
    }
}

// The text result of the formula just read.
void SheetReader::OnString(const Record& rec) {
    if (!awaitingString_)
        return;
    ContinuedReader in(rec.parts);
    std::uint16_t count = in.U16();
    bool wide = (in.U8() & 0x01) != 0;
    if (count > in.RemainingBytes())
        ThrowCorrupt("公式结果字符串比记录长");
    std::u16string units;
    in.Characters(count, wide, units);
    std::string text;
    AppendUtf8(text, units);
    auto [row, column] = *awaitingString_;
    Cell& cell = sheet_.CellAt(row + 1, column + 1);
    Value value = TextValue(std::move(text), row, column);
    if (Formula* formula = cell.GetFormula())
        formula->cached = std::move(value);
    else
        cell.SetValue(std::move(value));
    awaitingString_.reset();
}

void SheetReader::OnSharedFormula(const Record& rec) {
    ByteReader r(rec.data, "共享公式记录");
    SharedFormula f;
    f.firstRow = r.U16();
    f.lastRow = r.U16();
    f.firstColumn = r.U8();
    f.lastColumn = r.U8();
    r.U8();
    r.U8();
    std::uint16_t cce = r.U16();
    auto rgce = r.Bytes(cce);
    f.rgce.assign(rgce.begin(), rgce.end());
    shared_[{f.firstRow, f.firstColumn}] = std::move(f);
}

void SheetReader::OnMergedCells(const Record& rec) {
    ByteReader r(rec.data, "合并单元格记录");
    std::uint16_t count = r.U16();
    if (std::size_t{count} * 8 > r.Remaining())
        ThrowCorrupt("合并单元格记录比应有的短");
    for (std::uint16_t i = 0; i < count; ++i) {
        CellArea a;
        a.firstRow = r.U16() + 1;
        a.lastRow = r.U16() + 1;
        a.firstColumn = r.U16() + 1;
        a.lastColumn = r.U16() + 1;
        if (a.firstRow > a.lastRow || a.firstColumn > a.lastColumn || a.lastColumn > kMaxColumns)
            ThrowCorrupt("合并区域无效");
        if (a.firstRow == a.lastRow && a.firstColumn == a.lastColumn)
            continue;
        sheet_.merges.push_back(a);
    }
}

// The records of parts the model cannot hold, each noted by what it is;
// false for others.
bool SheetReader::NoteSkippedRecord(const Record& rec) {
    switch (rec.id) {
        case kArray:
            Skip("数组公式（只保留了计算结果）");
            return true;
        case kTable:
            Skip("模拟运算表（只保留了计算结果）");
            return true;
        case kObj:
            OnObject(rec);
            return true;
        case kBitmap:
            Skip("背景图片");
            return true;
        case kNote:
            Skip("批注");
            return true;
        case kDval:
        case kDv:
            Skip("数据有效性");
            return true;
        case kCondFmt:
        case kCf:
        case kCondFmt12:
        case kCf12:
            Skip("条件格式");
            return true;
        case kHLink:
            Skip("超链接");
            return true;
        case kAutoFilterInfo:
            Skip("自动筛选");
            return true;
        case kHorizontalPageBreaks:
        case kVerticalPageBreaks:
            if (rec.data.size() >= 2 && LoadU16(rec.data, 0) > 0)
                Skip("手动分页符");
            return true;
        case kProtect:
            if (rec.data.size() >= 2 && LoadU16(rec.data, 0) != 0)
                Skip("工作表保护");
            return true;
        case kPane:
            Skip("冻结或拆分的窗格");
            return true;
        default:
            return false;
    }
}

void SheetReader::OnRecord(const Record& rec) {
    if (OnCellRecord(rec) || NoteSkippedRecord(rec))
        return;
    switch (rec.id) {
        case kString:
            OnString(rec);
            break;
        case kShrFmla:
            OnSharedFormula(rec);
            break;
        case kRow:
            OnRow(rec);
            break;
        case kColInfo:
            OnColInfo(rec);
            break;
        case kDefColWidth:
            sheet_.defaultColumnWidthChars = ByteReader(rec.data, "默认列宽记录").U16();
            sawDefColWidth_ = true;
            break;
        case kStandardWidth:
            standardWidth_ = ByteReader(rec.data, "标准列宽记录").U16();
            break;
        case kDefaultRowHeight: {
            ByteReader r(rec.data, "默认行高记录");
            r.U16();
            int height = r.U16();
            if (height > 0)
                sheet_.defaultRowHeightTwips = height;
            break;
        }
        case kMergedCells:
            OnMergedCells(rec);
            break;
        default:
            ReadPageAndWindowRecord(rec, sheet_);
            break;
    }
}

void SheetReader::ResolveSharedFormulas() {
    for (const PendingFormula& p : pending_) {
        if (p.row < 0)
            continue;  // the cell was given again by a later record
        auto group = shared_.find({p.baseRow, p.baseColumn});
        const SharedFormula* found = nullptr;
        if (group != shared_.end() && p.row <= group->second.lastRow &&
            p.column <= group->second.lastColumn && p.row >= p.baseRow && p.column >= p.baseColumn)
            found = &group->second;
        if (!found) {
            KeepValueOnly(p.row, p.column);
            continue;
        }
        DecodedFormula decoded = DecodeFormula(found->rgce, p.row, p.column);
        if (decoded.status == DecodedFormula::Status::Ok) {
            SetFormula(p.row, p.column, std::move(decoded.tokens));
        } else {
            KeepValueOnly(p.row, p.column);
        }
    }
    if (valueOnlyFormulas_ > 0) {
        std::string cells;
        for (const auto& c : valueOnlyCells_)
            cells += (cells.empty() ? "" : "、") + c;
        ctx_.skipped.Add("工作表“" + sheet_.name + "”中本程序不支持的 " +
                         std::to_string(valueOnlyFormulas_) + " 个公式（" + cells +
                         (valueOnlyFormulas_ > 3 ? " 等" : "") + "）：只保留了计算结果");
    }
}

// The model keeps merged areas sorted by first row and never overlapping,
// and merging grows a range over every area it touches: areas that overlap
// would make the reports merge, clear and lose cells nobody asked for, so
// such a sheet is refused, naming the two areas. An area given twice is the
// same area, kept once.
void SheetReader::SortAndCheckMerges() {
    auto& merges = sheet_.merges;
    std::sort(merges.begin(), merges.end(), [](const CellArea& a, const CellArea& b) {
        return std::tie(a.firstRow, a.firstColumn, a.lastRow, a.lastColumn) <
               std::tie(b.firstRow, b.firstColumn, b.lastRow, b.lastColumn);
    });
    merges.erase(std::unique(merges.begin(), merges.end()), merges.end());
    // Walking the areas by first row, each column remembers the last area
    // over it; while none overlap, that area reaches lowest in the column.
    // The walk visits each column of an area once, so it stays within the
    // cells of the sheet however many areas there are.
    std::array<int, kMaxColumns> lastOver;
    lastOver.fill(-1);
    for (std::size_t i = 0; i < merges.size(); ++i) {
        const CellArea& area = merges[i];
        for (int c = area.firstColumn - 1; c < area.lastColumn; ++c) {
            if (lastOver[c] >= 0 && merges[lastOver[c]].lastRow >= area.firstRow)
                ThrowInconsistent("工作表“" + sheet_.name + "”中的合并区域 " +
                                  AreaName(merges[lastOver[c]]) + " 与 " + AreaName(area) +
                                  " 相互重叠");
            lastOver[c] = static_cast<int>(i);
        }
    }
}

// A COLINFO range whose width was not set by hand may only carry the
// default width (to hide or format columns): such columns keep no width of
// their own when that is what they have.
void SheetReader::ForgetDefaultColumnWidths() {
    if (standardWidth_ && !sawDefColWidth_)
        sheet_.defaultColumnWidthChars = std::max(1, (*standardWidth_ + 128) / 256);
    const int defaultWidth =
        standardWidth_ ? *standardWidth_ : DefaultColumnWidth256(sheet_.defaultColumnWidthChars);
    for (std::size_t c = 0; c < sheet_.columns.size(); ++c) {
        if (widthNotSetByHand_[c] && sheet_.columns[c].width256 == defaultWidth)
            sheet_.columns[c].width256.reset();
    }
}

// Margins are lengths: one that is negative or not a number at all gets
// the default margin back.
void SheetReader::CheckMargins() {
    const PageSetup defaults;
    PageSetup& p = sheet_.pageSetup;
    bool changed = false;
    for (auto member :
         {&PageSetup::leftMargin, &PageSetup::rightMargin, &PageSetup::topMargin,
          &PageSetup::bottomMargin, &PageSetup::headerMargin, &PageSetup::footerMargin}) {
        if (!std::isfinite(p.*member) || p.*member < 0) {
            p.*member = defaults.*member;
            changed = true;
        }
    }
    if (changed)
        Skip("页边距中的无效值（已按默认页边距读入）");
}

void SheetReader::Finish() {
    ResolveSharedFormulas();
    SortAndCheckMerges();
    ForgetDefaultColumnWidths();
    CheckMargins();
    if (!repeatedCells_.Empty())
        Skip("单元格 " + repeatedCells_.Text() + " 的重复记录中较早的内容（只保留了最后一条）");
    if (!nonFiniteNumbers_.Empty())
        Skip("单元格 " + nonFiniteNumbers_.Text() + " 的无效数值（已读作 #NUM!）");
    if (!unknownErrors_.Empty())
        Skip("单元格 " + unknownErrors_.Text() + " 中本程序不认识的错误值（已读作 #N/A）");
    if (!longTexts_.Empty())
        Skip("单元格 " + longTexts_.Text() +
             " 中第 32767 个字符以后的文字（一个单元格最多容纳 32767 个字符）");
}

void SheetReader::Read(RecordReader& records) {
    Record rec;
    int embedded = 0;  // depth of embedded substreams (charts) inside the sheet
    while (records.Next(rec)) {
        if (rec.id == kBof) {
            ++embedded;
            Skip("图表");
            continue;
        }
        if (rec.id == kEof) {
            if (embedded == 0) {
                Finish();
                return;
            }
            --embedded;
            continue;
        }
        if (embedded == 0)
            OnRecord(rec);
    }
    ThrowTruncated("工作表“" + sheet_.name + "”的数据不完整");
}

}  // namespace

std::int64_t CellSlotBudget(std::size_t streamBytes) {
    // A million slots for any file, then four for every byte: the densest cell
    // records (blank runs) take two bytes a cell.
    return (std::int64_t{1} << 20) + 4 * static_cast<std::int64_t>(streamBytes);
}

void ReadWorksheet(RecordReader& records, WorkbookContext& context, WorksheetModel& sheet) {
    SheetReader(context, sheet).Read(records);
}

}  // namespace tarvo::sheet::xls::biff::reading
