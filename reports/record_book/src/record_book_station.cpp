#include "tarvo/reports/record_book/record_book_station.h"

#include <cmath>

#include "tarvo/intake/station_arithmetic.h"
#include "tarvo/reports/record_book/round_to_decimals.h"

namespace tarvo::reports::record_book {
namespace {

void SetDifferences(RecordBookStation& s, const intake::StationDifferences& d) {
    s.heightDiff1 = d.heightDiff1;
    s.heightDiff2 = d.heightDiff2;
    s.heightDiffMean = d.heightDiffMean;
    s.readingDiffBack = d.readingDiffBack;
    s.readingDiffFore = d.readingDiffFore;
    s.readingDiffHeight = d.readingDiffHeight;
}

}  // namespace

GradeGroup GradeGroupOf(std::string_view grade) {
    if (grade == "一等" || grade == "二等") {
        return GradeGroup::FirstSecondOrder;
    }
    if (grade == "三等" || grade == "四等") {
        return GradeGroup::ThirdFourthOrder;
    }
    return GradeGroup::OtherGrade;
}

long long CountCompletedStations(const intake::RunLines& runLines) {
    return static_cast<long long>(intake::CompletedStationGroups(runLines.size()));
}

RecordBookStation EvaluateRecordBookStation(RecordBookSlots& slots, RecordBookTotals& totals,
                                            GradeGroup grade) {
    RecordBookStation s;
    s.backPoint = intake::StripLeadingZeros(slots.readings.b1.pointNumberText);
    s.forePoint = intake::StripLeadingZeros(slots.readings.f1.pointNumberText);

    const intake::ConvertedStation c = intake::ConvertStation(slots.readings, slots.converted);
    s.B1 = c.B1;
    s.F1 = c.F1;
    s.B2 = c.B2;
    s.F2 = c.F2;
    s.distB1 = c.distB1;
    s.distF1 = c.distF1;
    s.distB2 = c.distB2;
    s.distF2 = c.distF2;

    const intake::StationDifferences unrounded = intake::DifferencesOf(c);
    SetDifferences(s, unrounded);
    s.runningHeightBefore = totals.runningHeight;
    s.runningHeightAfter = s.runningHeightBefore + s.heightDiffMean;
    // The distance sums always take the distances as decoded.
    totals.sumForeDistance += unrounded.foreDistance;
    totals.sumBackDistance += unrounded.backDistance;

    if (grade == GradeGroup::ThirdFourthOrder) {
        s.distB1 = RoundToDecimals(s.distB1, 1);
        s.distB2 = RoundToDecimals(s.distB2, 1);
        s.distF1 = RoundToDecimals(s.distF1, 1);
        s.distF2 = RoundToDecimals(s.distF2, 1);
        s.B1 = RoundToDecimals(s.B1, 3);
        s.B2 = RoundToDecimals(s.B2, 3);
        s.F1 = RoundToDecimals(s.F1, 3);
        s.F2 = RoundToDecimals(s.F2, 3);
    }
    // What the next station keeps when its unit digit is not recognised: the
    // station's own values, rounded ones for the third and fourth orders.
    slots.converted =
        intake::ConvertedStation{s.B1, s.F1, s.B2, s.F2, s.distB1, s.distF1, s.distB2, s.distF2};

    if (grade != GradeGroup::OtherGrade) {
        const auto r = [](double x) { return RoundToDecimals(x, 1); };
        s.distanceDiff =
            intake::DistanceDifference(r(s.distB1), r(s.distF1), r(s.distB2), r(s.distF2));
        totals.distanceDiffSum += s.distanceDiff;
    }
    if (grade == GradeGroup::ThirdFourthOrder) {
        // From the rounded readings, the reading differences to whole
        // millimetres; the running height keeps the unrounded means.
        SetDifferences(s, intake::DifferencesOf(slots.converted));
        s.readingDiffBack = std::round(s.readingDiffBack);
        s.readingDiffFore = std::round(s.readingDiffFore);
        s.readingDiffHeight = s.readingDiffBack - s.readingDiffFore;
    }
    s.number = totals.nextNumber;
    return s;
}

namespace {

template <class Lines>
void WalkStations(const Lines& runLines, GradeGroup grade, RecordBookTotals& totals,
                  const StationSink& onStation) {
    RecordBookSlots slots;
    intake::WalkRecordBookGroups(runLines, slots.readings, [&] {
        const RecordBookStation station = EvaluateRecordBookStation(slots, totals, grade);
        onStation(station, totals);
    });
}

}  // namespace

void WalkRecordBookStations(const intake::RunLines& runLines, GradeGroup grade,
                            RecordBookTotals& totals, const StationSink& onStation) {
    WalkStations(runLines, grade, totals, onStation);
}

void WalkRecordBookStations(const intake::PackedLines& runLines, GradeGroup grade,
                            RecordBookTotals& totals, const StationSink& onStation) {
    WalkStations(runLines, grade, totals, onStation);
}

void AdvanceTotals(RecordBookTotals& totals, const RecordBookStation& station) {
    totals.nextNumber += 1;
    totals.stationRow += 3;
    totals.runningHeight = station.runningHeightAfter;
}

double ForeDistanceKm(const RecordBookTotals& totals) {
    return RoundToDecimals(totals.sumForeDistance * 0.001, 4);
}

double BackDistanceKm(const RecordBookTotals& totals) {
    return RoundToDecimals(totals.sumBackDistance * 0.001, 4);
}

double SectionDistanceKm(const RecordBookTotals& totals) {
    return ForeDistanceKm(totals) + BackDistanceKm(totals);
}

}  // namespace tarvo::reports::record_book
