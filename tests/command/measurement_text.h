#pragma once
// Small measurement files written by hand for the command and CLI tests.
#include <string>

namespace tarvo::testing {

// One station in the 8-digit form (four reading lines and a closing line):
// back point `back`, fore point `fore`.
inline std::string Station(int back, int fore) {
    auto word1 = [](int point) {
        std::string digits = std::to_string(point);
        return "110012+" + std::string(8 - digits.size(), '0') + digits + " ";
    };
    return word1(back) + "32...0+00025000 331..0+01500000 \n" +  //
           word1(fore) + "32...0+00025100 332..0+01400000 \n" +  //
           word1(fore) + "32...0+00025100 336..0+01400100 \n" +  //
           word1(back) + "32...0+00025000 335..0+01500100 \n" +  //
           word1(fore) + "83..0+00100000 \n";                    // the station's closing line
}

// A run of one station: marker line, start point line, the station.
inline std::string RunText(int back, int fore) {
    return std::string("410001+?......2 \n") + "110001+00000000 83..0+00000000 \n" +
           Station(back, fore);
}

}  // namespace tarvo::testing
