#pragma once
// The formatting records of the workbook globals (FONT, FORMAT, XF, PALETTE)
// and their translation into the model's cell formats.
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "skipped_parts.h"
#include "tarvo/sheet/model.h"

namespace tarvo::sheet::xls::biff::reading {

// The number format code of a built-in format number that the file need not
// spell out in a FORMAT record; nullopt for numbers without one.
std::optional<std::string> BuiltInNumberFormat(std::uint16_t id);

class CellFormats {
  public:
    void AddFont(std::span<const std::uint8_t> data);
    void AddFormat(std::span<const std::uint8_t> data);
    void AddXf(std::span<const std::uint8_t> data);
    void SetPalette(std::span<const std::uint8_t> data, WorkbookModel& book);

    // The XF that cells without their own format have (the "Normal" cell XF).
    std::uint16_t DefaultXf() const;
    // Makes the default XF the model's format 0. Call once, before FormatOf.
    void InstallDefault(FormatTable& table, SkippedParts& skipped);
    // The model format of the cell XF with this index; an index the file does
    // not define gives the default format, and a note of the change.
    FormatId FormatOf(std::uint16_t xf, FormatTable& table, SkippedParts& skipped);

  private:
    struct Xf {
        std::uint16_t font = 0, numberFormat = 0;
        bool locked = true, style = false;
        std::uint8_t alignment = 0x20, rotation = 0, indentShrink = 0;
        std::uint32_t border1 = 0, border2 = 0;
        std::uint16_t fillColours = 0;
    };
    CellFormat Translate(const Xf& xf, SkippedParts& skipped) const;
    FontFormat FontOf(std::uint16_t font, SkippedParts& skipped) const;
    std::string NumberFormatOf(std::uint16_t id, SkippedParts& skipped) const;

    std::vector<FontFormat> fonts_;          // in file order; index 4 is never used by the file
    std::vector<std::uint8_t> fontScripts_;  // super/subscript setting of each font
    std::map<std::uint16_t, std::string> numberFormats_;
    std::vector<Xf> xfs_;
    std::map<std::uint16_t, FormatId> ids_;
};

}  // namespace tarvo::sheet::xls::biff::reading
