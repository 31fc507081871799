#pragma once
// One attribute of a cell format set to one value: what the formatting
// operations apply to the cells of a range.
#include <string>

#include "tarvo/sheet/model.h"

namespace tarvo::sheet::detail {

struct FormatChange {
    enum class What : std::uint8_t {
        NumberFormat, WrapText, Horizontal, Vertical, FontHeight, FontBold,
        LeftBorder, RightBorder, TopBorder, BottomBorder,
    };
    What what = What::NumberFormat;
    std::string text;  // NumberFormat
    int number = 0;    // WrapText, Horizontal, Vertical, FontHeight, FontBold (as ints)
    BorderLine border;

    void ApplyTo(CellFormat& format) const;
    bool HoldsIn(const CellFormat& format) const;
    bool operator==(const FormatChange&) const = default;
};

}  // namespace tarvo::sheet::detail
