#pragma once
// Format 1 station computations: which lines of a run form stations, and
// every number a station and the run's section summary show. No spreadsheet.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "tarvo/intake/packed_lines.h"
#include "tarvo/intake/record_syntax.h"
#include "tarvo/intake/run_cutting.h"

namespace tarvo::reports::record_book {

// How the survey grade shapes the arithmetic and the station rows.
enum class GradeGroup {
    FirstSecondOrder,  // "一等", "二等": values as decoded
    ThirdFourthOrder,  // "三等", "四等": distances to 0.1 m, readings to 1 mm
    OtherGrade,        // anything else: only station number and back point shown
};
GradeGroup GradeGroupOf(std::string_view grade);

// One completed station. Readings and distances in metres, reading
// differences in millimetres.
struct RecordBookStation {
    int number = 0;
    std::string backPoint;  // point number of the B1 line, leading zeros stripped
    std::string forePoint;  // point number of the F1 line, leading zeros stripped
    double B1 = 0, F1 = 0, B2 = 0, F2 = 0;
    double distB1 = 0, distF1 = 0, distB2 = 0, distF2 = 0;
    double heightDiff1 = 0, heightDiff2 = 0, heightDiffMean = 0;
    double readingDiffBack = 0, readingDiffFore = 0, readingDiffHeight = 0;
    double distanceDiff = 0;  // back minus fore, from distances rounded to 0.1 m
    double runningHeightBefore = 0, runningHeightAfter = 0;  // from unrounded values
};

// Kept for one run; fresh at the start of every run.
struct RecordBookTotals {
    int nextNumber = 1;
    int stationRow = 9;  // where the next station's three rows begin
    double distanceDiffSum = 0;
    double runningHeight = 0;  // sum of the unrounded mean height differences
    double sumForeDistance = 0, sumBackDistance = 0;  // unrounded, metres
};

// What the run's reading lines leave behind for the next station: the reading
// slots, the last converted values (what a station with an unrecognised unit
// digit keeps; for 三等/四等 the rounded values) and the line form the
// group's third reading line chose.
struct RecordBookSlots {
    intake::ReadingSlots readings;
    intake::ConvertedStation converted;
};

// Stations the run's lines complete (after intake::RemoveRecordBookSkippedLines),
// without decoding.
long long CountCompletedStations(const intake::RunLines& runLines);

// Converts and evaluates the completed station in `slots`, updates the kept
// values in `slots` and the sums in `totals` (not nextNumber, stationRow or
// runningHeight: AdvanceTotals does that once the station is written).
RecordBookStation EvaluateRecordBookStation(RecordBookSlots& slots, RecordBookTotals& totals,
                                            GradeGroup grade);

// Walks the run's station line groups with fresh slots
// (intake::WalkRecordBookGroups); each station is evaluated as its group
// completes and handed at once to `onStation`, before the next line is read. `onStation` writes it
// and advances the totals (AdvanceTotals). A group cut off by the end of the run is not evaluated.
using StationSink = std::function<void(const RecordBookStation&, RecordBookTotals&)>;
void WalkRecordBookStations(const intake::RunLines& runLines, GradeGroup grade,
                            RecordBookTotals& totals, const StationSink& onStation);
void WalkRecordBookStations(const intake::PackedLines& runLines, GradeGroup grade,
                            RecordBookTotals& totals, const StationSink& onStation);

// After a station is written: next number, rows three further down, the
// running height past this station.
void AdvanceTotals(RecordBookTotals& totals, const RecordBookStation& station);

// The section summary's kilometre values: the sums to 4 decimals.
double ForeDistanceKm(const RecordBookTotals& totals);
double BackDistanceKm(const RecordBookTotals& totals);
double SectionDistanceKm(const RecordBookTotals& totals);

}  // namespace tarvo::reports::record_book
