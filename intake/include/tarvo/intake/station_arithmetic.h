#pragma once
// The arithmetic of one station of four readings and four sight distances:
// height differences of the two reading pairs, reading differences on each
// staff and the mean sight distances. Pure; each quantity is one fixed
// expression, so the record-book layouts and the checks agree to the last
// bit.
#include "tarvo/intake/record_syntax.h"

namespace tarvo::intake {

// Readings and distances in metres, reading differences in millimetres.
struct StationDifferences {
    double heightDiff1 = 0;        // B1 - F1
    double heightDiff2 = 0;        // B2 - F2
    double heightDiffMean = 0;     // mean of the two
    double readingDiffBack = 0;    // (B1 - B2) * 1000
    double readingDiffFore = 0;    // (F1 - F2) * 1000
    double readingDiffHeight = 0;  // back minus fore
    double backDistance = 0;       // mean of distB1 and distB2
    double foreDistance = 0;       // mean of distF1 and distF2
};
StationDifferences DifferencesOf(const ConvertedStation& station);

// Sight-distance difference back minus fore: (distB1 - distF1 + distB2 - distF2) / 2,
// evaluated left to right.
double DistanceDifference(double distB1, double distF1, double distB2, double distF2);

}  // namespace tarvo::intake
