// Names, values and limits of check items as the user reads them.
#include <charconv>
#include <cmath>

#include "tarvo/checks/limit_checks.h"

namespace tarvo::checks {

namespace {

// "%.*f" without the C library, whose point follows the locale (a comma on
// a German desktop). Big enough for the largest double with its decimals.
std::string Fixed(double value, int decimals) {
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    std::string text(buffer, result.ptr);
    if (text.find_first_not_of("-0.") == std::string::npos && text.front() == '-') {
        text.erase(0, 1);  // no "-0.00"
    }
    return text;
}

// The shortest text that reads back as the value (limits as the table gives them).
std::string Shortest(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

int Decimals(Quantity quantity) {
    switch (quantity) {
        case Quantity::B1:
        case Quantity::F1:
        case Quantity::B2:
        case Quantity::F2:
            return 5;
        case Quantity::StationCount:
            return 0;
        case Quantity::HeightDiffDiff:
        case Quantity::ForwardBackward:
            return 2;
        default:
            return 3;
    }
}

std::string RunName(int runNumber) {
    return runNumber > 0 ? "第" + std::to_string(runNumber) + "段测线" : "测线";
}

}  // namespace

std::string QuantityName(Quantity quantity) {
    switch (quantity) {
        case Quantity::DistB1:
            return "视线长度（后视1）";
        case Quantity::DistF1:
            return "视线长度（前视1）";
        case Quantity::DistB2:
            return "视线长度（后视2）";
        case Quantity::DistF2:
            return "视线长度（前视2）";
        case Quantity::B1:
            return "视线高度（后视1）";
        case Quantity::F1:
            return "视线高度（前视1）";
        case Quantity::B2:
            return "视线高度（后视2）";
        case Quantity::F2:
            return "视线高度（前视2）";
        case Quantity::DistanceDiff:
            return "前后视距差";
        case Quantity::DistanceDiffSum:
            return "前后视距累积差";
        case Quantity::HeightDiffDiff:
            return "两次观测高差之差";
        case Quantity::StationCount:
            return "测站数";
        case Quantity::ForwardBackward:
            return "往返测高差不符值";
    }
    return {};
}

std::string QuantityUnit(Quantity quantity) {
    switch (quantity) {
        case Quantity::HeightDiffDiff:
        case Quantity::ForwardBackward:
            return "mm";
        case Quantity::StationCount:
            return "";
        default:
            return "m";
    }
}

std::string ValueText(const CheckItem& item) {
    return Fixed(item.value, Decimals(item.quantity));
}

std::string LimitText(const CheckItem& item) {
    switch (item.quantity) {
        case Quantity::StationCount:
            return "偶数";
        case Quantity::ForwardBackward:
            return "±" + Fixed(item.highest, 2) + "（" + Shortest(item.coefficient) +
                   "√K，K=" + Fixed(item.kilometres, 3) + " km）";
        default:
            break;
    }
    if (item.lowest == -item.highest) {
        return "±" + Shortest(item.highest);
    }
    if (std::isinf(item.lowest)) {
        return "≤" + Shortest(item.highest);
    }
    if (std::isinf(item.highest)) {
        return "≥" + Shortest(item.lowest);
    }
    return Shortest(item.lowest) + "–" + Shortest(item.highest);
}

std::string PlaceText(const CheckItem& item) {
    if (item.quantity == Quantity::ForwardBackward) {
        return "第" + std::to_string(item.runNumber) + "、" + std::to_string(item.otherRunNumber) +
               "段测线（" + item.section + "往返）";
    }
    std::string place = RunName(item.runNumber);
    if (item.stationNumber > 0) {
        place += " 第" + std::to_string(item.stationNumber) + "站";
    }
    return place;
}

}  // namespace tarvo::checks
