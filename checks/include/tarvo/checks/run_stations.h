#pragma once
// The stations of one run as the checks see them: the readings and sight
// distances as decoded, in metres, unrounded.
//
// A run with a second reading on either staff (word index 335 or 336) is
// double-read and decoded as the record book decodes it (lines holding
// "505." or "515." removed, groups of five lines by position, the column
// decoding and its line-form rule). Any other run is single-read and decoded
// by content: a B1 and an F1 reading line (intermediate sights are passed
// over), closed by the station's closing line.
#include <string>
#include <vector>

#include "tarvo/intake/run_cutting.h"
#include "tarvo/intake/station_arithmetic.h"

namespace tarvo::checks {

// The readings and distances as the intake converts them; B2, F2 and their
// distances stay 0 on a single-read station.
struct StationReadings : intake::ConvertedStation {
    int number = 0;         // 1 for the run's first station
    std::string backPoint;  // point numbers, leading zeros stripped
    std::string forePoint;

    // The arithmetic of a double-read station, as the record books do it.
    intake::StationDifferences Differences() const;
    double BackDistance(bool doubleRead) const;  // mean of the back sights
    double ForeDistance(bool doubleRead) const;
    double HeightDifference(bool doubleRead) const;  // mean of the readings' differences
};

struct RunStations {
    int runNumber = 0;
    bool doubleRead = true;
    std::vector<StationReadings> stations;

    // The run's ends by point numbers: the first station's back point and the
    // last station's fore point ("" without stations).
    std::string StartPoint() const;
    std::string EndPoint() const;
    double LengthMetres() const;            // sum of the mean back and fore sights
    double HeightDifferenceMetres() const;  // sum of the stations' height differences
};

// What the forward/backward comparison needs of a run, kept once its
// stations have been checked.
struct RunSummary {
    int runNumber = 0;
    std::string startPoint, endPoint;
    double lengthMetres = 0;
    double heightDifferenceMetres = 0;
};
RunSummary Summarise(const RunStations& run);

// True when a line of the run, from its third on, carries a second reading.
bool IsDoubleReadRun(const intake::RunLines& runLines);

RunStations DecodeRunStations(const intake::RunLines& runLines, int runNumber);

}  // namespace tarvo::checks
