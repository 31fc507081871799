#pragma once
// Hand-made measurement lines and stations for the limit-check tests.
#include <string>

#include "tarvo/checks/run_stations.h"

namespace tarvo::checks::test {

inline std::string Digits(long long value, int width) {
    std::string text = std::to_string(value);
    return std::string(static_cast<std::size_t>(width) - text.size(), '0') + text;
}

// A reading line of the 8-digit form with unit digit 8 (0.01 mm): point,
// word index ("331" B1, "332" F1, "335" B2, "336" F2, "333" intermediate),
// distance and reading in 0.01 mm.
inline std::string Reading(const std::string& point, const std::string& kind, long long distance,
                           long long reading) {
    return "110001+" + std::string(8 - point.size(), '0') + point + " 32...8+" +
           Digits(distance, 8) + " " + kind + ".08+" + Digits(reading, 8) + " ";
}

inline const std::string kMarker = "410001+?......2 ";
inline const std::string kStartPoint = "110001+0000000A 83..08+00125000 ";
inline const std::string kClosing = "110001+00000057 573.08+00000000 83..08+00125000 ";

// A double-read station of equal sights: every distance `distance` m, the back
// readings `back` m and the fore readings `fore` m.
inline StationReadings Station(int number, double distance, double back, double fore) {
    StationReadings s;
    s.number = number;
    s.distB1 = s.distF1 = s.distB2 = s.distF2 = distance;
    s.B1 = s.B2 = back;
    s.F1 = s.F2 = fore;
    return s;
}

}  // namespace tarvo::checks::test
