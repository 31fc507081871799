#pragma once
// The codes the .xls file uses for what the model means. They differ from the
// automation codes the report code passes (centre is 3 there, 2 here).
#include <cstdint>

#include "tarvo/sheet/model.h"

namespace tarvo::sheet::xls::biff {

// Colour index meaning "automatic" in cell borders and fills.
inline constexpr std::uint16_t kAutomaticColour = 64;
// Colour index of a font in the automatic colour.
inline constexpr std::uint16_t kAutomaticFontColour = 0x7FFF;

std::uint8_t HorizontalCode(HorizontalAlignment a);  // general 0, left 1, centre 2, right 3 ...
std::uint8_t VerticalCode(VerticalAlignment a);      // top 0, centre 1, bottom 2, justify 3
std::uint8_t LineStyleCode(LineStyle s);             // thin 1, medium 2, thick 5, hair 7 ...
std::uint8_t UnderlineCode(FontFormat::Underline u);
std::uint16_t ColourCode(const ColourIndex& c);  // 64 when automatic

}  // namespace tarvo::sheet::xls::biff
