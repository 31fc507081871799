#pragma once
// The synthetic measurement generator: simulates leveling lines with
// realistic numbers and writes them as .tqr records, keeping the values it
// wrote so that tests can check what a decoder reads back.
//
// Lines per run: the run marker line, the start point line (word 2 its height)
// and per station
// - double-read: four reading lines (B1, F1, B2, F2 in the chosen order) and
//   the station closing line, five lines as the positional station groups of
//   the record books expect;
// - single-read: the B1 reading line, for each intermediate sight its reading
//   line and height line, the F1 reading line and the station closing line.
// Optional 374./505./515. lines follow a station's closing line; they change
// the positional grouping and are off by default.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo::tools {

enum class DigitForm { Eight, Sixteen };
enum class StationMode { DoubleRead, SingleRead };

struct GeneratorOptions {
    std::uint64_t seed = 1;
    int runs = 1;
    int stationsPerRun = 10;
    DigitForm form = DigitForm::Eight;
    int unitDigit = 8;  // 0 (1 mm), 6 (0.1 mm) or 8 (0.01 mm), for every word
    StationMode mode = StationMode::DoubleRead;
    // Double-read order of the readings: four letters, two 'B' and two 'F'
    // (the first B is B1, the second B2, likewise F1, F2). Two orders joined
    // by '/' alternate between odd and even stations ("BFFB/FBBF").
    std::string readingOrder = "BFFB";
    int maxIntermediates = 0;  // single-read: 0 .. this many intermediate sights per station
    // Chance per station that a line of this kind follows its closing line.
    double rate374 = 0.0;
    double rate505 = 0.0;
    double rate515 = 0.0;
};

// "" when the options can be generated, else what is wrong (Chinese text).
std::string CheckOptions(const GeneratorOptions& options);

// Values as written, in metres (the data field divided by the unit's power of
// ten, so that they print exactly with UnitDecimals(unitDigit) decimals).
struct IntermediateTruth {
    std::string point;
    std::int64_t readingLine = 0;  // 1-based line numbers in the file
    std::int64_t heightLine = 0;
    double reading = 0, distance = 0, height = 0;
};

struct StationTruth {
    int number = 0;                // 1 for the run's first station
    std::int64_t firstLine = 0;    // 1-based line number of its first reading line
    std::int64_t closingLine = 0;  // 1-based line number of its closing line
    std::string order;             // reading kinds in line order, e.g. "B1 F1 F2 B2"
    std::string backPoint, forePoint;
    double B1 = 0, F1 = 0, B2 = 0, F2 = 0;  // B2 and F2 stay 0 in single-read runs
    double distB1 = 0, distF1 = 0, distB2 = 0, distF2 = 0;
    double heightDifference = 0;       // the "573." word: the station's (mean) height difference
    double distanceDifference = 0;     // the "571." word: back minus fore distance
    double distanceDifferenceSum = 0;  // the "572." word: running sum in the run
    double height = 0;                 // the "83.." word: height of the fore point
    std::vector<IntermediateTruth> intermediates;
};

struct ExtraLineTruth {
    std::int64_t line = 0;
    std::string kind;  // "374.", "505." or "515."
};

struct RunTruth {
    int number = 0;
    std::int64_t markerLine = 0;
    std::string startPoint;
    double startHeight = 0;
    std::vector<StationTruth> stations;
    std::vector<ExtraLineTruth> extras;
};

struct SurveyTruth {
    GeneratorOptions options;
    std::int64_t lineCount = 0;
    std::vector<RunTruth> runs;
};

// Decimals that print a value of this unit digit exactly (0: 3, 6: 4, 8: 5).
int UnitDecimals(int unitDigit);

// Generates the survey, handing each line (without line end) to `sink` in file
// order. Throws std::invalid_argument when CheckOptions finds a fault.
// Deterministic: the same options give the same lines on every platform.
SurveyTruth GenerateSurvey(const GeneratorOptions& options,
                           const std::function<void(std::string_view)>& sink);

// The whole file as text, each line followed by `lineEnd`.
std::string GenerateTqrText(const GeneratorOptions& options, std::string_view lineEnd,
                            SurveyTruth* truth = nullptr);

// The values as a tab-separated table with one header line (see the program's
// --help): one row for each start point, station, intermediate sight and
// extra line.
void WriteTruthTable(const SurveyTruth& truth, std::ostream& out);

}  // namespace tarvo::tools
