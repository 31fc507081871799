#include "file_codes.h"

namespace tarvo::sheet::xls::biff {

std::uint8_t HorizontalCode(HorizontalAlignment a) {
    switch (a) {
        case HorizontalAlignment::General:
            return 0;
        case HorizontalAlignment::Left:
            return 1;
        case HorizontalAlignment::Centre:
            return 2;
        case HorizontalAlignment::Right:
            return 3;
        case HorizontalAlignment::Fill:
            return 4;
        case HorizontalAlignment::Justify:
            return 5;
        case HorizontalAlignment::CentreAcross:
            return 6;
    }
    return 0;
}

std::uint8_t VerticalCode(VerticalAlignment a) {
    switch (a) {
        case VerticalAlignment::Top:
            return 0;
        case VerticalAlignment::Centre:
            return 1;
        case VerticalAlignment::Bottom:
            return 2;
        case VerticalAlignment::Justify:
            return 3;
    }
    return 2;
}

std::uint8_t LineStyleCode(LineStyle s) {
    switch (s) {
        case LineStyle::None:
            return 0;
        case LineStyle::Thin:
            return 1;
        case LineStyle::Medium:
            return 2;
        case LineStyle::Dashed:
            return 3;
        case LineStyle::Dotted:
            return 4;
        case LineStyle::Thick:
            return 5;
        case LineStyle::Double:
            return 6;
        case LineStyle::Hair:
            return 7;
        case LineStyle::MediumDashed:
            return 8;
        case LineStyle::DashDot:
            return 9;
        case LineStyle::MediumDashDot:
            return 10;
        case LineStyle::DashDotDot:
            return 11;
        case LineStyle::MediumDashDotDot:
            return 12;
        case LineStyle::SlantedDashDot:
            return 13;
    }
    return 0;
}

std::uint8_t UnderlineCode(FontFormat::Underline u) {
    switch (u) {
        case FontFormat::Underline::None:
            return 0x00;
        case FontFormat::Underline::Single:
            return 0x01;
        case FontFormat::Underline::Double:
            return 0x02;
        case FontFormat::Underline::SingleAccounting:
            return 0x21;
        case FontFormat::Underline::DoubleAccounting:
            return 0x22;
    }
    return 0;
}

std::uint16_t ColourCode(const ColourIndex& c) {
    return c ? *c : kAutomaticColour;
}

}  // namespace tarvo::sheet::xls::biff
