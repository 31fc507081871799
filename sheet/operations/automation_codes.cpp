#include "automation_codes.h"

#include <string>

#include "state.h"

namespace tarvo::sheet::detail {

HorizontalAlignment HorizontalAlignmentOfCode(int code) {
    switch (code) {
        case 1:
            return HorizontalAlignment::General;
        case 2:
        case -4131:
            return HorizontalAlignment::Left;
        case 3:
        case -4108:
            return HorizontalAlignment::Centre;
        case 4:
        case -4152:
            return HorizontalAlignment::Right;
        case 5:
            return HorizontalAlignment::Fill;
        case -4130:
            return HorizontalAlignment::Justify;
        case 7:
            return HorizontalAlignment::CentreAcross;
        default:
            Fail("无效的水平对齐方式代码：" + std::to_string(code));
    }
}

VerticalAlignment VerticalAlignmentOfCode(int code) {
    switch (code) {
        case 1:
        case -4160:
            return VerticalAlignment::Top;
        case 2:
        case -4108:
            return VerticalAlignment::Centre;
        case 3:
        case -4107:
            return VerticalAlignment::Bottom;
        case 4:
        case -4130:
            return VerticalAlignment::Justify;
        default:
            Fail("无效的垂直对齐方式代码：" + std::to_string(code));
    }
}

BorderLine BorderLineOfCodes(int lineStyle, int weight, int colourIndex) {
    enum { kHair, kThin, kMedium, kThick } w;
    switch (weight) {
        case 1:
            w = kHair;
            break;
        case 2:
            w = kThin;
            break;
        case 3:
        case -4138:
            w = kMedium;
            break;
        case 4:
            w = kThick;
            break;
        default:
            Fail("无效的边框粗细代码：" + std::to_string(weight));
    }
    static constexpr LineStyle kContinuous[] = {LineStyle::Hair, LineStyle::Thin, LineStyle::Medium,
                                                LineStyle::Thick};
    BorderLine line;
    switch (lineStyle) {
        case 1:
            line.style = kContinuous[w];
            break;
        case -4142:
            line.style = LineStyle::None;
            break;
        case -4115:
            line.style = w >= kMedium ? LineStyle::MediumDashed : LineStyle::Dashed;
            break;
        case -4118:
            line.style = LineStyle::Dotted;
            break;
        case -4119:
            line.style = LineStyle::Double;
            break;
        case 4:
            line.style = w >= kMedium ? LineStyle::MediumDashDot : LineStyle::DashDot;
            break;
        case 5:
            line.style = w >= kMedium ? LineStyle::MediumDashDotDot : LineStyle::DashDotDot;
            break;
        case 13:
            line.style = LineStyle::SlantedDashDot;
            break;
        default:
            Fail("无效的边框线型代码：" + std::to_string(lineStyle));
    }
    if (colourIndex >= 1 && colourIndex <= 56) {
        line.colour = static_cast<std::uint8_t>(colourIndex + 7);  // palette entries 8..63
    } else if (colourIndex != -4105 && colourIndex != -4142 && colourIndex != 0) {
        Fail("无效的边框颜色代码：" + std::to_string(colourIndex));
    }
    return line;
}

ColourIndex FontColourOfCode(int colourIndex) {
    if (colourIndex >= 1 && colourIndex <= 56) {
        return static_cast<std::uint8_t>(colourIndex + 7);  // palette entries 8..63
    }
    if (colourIndex != -4105 && colourIndex != 0) {
        Fail("无效的字体颜色代码：" + std::to_string(colourIndex));
    }
    return std::nullopt;
}

}  // namespace tarvo::sheet::detail
