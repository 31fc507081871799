#include "tarvo/intake/station_arithmetic.h"

namespace tarvo::intake {

StationDifferences DifferencesOf(const ConvertedStation& s) {
    StationDifferences d;
    d.heightDiff1 = s.B1 - s.F1;
    d.heightDiff2 = s.B2 - s.F2;
    d.heightDiffMean = (d.heightDiff1 + d.heightDiff2) / 2;
    d.readingDiffBack = (s.B1 - s.B2) * 1000;
    d.readingDiffFore = (s.F1 - s.F2) * 1000;
    d.readingDiffHeight = d.readingDiffBack - d.readingDiffFore;
    d.backDistance = (s.distB1 + s.distB2) / 2;
    d.foreDistance = (s.distF2 + s.distF1) / 2;
    return d;
}

double DistanceDifference(double distB1, double distF1, double distB2, double distF2) {
    return (distB1 - distF1 + distB2 - distF2) / 2;
}

}  // namespace tarvo::intake
