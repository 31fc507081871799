#pragma once
// Hand-made reading lines of the measurement record format, for the tests.
#include <string>

namespace tarvo::reports::record_book::test {

// Data field of `width` digits, right-aligned with leading zeros.
inline std::string Digits(long long value, int width) {
    std::string text = std::to_string(value);
    return std::string(static_cast<std::size_t>(width) - text.size(), '0') + text;
}

inline std::string Pad(const std::string& text, int width) {
    return std::string(static_cast<std::size_t>(width) - text.size(), '0') + text;
}

// A reading line of the 8-digit form: point number, sight distance and
// staff reading (data in units of the unit digits), reading word index
// "331" B1, "332" F1, "335" B2, "336" F2. 48 characters with its final blank.
inline std::string Reading8(const std::string& point, const std::string& kind, long long distance,
                            long long reading, char distanceUnit = '8', char readingUnit = '8') {
    return "110001+" + Pad(point, 8) + " 32..." + distanceUnit + "+" + Digits(distance, 8) + " " +
           kind + ".0" + readingUnit + "+" + Digits(reading, 8) + " ";
}

// The same line in the 16-digit form (begins with "*", 73 characters).
inline std::string Reading16(const std::string& point, const std::string& kind, long long distance,
                             long long reading, char distanceUnit = '8', char readingUnit = '8') {
    return "*110001+" + Pad(point, 16) + " 32..." + distanceUnit + "+" + Digits(distance, 16) +
           " " + kind + ".0" + readingUnit + "+" + Digits(reading, 16) + " ";
}

inline const std::string kMarkerLine = "410001+?......2 ";
inline const std::string kStartPointLine = "110001+00000011 83..08+00125000 ";
inline const std::string kClosingLine = "110001+00000057 573.08+00000000 83..08+00125000 ";

}  // namespace tarvo::reports::record_book::test
