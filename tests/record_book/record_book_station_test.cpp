// The record book's station arithmetic, from hand-made reading lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tarvo/reports/record_book/record_book_station.h"
#include "tarvo/reports/record_book/round_to_decimals.h"
#include "tqr_lines.h"

namespace tarvo::reports::record_book {
namespace {

using test::kClosingLine;
using test::kMarkerLine;
using test::kStartPointLine;
using test::Reading16;
using test::Reading8;

TEST(RoundToDecimals, RoundsHalfUpOnTheDigitAsStored) {
    struct Case {
        double value;
        int decimals;
        double expected;
    };
    const Case cases[] = {
        {1.23456, 3, 1.235},
        {14.37190, 3, 14.372},
        {0.30770, 1, 0.3},
        {12.96, 1, 13.0},
        {0.15, 1, 0.2},
        {0.14999, 1, 0.1},
        {2.99951, 3, 3.0},
        {30.75, 1, 30.8},
        {30.74999, 1, 30.7},
        {0.0, 3, 0.0},
        {1.2345678, 4, 1.2346},
        // 1.005 is stored just below its written value, so it rounds down.
        {1.005, 2, 1.0},
        // Negative values round half away from zero.
        {-1.2345, 3, -1.235},
        {-0.14, 1, -0.1},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(RoundToDecimals(c.value, c.decimals), c.expected)
            << c.value << " to " << c.decimals << " places";
    }
}

TEST(GradeGroup, IsTakenFromTheExactGradeText) {
    EXPECT_EQ(GradeGroupOf("一等"), GradeGroup::FirstSecondOrder);
    EXPECT_EQ(GradeGroupOf("二等"), GradeGroup::FirstSecondOrder);
    EXPECT_EQ(GradeGroupOf("三等"), GradeGroup::ThirdFourthOrder);
    EXPECT_EQ(GradeGroupOf("四等"), GradeGroup::ThirdFourthOrder);
    for (const char* other : {"", "五等", "二等 ", "等外", "2"}) {
        EXPECT_EQ(GradeGroupOf(other), GradeGroup::OtherGrade) << other;
    }
}

// The stations a run yields, and the totals after them.
struct Walked {
    std::vector<RecordBookStation> stations;
    RecordBookTotals totals;
};

Walked Walk(intake::RunLines lines, GradeGroup grade) {
    Walked walked;
    intake::RemoveRecordBookSkippedLines(lines);
    WalkRecordBookStations(lines, grade, walked.totals,
                           [&](const RecordBookStation& s, RecordBookTotals& totals) {
                               walked.stations.push_back(s);
                               AdvanceTotals(totals, s);
                           });
    return walked;
}

// The worked example station: B1 1.43719, F1 1.21000, B2 1.43721, F2 1.20998,
// distances 30.774, 30.500, 30.781, 30.512; unit digit 8 everywhere; read in
// the order back, fore, fore, back.
std::vector<std::string> ExampleGroup(const std::string& back = "12",
                                      const std::string& fore = "57") {
    return {Reading8(back, "331", 3077400, 143719), Reading8(fore, "332", 3050000, 121000),
            Reading8(fore, "336", 3051200, 120998), Reading8(back, "335", 3078100, 143721),
            kClosingLine};
}

intake::RunLines RunOf(const std::vector<std::vector<std::string>>& groups) {
    intake::RunLines lines{kMarkerLine, kStartPointLine};
    for (const auto& group : groups) {
        lines.insert(lines.end(), group.begin(), group.end());
    }
    return lines;
}

TEST(EvaluateRecordBookStation, SecondOrderShowsTheDecodedValues) {
    const Walked w = Walk(RunOf({ExampleGroup()}), GradeGroup::FirstSecondOrder);
    ASSERT_EQ(w.stations.size(), 1u);
    const RecordBookStation& s = w.stations[0];
    EXPECT_EQ(s.number, 1);
    EXPECT_EQ(s.backPoint, "12");
    EXPECT_EQ(s.forePoint, "57");
    EXPECT_DOUBLE_EQ(s.B1, 1.43719);
    EXPECT_DOUBLE_EQ(s.F2, 1.20998);
    EXPECT_DOUBLE_EQ(s.distB1, 30.774);
    EXPECT_DOUBLE_EQ(s.distF2, 30.512);
    EXPECT_NEAR(s.heightDiff1, 0.22719, 1e-12);
    EXPECT_NEAR(s.heightDiff2, 0.22723, 1e-12);
    EXPECT_NEAR(s.heightDiffMean, 0.22721, 1e-12);
    EXPECT_NEAR(s.readingDiffBack, -0.02, 1e-9);
    EXPECT_NEAR(s.readingDiffFore, 0.02, 1e-9);
    EXPECT_NEAR(s.readingDiffHeight, -0.04, 1e-9);
    // From distances rounded to 0.1 m: (30.8 - 30.5 + 30.8 - 30.5) / 2, not 0.2715.
    EXPECT_NEAR(s.distanceDiff, 0.3, 1e-12);
    EXPECT_EQ(s.runningHeightBefore, 0.0);
    EXPECT_NEAR(s.runningHeightAfter, 0.22721, 1e-12);
    EXPECT_NEAR(w.totals.distanceDiffSum, 0.3, 1e-12);
    EXPECT_NEAR(w.totals.sumBackDistance, 30.7775, 1e-12);
    EXPECT_NEAR(w.totals.sumForeDistance, 30.506, 1e-12);
    EXPECT_EQ(w.totals.nextNumber, 2);
    EXPECT_EQ(w.totals.stationRow, 12);
}

TEST(EvaluateRecordBookStation, FourthOrderRoundsDistancesAndReadings) {
    const Walked w = Walk(RunOf({ExampleGroup()}), GradeGroup::ThirdFourthOrder);
    ASSERT_EQ(w.stations.size(), 1u);
    const RecordBookStation& s = w.stations[0];
    EXPECT_DOUBLE_EQ(s.B1, 1.437);
    EXPECT_DOUBLE_EQ(s.F1, 1.210);
    EXPECT_DOUBLE_EQ(s.B2, 1.437);
    EXPECT_DOUBLE_EQ(s.F2, 1.210);
    EXPECT_DOUBLE_EQ(s.distB1, 30.8);
    EXPECT_DOUBLE_EQ(s.distF1, 30.5);
    EXPECT_DOUBLE_EQ(s.distB2, 30.8);
    EXPECT_DOUBLE_EQ(s.distF2, 30.5);
    EXPECT_NEAR(s.heightDiff1, 0.227, 1e-12);
    EXPECT_NEAR(s.heightDiff2, 0.227, 1e-12);
    EXPECT_NEAR(s.heightDiffMean, 0.227, 1e-12);
    EXPECT_EQ(s.readingDiffBack, 0.0);
    EXPECT_EQ(s.readingDiffFore, 0.0);
    EXPECT_EQ(s.readingDiffHeight, 0.0);
    EXPECT_NEAR(s.distanceDiff, 0.3, 1e-12);
    // The running height and the distance sums keep the unrounded values.
    EXPECT_NEAR(s.runningHeightAfter, 0.22721, 1e-12);
    EXPECT_NEAR(w.totals.sumBackDistance, 30.7775, 1e-12);
    EXPECT_NEAR(w.totals.sumForeDistance, 30.506, 1e-12);
}

TEST(EvaluateRecordBookStation, FourthOrderReadingDifferencesComeFromTheRoundedReadings) {
    const intake::RunLines lines =
        RunOf({{Reading8("12", "331", 3077400, 205426), Reading8("57", "332", 3050000, 121000),
                Reading8("57", "336", 3051200, 121000), Reading8("12", "335", 3078100, 205088),
                kClosingLine}});
    const RecordBookStation s = Walk(lines, GradeGroup::ThirdFourthOrder).stations.at(0);
    EXPECT_DOUBLE_EQ(s.B1, 2.054);
    EXPECT_DOUBLE_EQ(s.B2, 2.051);
    EXPECT_EQ(s.readingDiffBack, 3.0);  // 3.38 mm before rounding
    EXPECT_EQ(s.readingDiffFore, 0.0);
    EXPECT_EQ(s.readingDiffHeight, 3.0);
    const RecordBookStation unrounded = Walk(lines, GradeGroup::FirstSecondOrder).stations.at(0);
    EXPECT_NEAR(unrounded.readingDiffBack, 3.38, 1e-9);
}

TEST(EvaluateRecordBookStation, OtherGradesRoundNothingAndSumNoDistanceDifference) {
    for (const char* grade : {"", "五等"}) {
        const Walked w = Walk(RunOf({ExampleGroup(), ExampleGroup()}), GradeGroupOf(grade));
        ASSERT_EQ(w.stations.size(), 2u) << grade;
        EXPECT_DOUBLE_EQ(w.stations[1].B1, 1.43719) << grade;
        EXPECT_EQ(w.stations[1].distanceDiff, 0.0) << grade;
        EXPECT_EQ(w.totals.distanceDiffSum, 0.0) << grade;
        EXPECT_NEAR(w.totals.sumBackDistance, 2 * 30.7775, 1e-9) << grade;
        EXPECT_NEAR(w.totals.sumForeDistance, 2 * 30.506, 1e-9) << grade;
    }
}

// A 四等 station whose last reading line carries an unknown unit digit keeps
// the previous station's values as that station showed them: rounded.
TEST(EvaluateRecordBookStation, FourthOrderUnknownUnitDigitKeepsThePreviousRoundedValues) {
    const auto secondStation = [](char distanceUnit, char readingUnit) {
        return std::vector<std::string>{
            Reading8("57", "331", 2000000, 150000), Reading8("88", "332", 2100000, 140000),
            Reading8("88", "336", 2100000, 140000),
            Reading8("57", "335", 2000000, 150000, distanceUnit, readingUnit), kClosingLine};
    };

    const Walked both =
        Walk(RunOf({ExampleGroup(), secondStation('5', '5')}), GradeGroup::ThirdFourthOrder);
    ASSERT_EQ(both.stations.size(), 2u);
    const RecordBookStation& kept = both.stations[1];
    EXPECT_EQ(kept.backPoint, "57");  // the texts are the new lines'
    EXPECT_EQ(kept.B1, both.stations[0].B1);
    EXPECT_DOUBLE_EQ(kept.B1, 1.437);
    EXPECT_DOUBLE_EQ(kept.F2, 1.210);
    EXPECT_DOUBLE_EQ(kept.distB1, 30.8);
    EXPECT_DOUBLE_EQ(kept.distF2, 30.5);
    // Its unrounded arithmetic runs on the kept (rounded) values too.
    EXPECT_NEAR(kept.runningHeightAfter, 0.22721 + 0.227, 1e-12);
    EXPECT_NEAR(both.totals.sumBackDistance, 30.7775 + 30.8, 1e-9);
    EXPECT_NEAR(both.totals.sumForeDistance, 30.506 + 30.5, 1e-9);

    // Only the reading digit unknown: new distances, kept readings.
    const Walked readings =
        Walk(RunOf({ExampleGroup(), secondStation('8', '5')}), GradeGroup::ThirdFourthOrder);
    EXPECT_DOUBLE_EQ(readings.stations.at(1).distB1, 20.0);
    EXPECT_DOUBLE_EQ(readings.stations.at(1).distF1, 21.0);
    EXPECT_DOUBLE_EQ(readings.stations.at(1).B1, 1.437);

    // In the second order the kept values are the unrounded ones.
    const Walked second =
        Walk(RunOf({ExampleGroup(), secondStation('5', '5')}), GradeGroup::FirstSecondOrder);
    EXPECT_DOUBLE_EQ(second.stations.at(1).B1, 1.43719);
    EXPECT_DOUBLE_EQ(second.stations.at(1).distB2, 30.781);
}

TEST(WalkRecordBookStations, NumbersStationsAndDropsAGroupCutOffByTheEnd) {
    intake::RunLines lines = RunOf({ExampleGroup("12", "57"), ExampleGroup("57", "60")});
    lines.push_back(Reading8("60", "331", 3077400, 143719));  // a group without its end
    lines.push_back(Reading8("61", "332", 3050000, 121000));
    lines.push_back(Reading8("61", "336", 3051200, 120998));
    const Walked w = Walk(lines, GradeGroup::FirstSecondOrder);
    ASSERT_EQ(w.stations.size(), 2u);
    EXPECT_EQ(w.stations[1].number, 2);
    EXPECT_EQ(w.stations[1].backPoint, "57");
    EXPECT_EQ(w.stations[1].forePoint, "60");
    EXPECT_EQ(w.stations[1].runningHeightBefore, w.stations[0].runningHeightAfter);
    EXPECT_NEAR(w.stations[1].runningHeightAfter, 2 * 0.22721, 1e-12);
    EXPECT_NEAR(w.totals.distanceDiffSum, 0.6, 1e-12);
    EXPECT_EQ(w.totals.stationRow, 15);
    EXPECT_EQ(CountCompletedStations(lines), 2);
}

TEST(WalkRecordBookStations, ARunOfMarkerAndStartPointHasNoStation) {
    const Walked w = Walk({kMarkerLine, kStartPointLine}, GradeGroup::FirstSecondOrder);
    EXPECT_TRUE(w.stations.empty());
    EXPECT_EQ(w.totals.stationRow, 9);
    EXPECT_EQ(w.totals.sumForeDistance, 0.0);
    EXPECT_EQ(w.totals.sumBackDistance, 0.0);
    EXPECT_EQ(w.totals.distanceDiffSum, 0.0);
}

TEST(WalkRecordBookStations, GroupsTheRunAsIfTheNoteLinesWereAbsent) {
    // Lines 3 and 8 hold "505." and "515."; the marker line holds one too but
    // always stays.
    const std::vector<std::string> group = ExampleGroup();
    intake::RunLines noted{kMarkerLine + "505.",
                           kStartPointLine,
                           group[0],
                           "110001+00000012 505.08+00000001 ",
                           group[1],
                           group[2],
                           group[3],
                           group[4],
                           "110001+00000012 515.08+00000002 "};
    noted.insert(noted.end(), group.begin(), group.end());
    intake::RunLines removed = noted;
    intake::RemoveRecordBookSkippedLines(removed);
    ASSERT_EQ(removed.size(), 12u);
    EXPECT_EQ(removed[0], kMarkerLine + "505.");

    const Walked clean = Walk(RunOf({group, group}), GradeGroup::FirstSecondOrder);
    const Walked fromNoted = Walk(noted, GradeGroup::FirstSecondOrder);
    ASSERT_EQ(fromNoted.stations.size(), 2u);
    EXPECT_EQ(fromNoted.stations[1].B2, clean.stations[1].B2);
    EXPECT_EQ(fromNoted.totals.sumBackDistance, clean.totals.sumBackDistance);
}

TEST(WalkRecordBookStations, ThePlaceFourLineTakesTheFormOfThePlaceThreeLine) {
    // Place 2 is of the 16-digit form, place 3 of the 8-digit form; the
    // place-4 line lacks its final blank, so by its own length it would be
    // read in the 16-digit form.
    std::string lastLine = Reading8("12", "335", 3078100, 143721);
    lastLine.pop_back();
    const Walked w = Walk(
        RunOf({{Reading8("12", "331", 3077400, 143719), Reading16("57", "332", 3050000, 121000),
                Reading8("57", "336", 3051200, 120998), lastLine, kClosingLine}}),
        GradeGroup::FirstSecondOrder);
    const RecordBookStation& s = w.stations.at(0);
    EXPECT_DOUBLE_EQ(s.F1, 1.21);  // the 16-digit line read in its own form
    EXPECT_EQ(s.forePoint, "57");
    EXPECT_DOUBLE_EQ(s.B2, 1.43721);
    EXPECT_DOUBLE_EQ(s.distB2, 30.781);
}

TEST(SectionSummary, KilometresAreRoundedToFourDecimals) {
    RecordBookTotals totals;
    totals.sumForeDistance = 1234.56789;
    totals.sumBackDistance = 1234.5;
    EXPECT_DOUBLE_EQ(ForeDistanceKm(totals), 1.2346);
    EXPECT_DOUBLE_EQ(BackDistanceKm(totals), 1.2345);
    EXPECT_DOUBLE_EQ(SectionDistanceKm(totals), 2.4691);
}

}  // namespace
}  // namespace tarvo::reports::record_book
