#pragma once
// The codes the .xls file uses for what the model means, both ways: the
// writer asks for the code of a meaning, the reader for the meaning of a
// code. Only the file layer sees them; they differ from the automation codes
// (centre is 3 there, 2 here).
#include <cstdint>
#include <optional>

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

// The meaning of a code read from a file; nullopt for a code the model has no
// meaning for (the reader decides what to make of it).
std::optional<HorizontalAlignment> HorizontalOfCode(std::uint32_t code);
std::optional<VerticalAlignment> VerticalOfCode(std::uint32_t code);
std::optional<LineStyle> LineStyleOfCode(std::uint32_t code);
FontFormat::Underline UnderlineOfCode(std::uint32_t code);  // None for an unknown code

}  // namespace tarvo::sheet::xls::biff
