#pragma once
// The numbers of the CW record book: one station of four readings and four
// sight distances, and the sums kept for the whole run. Pure arithmetic; no
// spreadsheet here.
#include "tarvo/intake/record_syntax.h"

namespace tarvo::reports::cw {

// One completed station. Readings and distances in metres, the three reading
// differences in millimetres.
struct CwStation {
    int number = 0;
    double B1 = 0, F1 = 0, B2 = 0, F2 = 0;
    double distB1 = 0, distF1 = 0, distB2 = 0, distF2 = 0;
    double backDistance = 0;  // "后距"
    double foreDistance = 0;  // "前距"
    double distanceDiff = 0;  // "视距差d", back minus fore
    double heightDiff1 = 0, heightDiff2 = 0;
    double heightDiffMean = 0;
    double readingDiffBack = 0, readingDiffFore = 0;  // "两次读数较差", mm
    double readingDiffHeight = 0;                     // back minus fore, mm
};

// Sums of one run; a fresh value for every run.
struct CwRunTotals {
    int nextNumber = 1;
    double distanceDiffSum = 0;  // "∑d"
    double heightDiffSum = 0;
    double sumBackDistance = 0, sumForeDistance = 0;
    double sumB1 = 0, sumF1 = 0, sumB2 = 0, sumF2 = 0;
};

// A station whose readings and distances are the converted ones.
CwStation CwStationFrom(const intake::ConvertedStation& converted);

// Fills the derived fields of `station` (its readings and distances already
// converted), gives it the number `totals.nextNumber` and adds it to the
// running sums, so the station's own row shows sums that include it. The
// caller writes the station and then increments `totals.nextNumber`.
void EvaluateCwStation(CwStation& station, CwRunTotals& totals);

// What the summary sheet shows of a run, taken once after its last line.
struct CwRunSummary {
    int stationCount = 0;
    double lineLengthKm = 0;          // (fore + back) * 0.001
    double backMinusFore = 0;         // sumBackDistance - sumForeDistance
    double forePlusBack = 0;          // sumForeDistance + sumBackDistance
    double heightDiffFirstPair = 0;   // sumB1 - sumF1
    double heightDiffSecondPair = 0;  // sumB2 - sumF2
    double heightDiffMean = 0;        // mean of the two pairs
};
CwRunSummary SummarizeCwRun(const CwRunTotals& totals);

}  // namespace tarvo::reports::cw
