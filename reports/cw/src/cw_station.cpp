#include "tarvo/reports/cw/cw_station.h"

namespace tarvo::reports::cw {

CwStation CwStationFrom(const intake::ConvertedStation& converted) {
    CwStation station;
    station.B1 = converted.B1;
    station.F1 = converted.F1;
    station.B2 = converted.B2;
    station.F2 = converted.F2;
    station.distB1 = converted.distB1;
    station.distF1 = converted.distF1;
    station.distB2 = converted.distB2;
    station.distF2 = converted.distF2;
    return station;
}

// The order of the steps is the order of the record book's own arithmetic;
// sums of doubles depend on it in their last bits.
void EvaluateCwStation(CwStation& s, CwRunTotals& totals) {
    s.distanceDiff = ((s.distB1 - s.distF1) + s.distB2 - s.distF2) / 2;
    s.heightDiff1 = s.B1 - s.F1;
    s.heightDiff2 = s.B2 - s.F2;
    s.readingDiffBack = (s.B1 - s.B2) * 1000;
    s.readingDiffFore = (s.F1 - s.F2) * 1000;
    s.readingDiffHeight = s.readingDiffBack - s.readingDiffFore;
    s.heightDiffMean = (s.heightDiff1 + s.heightDiff2) / 2;
    totals.heightDiffSum += s.heightDiffMean;
    s.foreDistance = (s.distF2 + s.distF1) / 2;
    totals.sumForeDistance += s.foreDistance;
    s.backDistance = (s.distB1 + s.distB2) / 2;
    totals.sumBackDistance += s.backDistance;
    totals.sumB1 += s.B1;
    totals.sumB2 += s.B2;
    totals.sumF1 += s.F1;
    totals.sumF2 += s.F2;
    totals.distanceDiffSum += s.distanceDiff;
    s.number = totals.nextNumber;
}

CwRunSummary SummarizeCwRun(const CwRunTotals& t) {
    CwRunSummary summary;
    summary.stationCount = t.nextNumber - 1;
    summary.lineLengthKm = (t.sumForeDistance + t.sumBackDistance) * 0.001;
    summary.backMinusFore = t.sumBackDistance - t.sumForeDistance;
    summary.forePlusBack = t.sumForeDistance + t.sumBackDistance;
    summary.heightDiffFirstPair = t.sumB1 - t.sumF1;
    summary.heightDiffSecondPair = t.sumB2 - t.sumF2;
    summary.heightDiffMean = ((t.sumB1 - t.sumF1) + (t.sumB2 - t.sumF2)) / 2;
    return summary;
}

}  // namespace tarvo::reports::cw
