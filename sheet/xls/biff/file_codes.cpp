#include "file_codes.h"

#include <iterator>

namespace tarvo::sheet::xls::biff {
namespace {

// Each table lists the model's meanings in the order of the file's codes:
// the code of a meaning is its place in the table. The writer and the
// reader both go through these tables.
constexpr HorizontalAlignment kHorizontal[] = {
    HorizontalAlignment::General,     HorizontalAlignment::Left, HorizontalAlignment::Centre,
    HorizontalAlignment::Right,       HorizontalAlignment::Fill, HorizontalAlignment::Justify,
    HorizontalAlignment::CentreAcross};
constexpr VerticalAlignment kVertical[] = {VerticalAlignment::Top, VerticalAlignment::Centre,
                                           VerticalAlignment::Bottom, VerticalAlignment::Justify};
constexpr LineStyle kLineStyles[] = {LineStyle::None,
                                     LineStyle::Thin,
                                     LineStyle::Medium,
                                     LineStyle::Dashed,
                                     LineStyle::Dotted,
                                     LineStyle::Thick,
                                     LineStyle::Double,
                                     LineStyle::Hair,
                                     LineStyle::MediumDashed,
                                     LineStyle::DashDot,
                                     LineStyle::MediumDashDot,
                                     LineStyle::DashDotDot,
                                     LineStyle::MediumDashDotDot,
                                     LineStyle::SlantedDashDot};

struct UnderlineCodeOf {
    FontFormat::Underline underline;
    std::uint8_t code;
};
constexpr UnderlineCodeOf kUnderlines[] = {{FontFormat::Underline::None, 0x00},
                                           {FontFormat::Underline::Single, 0x01},
                                           {FontFormat::Underline::Double, 0x02},
                                           {FontFormat::Underline::SingleAccounting, 0x21},
                                           {FontFormat::Underline::DoubleAccounting, 0x22}};

template <typename Meaning, std::size_t N>
std::uint8_t CodeIn(const Meaning (&table)[N], Meaning meaning, std::uint8_t otherwise) {
    for (std::size_t code = 0; code < N; ++code) {
        if (table[code] == meaning) {
            return static_cast<std::uint8_t>(code);
        }
    }
    return otherwise;
}

template <typename Meaning, std::size_t N>
std::optional<Meaning> MeaningIn(const Meaning (&table)[N], std::uint32_t code) {
    if (code < N) {
        return table[code];
    }
    return std::nullopt;
}

}  // namespace

std::uint8_t HorizontalCode(HorizontalAlignment a) {
    return CodeIn(kHorizontal, a, 0);
}

std::uint8_t VerticalCode(VerticalAlignment a) {
    return CodeIn(kVertical, a, 2);
}

std::uint8_t LineStyleCode(LineStyle s) {
    return CodeIn(kLineStyles, s, 0);
}

std::uint8_t UnderlineCode(FontFormat::Underline u) {
    for (const UnderlineCodeOf& entry : kUnderlines) {
        if (entry.underline == u) {
            return entry.code;
        }
    }
    return 0x00;
}

std::uint16_t ColourCode(const ColourIndex& c) {
    return c ? *c : kAutomaticColour;
}

std::optional<HorizontalAlignment> HorizontalOfCode(std::uint32_t code) {
    return MeaningIn(kHorizontal, code);
}

std::optional<VerticalAlignment> VerticalOfCode(std::uint32_t code) {
    return MeaningIn(kVertical, code);
}

std::optional<LineStyle> LineStyleOfCode(std::uint32_t code) {
    return MeaningIn(kLineStyles, code);
}

FontFormat::Underline UnderlineOfCode(std::uint32_t code) {
    for (const UnderlineCodeOf& entry : kUnderlines) {
        if (entry.code == code) {
            return entry.underline;
        }
    }
    return FontFormat::Underline::None;
}

}  // namespace tarvo::sheet::xls::biff
