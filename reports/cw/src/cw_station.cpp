#include "tarvo/reports/cw/cw_station.h"

#include "tarvo/intake/station_arithmetic.h"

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

void EvaluateCwStation(CwStation& s, CwRunTotals& totals) {
    const intake::StationDifferences d = intake::DifferencesOf(
        intake::ConvertedStation{s.B1, s.F1, s.B2, s.F2, s.distB1, s.distF1, s.distB2, s.distF2});
    s.distanceDiff = intake::DistanceDifference(s.distB1, s.distF1, s.distB2, s.distF2);
    s.heightDiff1 = d.heightDiff1;
    s.heightDiff2 = d.heightDiff2;
    s.readingDiffBack = d.readingDiffBack;
    s.readingDiffFore = d.readingDiffFore;
    s.readingDiffHeight = d.readingDiffHeight;
    s.heightDiffMean = d.heightDiffMean;
    s.foreDistance = d.foreDistance;
    s.backDistance = d.backDistance;
    // Each sum is its own accumulator: the order of additions into one sum
    // is what its last bits depend on.
    totals.heightDiffSum += s.heightDiffMean;
    totals.sumForeDistance += s.foreDistance;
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
