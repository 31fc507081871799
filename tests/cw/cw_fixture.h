#pragma once
// Hand-made measurement lines for the CW tests: reading lines of the 8-digit
// and the 16-digit form, the run's marker and start lines, station groups.
#include <cstdio>
#include <string>
#include <vector>

#include "tarvo/intake/run_cutting.h"

namespace tarvo::reports::cw::testing {

enum class Form { Eight, Sixteen };

// One reading line: `kind` is the reading word index ("331", "332", "335",
// "336"); distance and reading are data integers (unit digit '8': 0.01 mm).
struct ReadingOf {
    const char* kind = "331";
    long long distance = 0;
    long long reading = 0;
    char distanceUnit = '8';
    char readingUnit = '8';
    Form form = Form::Eight;
    int point = 12;
};

inline std::string Word(const std::string& index5, char unit, long long value, int digits) {
    char data[32];
    std::snprintf(data, sizeof data, "%0*lld", digits, value < 0 ? -value : value);
    return index5 + unit + (value < 0 ? '-' : '+') + data + ' ';
}

inline std::string ReadingLine(const ReadingOf& r) {
    const int digits = r.form == Form::Eight ? 8 : 16;
    std::string line = r.form == Form::Eight ? "" : "*";
    line += Word("11000", '1', r.point, digits);
    line += Word("32...", r.distanceUnit, r.distance, digits);
    line += Word(std::string(r.kind) + ".0", r.readingUnit, r.reading, digits);
    return line;
}

inline std::string MarkerLine() {
    return "410001+?......2 ";
}
inline std::string StartLine() {
    return "110001+00000012 83..08+00125000 ";
}
inline std::string ClosingLine() {
    return "110001+00000057 573.08+00000000 83..08+00127272 ";
}

// Four reading lines and a closing line.
inline std::vector<std::string> Group(const std::vector<ReadingOf>& readings) {
    std::vector<std::string> lines;
    for (const ReadingOf& r : readings) {
        lines.push_back(ReadingLine(r));
    }
    lines.push_back(ClosingLine());
    return lines;
}

// The worked example station: B1 1.43719, F1 1.21000, B2 1.43721, F2 1.20998;
// distances 30.770, 30.500, 30.780, 30.510 m; unit digit 8 everywhere, read
// in the order back, fore, fore, back.
inline std::vector<std::string> ExampleGroup(char unit = '8') {
    return Group({{"331", 3077000, 143719, unit, unit},
                  {"332", 3050000, 121000, unit, unit},
                  {"336", 3051000, 120998, unit, unit},
                  {"335", 3078000, 143721, unit, unit}});
}

// A run: marker line, start line, then the given lines.
inline intake::RunLines RunOf(const std::vector<std::vector<std::string>>& groups) {
    intake::RunLines lines{MarkerLine(), StartLine()};
    for (const auto& group : groups) {
        lines.insert(lines.end(), group.begin(), group.end());
    }
    return lines;
}

inline intake::RunLines RunOfExampleStations(int count) {
    return RunOf(std::vector<std::vector<std::string>>(count, ExampleGroup()));
}

}  // namespace tarvo::reports::cw::testing
