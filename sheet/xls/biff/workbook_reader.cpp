#include "workbook_reader.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "../byte_reader.h"
#include "../read_failure.h"
#include "cell_formats.h"
#include "record_ids.h"
#include "record_reader.h"
#include "skipped_parts.h"
#include "tarvo/sheet/sheet_names.h"
#include "unicode_text.h"
#include "worksheet_reader.h"

namespace tarvo::sheet::xls::biff::reading {

using namespace record;  // the record numbers, shared with the writer
namespace {

constexpr std::uint16_t kBiff8 = 0x0600;
constexpr std::uint16_t kGlobalsSubstream = 0x0005;
constexpr std::uint16_t kWorksheetSubstream = 0x0010;

struct SheetEntry {
    std::string name;
    std::uint32_t offset = 0;
    std::uint8_t visibility = 0, type = 0;
    int modelIndex = -1;  // position in the model, -1 when not read
};

struct DefinedName {
    bool builtIn = false, hidden = false;
    std::string name;  // for a built-in name: its one-character code
    int sheet = 0;     // 1-based position in the sheet list; 0: global
    std::vector<std::uint8_t> rgce;
};

// Checks the first BOF of the stream: a BIFF8 workbook, nothing older.
void CheckFirstBof(RecordReader& records) {
    Record rec;
    if (!records.Next(rec))
        ThrowTruncated("工作簿数据流为空");
    if (rec.id == kBof2 || rec.id == kBof3 || rec.id == kBof4)
        throw ReadFailure(ReadFailure::Kind::OldFormat, "BIFF2-4");
    if (rec.id != kBof)
        ThrowCorrupt("工作簿数据流不以 BOF 记录开头");
    ByteReader r(rec.data, "BOF 记录");
    std::uint16_t version = r.U16();
    std::uint16_t type = r.U16();
    if (version < kBiff8)
        throw ReadFailure(ReadFailure::Kind::OldFormat, "BIFF5");
    if (type != kGlobalsSubstream)
        ThrowCorrupt("工作簿数据流不以工作簿全局部分开头");
}

std::vector<RichString> ReadSharedStrings(const Record& rec) {
    ContinuedReader in(rec.parts);
    in.U32();  // total number of uses
    std::uint32_t unique = in.U32();
    std::vector<RichString> strings;
    // Each string takes at least three bytes: never reserve more than that allows.
    strings.reserve(std::min<std::size_t>(unique, in.RemainingBytes() / 3));
    for (std::uint32_t i = 0; i < unique && !in.AtEnd(); ++i)
        strings.push_back(ReadRichString(in));
    return strings;
}

DefinedName ReadName(std::span<const std::uint8_t> data) {
    ByteReader r(data, "名称记录");
    DefinedName n;
    std::uint16_t flags = r.U16();
    n.hidden = (flags & 0x0001) != 0;
    n.builtIn = (flags & 0x0020) != 0;
    r.U8();  // keyboard shortcut
    std::uint8_t length = r.U8();
    std::uint16_t cce = r.U16();
    r.U16();
    n.sheet = r.U16();
    r.Skip(4);  // lengths of menu, description, help and status texts
    n.name = ReadStringNoCch(r, length);
    auto rgce = r.Bytes(cce);
    n.rgce.assign(rgce.begin(), rgce.end());
    return n;
}

// The rectangles of a print area or print titles formula: 3-D references to
// the sheet, joined by unions, possibly inside a memory-function wrapper.
std::optional<std::vector<CellArea>> NameAreas(const std::vector<std::uint8_t>& rgce) {
    ByteReader r(rgce, "名称公式");
    std::vector<CellArea> areas;
    while (!r.AtEnd()) {
        std::uint8_t ptg = r.U8();
        std::uint8_t base = ptg >= 0x20 ? static_cast<std::uint8_t>(0x20 | (ptg & 0x1F)) : ptg;
        CellArea a;
        switch (base) {
            case 0x10:  // union
                break;
            case 0x29:  // memory function: its sub-expression follows inline
                r.U16();
                break;
            case 0x3B:  // 3-D area
                r.U16();
                [[fallthrough]];
            case 0x25:  // area
                a.firstRow = r.U16() + 1;
                a.lastRow = r.U16() + 1;
                a.firstColumn = (r.U16() & 0x3FFF) + 1;
                a.lastColumn = (r.U16() & 0x3FFF) + 1;
                areas.push_back(a);
                break;
            case 0x3A:  // 3-D reference
                r.U16();
                [[fallthrough]];
            case 0x24:  // reference
                a.firstRow = a.lastRow = r.U16() + 1;
                a.firstColumn = a.lastColumn = (r.U16() & 0x3FFF) + 1;
                areas.push_back(a);
                break;
            default:
                return std::nullopt;
        }
    }
    for (const CellArea& a : areas) {
        if (a.firstRow > a.lastRow || a.firstColumn > a.lastColumn || a.lastColumn > kMaxColumns)
            return std::nullopt;
    }
    return areas;
}

// The reports find their sheets by name (case ignored), and the operations
// keep every name within the file's rules: a name the rules forbid, or two
// sheets of one name, is refused rather than changed.
void CheckSheetNames(const std::vector<std::unique_ptr<WorksheetModel>>& sheets) {
    std::unordered_map<std::string, const std::string*> byKey;
    for (const auto& sheet : sheets) {
        if (!sheet)
            continue;
        if (auto problem = SheetNameProblem(sheet->name))
            ThrowInconsistent(*problem);
        auto [it, added] = byKey.emplace(SheetNameKey(sheet->name), &sheet->name);
        if (!added)
            ThrowInconsistent("两张工作表同名：“" + *it->second + "”和“" + sheet->name +
                              "”（工作表名称不区分大小写）");
    }
}

class GlobalsReader {
  public:
    explicit GlobalsReader(std::span<const std::uint8_t> stream)
        : stream_(stream), records_(stream) {}
    WorkbookModel Read();

  private:
    void ReadGlobals();
    void ReadSheets();
    void ApplyNames();

    std::span<const std::uint8_t> stream_;
    RecordReader records_;
    WorkbookModel book_;
    CellFormats formats_;
    std::vector<RichString> strings_;
    std::vector<SheetEntry> sheets_;
    std::vector<DefinedName> names_;
    int activeTab_ = 0;
    SkippedParts skipped_;
};

void GlobalsReader::ReadGlobals() {
    CheckFirstBof(records_);
    Record rec;
    while (records_.Next(rec)) {
        switch (rec.id) {
            case kEof:
                return;
            case kFilePass:
                throw ReadFailure(ReadFailure::Kind::Encrypted, "FILEPASS");
            case kFont:
                formats_.AddFont(rec.data);
                break;
            case kFormat:
                formats_.AddFormat(rec.data);
                break;
            case kXf:
                formats_.AddXf(rec.data);
                break;
            case kPalette:
                formats_.SetPalette(rec.data, book_);
                break;
            case kSst:
                strings_ = ReadSharedStrings(rec);
                break;
            case kName:
                names_.push_back(ReadName(rec.data));
                break;
            case kBoundSheet: {
                ByteReader r(rec.data, "工作表记录");
                SheetEntry s;
                s.offset = r.U32();
                s.visibility = r.U8() & 0x03;
                s.type = r.U8();
                s.name = ReadString8(r);
                sheets_.push_back(std::move(s));
                break;
            }
            case kWindow1: {
                ByteReader r(rec.data, "窗口记录");
                r.Skip(10);
                activeTab_ = r.U16();
                break;
            }
            case kDateMode:
                if (ByteReader(rec.data).U16() != 0)
                    skipped_.Add("1904 日期系统（日期按 1900 日期系统读入）");
                break;
            default:
                break;
        }
    }
    ThrowTruncated("工作簿全局部分不完整");
}

void GlobalsReader::ReadSheets() {
    WorkbookContext context{book_, formats_, strings_, skipped_, CellSlotBudget(stream_.size())};
    // Substreams are read in file order and may not overlap, so a file that
    // points many sheet entries at one substream cannot make the reader
    // build the same sheet over and over.
    std::vector<std::size_t> order(sheets_.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return sheets_[a].offset < sheets_[b].offset;
    });
    std::vector<std::unique_ptr<WorksheetModel>> read(sheets_.size());
    std::size_t consumed = records_.Position();  // the globals end here
    for (std::size_t i : order) {
        SheetEntry& entry = sheets_[i];
        if (entry.type != 0) {
            skipped_.Add(entry.type == 2 ? "图表工作表“" + entry.name + "”"
                                         : "宏表或对话框工作表“" + entry.name + "”");
            continue;
        }
        if (entry.offset < consumed)
            ThrowCorrupt("工作表“" + entry.name + "”的数据与其他部分重叠");
        records_.Seek(entry.offset);
        Record bof;
        if (!records_.Next(bof) || bof.id != kBof)
            ThrowCorrupt("工作表“" + entry.name + "”的起始位置不对");
        ByteReader r(bof.data, "BOF 记录");
        r.U16();
        std::uint16_t type = r.U16();
        if (type != kWorksheetSubstream) {
            skipped_.Add("图表或宏表“" + entry.name + "”");
            continue;
        }
        auto sheet = std::make_unique<WorksheetModel>();
        sheet->name = entry.name;
        ReadWorksheet(records_, context, *sheet);
        consumed = records_.Position();
        if (entry.visibility != 0)
            skipped_.AddForSheet(entry.name, "隐藏状态（已作为可见的工作表读入）");
        read[i] = std::move(sheet);
    }
    CheckSheetNames(read);
    for (std::size_t i = 0; i < sheets_.size(); ++i) {
        if (!read[i])
            continue;
        sheets_[i].modelIndex = static_cast<int>(book_.sheets.size());
        book_.sheets.push_back(std::move(read[i]));
    }
    if (book_.sheets.empty())
        ThrowCorrupt("工作簿中没有工作表");
}

void GlobalsReader::ApplyNames() {
    for (const DefinedName& n : names_) {
        WorksheetModel* sheet = nullptr;
        if (n.sheet >= 1 && static_cast<std::size_t>(n.sheet) <= sheets_.size()) {
            int index = sheets_[n.sheet - 1].modelIndex;
            if (index >= 0)
                sheet = book_.sheets[index].get();
        }
        const bool printArea = n.builtIn && n.name == "\x06";
        const bool printTitles = n.builtIn && n.name == "\x07";
        if (!printArea && !printTitles) {
            if (!n.hidden)
                skipped_.Add(n.builtIn ? "内置名称" : "名称“" + n.name + "”");
            continue;
        }
        if (!sheet)
            continue;
        auto areas = NameAreas(n.rgce);
        if (!areas || areas->empty()) {
            skipped_.AddForSheet(sheet->name, printArea ? "打印区域" : "打印标题");
            continue;
        }
        if (printArea) {
            sheet->printArea = areas->front();
            if (areas->size() > 1)
                skipped_.AddForSheet(sheet->name, "打印区域中第一块以外的区域");
            continue;
        }
        for (const CellArea& a : *areas) {
            if (a.firstColumn == 1 && a.lastColumn == kMaxColumns) {
                sheet->printTitleRows = std::make_pair(a.firstRow, a.lastRow);
            } else {
                skipped_.AddForSheet(sheet->name, "打印标题列");
            }
        }
    }
}

WorkbookModel GlobalsReader::Read() {
    ReadGlobals();
    formats_.InstallDefault(book_.formats, skipped_);
    ReadSheets();
    ApplyNames();
    if (activeTab_ >= 0 && static_cast<std::size_t>(activeTab_) < sheets_.size() &&
        sheets_[activeTab_].modelIndex >= 0) {
        book_.activeSheet = sheets_[activeTab_].modelIndex;
    }
    book_.notCarriedOver = skipped_.Take();
    return std::move(book_);
}

}  // namespace

WorkbookModel ReadBiffWorkbook(std::span<const std::uint8_t> stream) {
    return GlobalsReader(stream).Read();
}

}  // namespace tarvo::sheet::xls::biff::reading
