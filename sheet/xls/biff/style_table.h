#pragma once
// The workbook's formats as the file holds them: FONT, FORMAT, XF and STYLE
// records (and PALETTE), with each model format mapped to one XF index.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "record_stream.h"
#include "tarvo/sheet/model.h"

namespace tarvo::sheet::xls::biff {

using XfRecord = std::array<std::uint8_t, 20>;

// Index of the default cell XF (the first 15 are style XFs).
inline constexpr std::uint16_t kDefaultCellXf = 15;
inline constexpr std::size_t kMaxXfRecords = 4050;
inline constexpr std::size_t kMaxFontRecords = 510;
inline constexpr std::size_t kFirstCustomNumberFormat = 164;
inline constexpr std::size_t kMaxCustomNumberFormats = 218;

// The 20 bytes of a cell XF for `format` with the given font and number format indexes.
XfRecord EncodeCellXf(const CellFormat& format, std::uint16_t fontIndex,
                      std::uint16_t numberFormatIndex);
// The data of a FONT record.
std::vector<std::uint8_t> EncodeFont(const FontFormat& font);
// Built-in number format index of a code, or -1 when the file needs a FORMAT record for it.
int BuiltInNumberFormat(const std::string& code);

class StyleTable {
  public:
    // Maps the formats of the table that `used` marks (all when it is empty;
    // the default format always); throws SheetError when they need more
    // fonts, number formats or cell formats than the file can hold. Formats
    // no cell refers to any more cost nothing.
    explicit StyleTable(const FormatTable& formats, const std::vector<bool>& used = {});

    std::uint16_t XfIndex(FormatId id) const;
    std::size_t XfCount() const { return 15 + cellXfs_.size(); }

    // FONT..., FORMAT..., XF..., STYLE, then PALETTE when `palette` has 56 colours.
    void Write(RecordStream& out, const std::vector<std::uint32_t>& palette) const;

  private:
    std::uint16_t FontIndex(const FontFormat& font);
    std::uint16_t NumberFormatIndex(const std::string& code);

    std::vector<std::vector<std::uint8_t>> fonts_;  // FONT record data, in file order
    std::map<std::vector<std::uint8_t>, std::uint16_t> fontIndex_;
    std::vector<std::pair<std::uint16_t, std::string>> numberFormats_;  // custom FORMAT records
    std::map<std::string, std::uint16_t> numberFormatIndex_;
    std::vector<XfRecord> cellXfs_;  // from XF 15 on
    std::map<XfRecord, std::uint16_t> xfIndex_;
    std::vector<std::uint16_t> xfOfFormat_;
};

}  // namespace tarvo::sheet::xls::biff
