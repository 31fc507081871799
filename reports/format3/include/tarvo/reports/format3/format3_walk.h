#pragma once
// The Format 3 line walk: reads a run's lines by content and writes every
// sighted point into a row pair of the table through a RowSink.
#include <optional>
#include <string>
#include <vector>

#include "tarvo/intake/packed_lines.h"
#include "tarvo/reports/format3/row_sink.h"

namespace tarvo::reports::format3 {

// Columns of the table.
inline constexpr int kStationColumn = 1;       // A
inline constexpr int kPointColumn = 2;         // B
inline constexpr int kBackReadingColumn = 3;   // C
inline constexpr int kBackMeanColumn = 4;      // D
inline constexpr int kIntermediateColumn = 5;  // E
inline constexpr int kForeReadingColumn = 7;   // G
inline constexpr int kForeMeanColumn = 8;      // H
inline constexpr int kHeightDiffColumn = 9;    // I
inline constexpr int kHeightColumn = 11;       // K
inline constexpr int kLastColumn = 12;         // L

// The start point's row pair (laid out by the template) and the first row the
// walk adds.
inline constexpr int kStartPointRow = 7;
inline constexpr int kFirstPointRow = 9;

// The walk reads at most this many words of a line.
inline constexpr int kWordListSize = 10;

// A reading's data text (the characters after the sign) with the signed value
// of its word beside it. Whether a reading is present is decided by the text.
struct DataText {
    std::string text;
    double signedValue = 0.0;  // not yet divided by the unit divisor
    bool Empty() const { return text.empty(); }
};

struct Format3RunState {
    std::vector<std::string> words;  // words of the line last split, at most kWordListSize
    DataText b1Text, b2Text, f1Text, f2Text, intermediateText;
    std::string backPointNumber;
    std::string forePointNumber;
    std::string stationNumberText;  // empty until the first station closes
    double divisor = 1000.0;
    int stationCount = 0;
    int currentRow = kFirstPointRow;
    int backRowOffset = 1;
    std::optional<double> startHeightValue;  // signed, not yet divided; none without a start line
    double meanBack = 0.0, meanFore = 0.0, heightDifference = 0.0, pointHeight = 0.0;
};

// Walks the run's lines and writes through `sink`, in the order of the walk.
void WalkFormat3Run(const intake::RunLines& lines, RowSink& sink);
void WalkFormat3Run(const intake::PackedLines& lines, RowSink& sink);

// The number of row pairs the walk of these lines adds (one per height line
// that is not ignored).
int CountFormat3RowPairs(const intake::RunLines& lines);
int CountFormat3RowPairs(const intake::PackedLines& lines);

// "%.5f" of a value in metres; a value that shows as -0.00000 is written 0.00000.
std::string FormatMetres(double value);

}  // namespace tarvo::reports::format3
