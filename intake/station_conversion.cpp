// Conversion of a completed station's decoded texts into metres (Formats 1
// and 2): data fields read as integers and scaled by the unit digits of the
// station's last decoded reading line.
#include <limits>

#include "tarvo/intake/record_syntax.h"

namespace tarvo::intake {

std::int64_t ParseDataInteger(std::string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Accumulate as a negative number so that the most negative value fits.
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    std::int64_t value = 0;
    bool saturated = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const int digit = text[i] - '0';
        if (value < (kMin + digit) / 10) {
            saturated = true;
            break;
        }
        value = value * 10 - digit;
    }
    if (saturated) {
        return negative ? kMin : std::numeric_limits<std::int64_t>::max();
    }
    if (negative) {
        return value;
    }
    return value == kMin ? std::numeric_limits<std::int64_t>::max() : -value;
}

UnitFactor UnitFactorOf(int unitDigit) {
    switch (unitDigit) {
        case 0:
            return {true, 0.001};
        case 6:
            return {true, 0.0001};
        case 8:
            return {true, 0.00001};
        default:
            return {false, 0.0};
    }
}

void ReadingSlots::Store(const DecodedReading& reading) {
    switch (reading.kind) {
        case ReadingKind::B1:
            b1 = reading;
            break;
        case ReadingKind::F1:
            f1 = reading;
            break;
        case ReadingKind::B2:
            b2 = reading;
            break;
        case ReadingKind::F2:
            f2 = reading;
            break;
    }
    lastDistanceUnitDigit = reading.distanceUnitDigit;
    lastReadingUnitDigit = reading.readingUnitDigit;
}

const DecodedReading& ReadingSlots::SlotOf(ReadingKind kind) const {
    switch (kind) {
        case ReadingKind::B1:
            return b1;
        case ReadingKind::F1:
            return f1;
        case ReadingKind::B2:
            return b2;
        case ReadingKind::F2:
            break;
    }
    return f2;
}

ConvertedStation ConvertStation(const ReadingSlots& slots, const ConvertedStation& previous) {
    ConvertedStation station = previous;
    auto value = [](const std::string& text, double factor) {
        return static_cast<double>(ParseDataInteger(text)) * factor;
    };
    if (const UnitFactor unit = UnitFactorOf(slots.lastDistanceUnitDigit); unit.known) {
        station.distB1 = value(slots.b1.distanceText, unit.factor);
        station.distF1 = value(slots.f1.distanceText, unit.factor);
        station.distB2 = value(slots.b2.distanceText, unit.factor);
        station.distF2 = value(slots.f2.distanceText, unit.factor);
    }
    if (const UnitFactor unit = UnitFactorOf(slots.lastReadingUnitDigit); unit.known) {
        station.B1 = value(slots.b1.readingText, unit.factor);
        station.F1 = value(slots.f1.readingText, unit.factor);
        station.B2 = value(slots.b2.readingText, unit.factor);
        station.F2 = value(slots.f2.readingText, unit.factor);
    }
    return station;
}

}  // namespace tarvo::intake
