#include "tarvo/reports/record_book/record_book_station.h"

#include <algorithm>
#include <cmath>

#include "tarvo/reports/record_book/round_to_decimals.h"

namespace tarvo::reports::record_book {

GradeGroup GradeGroupOf(std::string_view grade) {
    if (grade == "一等" || grade == "二等") {
        return GradeGroup::FirstSecondOrder;
    }
    if (grade == "三等" || grade == "四等") {
        return GradeGroup::ThirdFourthOrder;
    }
    return GradeGroup::OtherGrade;
}

namespace {

// Whether the line holds "505." or "515.": both end in the first '.' after
// "505" or "515", so only the points are visited (a few per line) instead of
// every '5' of a line of digits, twice.
bool HoldsNoteMark(std::string_view line) {
    for (std::size_t at = line.find('.', 3); at != std::string_view::npos;
         at = line.find('.', at + 1)) {
        if (line[at - 3] == '5' && (line[at - 2] == '0' || line[at - 2] == '1') &&
            line[at - 1] == '5') {
            return true;
        }
    }
    return false;
}

}  // namespace

void RemoveNoteLines(intake::RunLines& runLines) {
    if (runLines.empty()) {
        return;
    }
    // One pass that keeps the order (erasing line by line would move the
    // rest of the run for every note line). The marker line always stays.
    const auto kept = std::remove_if(runLines.begin() + 1, runLines.end(),
                                     [](const std::string& line) { return HoldsNoteMark(line); });
    runLines.erase(kept, runLines.end());
}

int PlaceInGroup(std::size_t index) {
    return static_cast<int>((index - 1) % 5);
}

long long CountCompletedStations(const intake::RunLines& runLines) {
    // The place-4 lines stand at indices 5, 10, 15, ...
    return runLines.empty() ? 0 : static_cast<long long>((runLines.size() - 1) / 5);
}

bool TakeStationLine(RecordBookSlots& slots, std::size_t index, std::string_view line) {
    const int place = PlaceInGroup(index);
    if (place == 0) {
        return false;  // the group's closing line carries nothing the record book shows
    }
    intake::DecodedReading reading;
    if (place == 4 && slots.rememberedForm != intake::LineForm::None) {
        reading = intake::ColumnDecodeReadingLine(line, slots.rememberedForm);
    } else {
        reading = intake::ColumnDecodeReadingLine(line);
        if (place == 2 || place == 3) {
            slots.rememberedForm = reading.form;
        }
    }
    slots.readings.Store(reading);
    return place == 4;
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

    s.heightDiff1 = s.B1 - s.F1;
    s.heightDiff2 = s.B2 - s.F2;
    s.readingDiffBack = (s.B1 - s.B2) * 1000;
    s.readingDiffFore = (s.F1 - s.F2) * 1000;
    s.readingDiffHeight = s.readingDiffBack - s.readingDiffFore;
    s.heightDiffMean = (s.heightDiff1 + s.heightDiff2) / 2;
    s.runningHeightBefore = totals.runningHeight;
    s.runningHeightAfter = s.runningHeightBefore + s.heightDiffMean;
    // The distance sums always take the distances as decoded.
    totals.sumForeDistance += (s.distF2 + s.distF1) / 2;
    totals.sumBackDistance += (s.distB1 + s.distB2) / 2;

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
        s.distanceDiff = (r(s.distB1) - r(s.distF1) + r(s.distB2) - r(s.distF2)) / 2;
        totals.distanceDiffSum += s.distanceDiff;
    }
    if (grade == GradeGroup::ThirdFourthOrder) {
        // From the rounded readings; the running height keeps the unrounded means.
        s.heightDiff1 = s.B1 - s.F1;
        s.heightDiff2 = s.B2 - s.F2;
        s.heightDiffMean = (s.heightDiff1 + s.heightDiff2) / 2;
        s.readingDiffBack = std::round((s.B1 - s.B2) * 1000);
        s.readingDiffFore = std::round((s.F1 - s.F2) * 1000);
        s.readingDiffHeight = s.readingDiffBack - s.readingDiffFore;
    }
    s.number = totals.nextNumber;
    return s;
}

void WalkRecordBookStations(const intake::RunLines& runLines, GradeGroup grade,
                            RecordBookTotals& totals, const StationSink& onStation) {
    RecordBookSlots slots;
    for (std::size_t i = 2; i < runLines.size(); ++i) {
        if (TakeStationLine(slots, i, runLines[i])) {
            const RecordBookStation station = EvaluateRecordBookStation(slots, totals, grade);
            onStation(station, totals);
        }
    }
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
