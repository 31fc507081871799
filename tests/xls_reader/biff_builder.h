#pragma once
// Test-side makers of BIFF8 records and compound documents, written apart
// from the program's own writer so the reader is checked against the file
// layout itself, including layouts our writer never produces (4,096-byte
// sectors, the mini stream, DIFAT sectors, CONTINUE splits, shared formulas).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo::test {

using Bytes = std::vector<std::uint8_t>;

// Little-endian byte building.
struct Out {
    Bytes b;
    Out& u8(unsigned v) {
        b.push_back(static_cast<std::uint8_t>(v));
        return *this;
    }
    Out& u16(unsigned v) { return u8(v & 0xFF).u8((v >> 8) & 0xFF); }
    Out& u32(std::uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
    Out& f64(double v);
    Out& raw(const Bytes& more) {
        b.insert(b.end(), more.begin(), more.end());
        return *this;
    }
    // Strings from UTF-16 code units: compressed when every unit fits a byte.
    Out& str8(std::u16string_view s);   // ShortXLUnicodeString
    Out& str16(std::u16string_view s);  // XLUnicodeString
    Out& chars(std::u16string_view s, bool wide);
};

// One record: id, length, body.
Bytes Record(std::uint16_t id, const Bytes& body);

// A workbook stream: globals with fonts (including a bold one as file font
// index 5), the 16 XFs Excel requires plus `extraXfs`, the given extra globals
// records (FORMAT, SST, NAME...), one BOUNDSHEET per sheet body, and each
// sheet's substream (BOF, body records, EOF).
struct SheetSpec {
    std::u16string name;
    Bytes body;             // records between BOF and EOF
    std::uint8_t type = 0;  // BOUNDSHEET sheet type
    std::uint16_t bofType = 0x0010;
    std::uint8_t visibility = 0;  // 1: hidden
};
Bytes Workbook(const std::vector<SheetSpec>& sheets, const Bytes& extraGlobals = {},
               const std::vector<Bytes>& extraXfs = {}, std::uint16_t bofVersion = 0x0600);

// A 20-byte XF body.
Bytes XfBody(std::uint16_t font, std::uint16_t format, bool style, std::uint8_t alignment,
             std::uint32_t border1 = 0, std::uint32_t border2 = 0, std::uint16_t fill = 0);

// Cell records.
Bytes NumberCell(int row, int col, double v, int xf = 15);
Bytes LabelSstCell(int row, int col, std::uint32_t index, int xf = 15);
// FORMULA record for a cell, with a numeric cached result (or a text one,
// whose STRING record the caller adds).
Bytes FormulaCell(int row, int col, const Bytes& rgce, double cached = 0, bool textResult = false);

// MERGEDCELLS of the given areas, 0-based as the file counts.
struct Area {
    int firstRow, lastRow, firstColumn, lastColumn;
};
Bytes MergedCells(const std::vector<Area>& areas);

// A compound document holding the given root streams.
struct StreamSpec {
    std::u16string name;
    Bytes data;
};
struct ContainerOptions {
    int sectorShift = 9;             // 9: 512-byte sectors (version 3); 12: 4,096 (version 4)
    bool smallStreamsInMini = true;  // false: every stream in regular sectors (not a valid layout)
};
Bytes CompoundFile(const std::vector<StreamSpec>& streams, const ContainerOptions& options = {});

// Places of the structures in a file made by CompoundFile, for tests that
// damage them.
std::uint32_t HeaderU32(const Bytes& file, std::size_t offset);
void PutU32(Bytes& file, std::size_t offset, std::uint32_t v);

}  // namespace tarvo::test
