// Station computations of the CW report: which lines form stations, what each
// station and the run add up to.
#include <gtest/gtest.h>

#include <vector>

#include "cw_fixture.h"
#include "tarvo/reports/cw/cw_station.h"
#include "tarvo/reports/cw/cw_station_walk.h"

namespace tarvo::reports::cw {
namespace {

using testing::ExampleGroup;
using testing::Form;
using testing::Group;
using testing::ReadingOf;
using testing::RunOf;

constexpr double kTight = 1e-9;

// Walks a run as the writer does: evaluates every completed station.
struct WalkResult {
    std::vector<CwStation> stations;
    CwRunTotals totals;
};

WalkResult Walk(const intake::RunLines& lines) {
    WalkResult result;
    CwStationWalk walk;
    for (std::size_t i = 0; i < lines.size() && !walk.Stopped(); ++i) {
        if (auto station = walk.Feed(i, lines[i])) {
            EvaluateCwStation(*station, result.totals);
            result.stations.push_back(*station);
            ++result.totals.nextNumber;
        }
    }
    return result;
}

TEST(CwStation, WorkedExampleGivesEveryDerivedQuantity) {
    const WalkResult run = Walk(RunOf({ExampleGroup()}));
    ASSERT_EQ(run.stations.size(), 1u);
    const CwStation& s = run.stations[0];
    EXPECT_EQ(s.number, 1);
    EXPECT_NEAR(s.B1, 1.43719, kTight);
    EXPECT_NEAR(s.F1, 1.21000, kTight);
    EXPECT_NEAR(s.B2, 1.43721, kTight);
    EXPECT_NEAR(s.F2, 1.20998, kTight);
    EXPECT_NEAR(s.distB1, 30.770, kTight);
    EXPECT_NEAR(s.distF2, 30.510, kTight);
    EXPECT_NEAR(s.distanceDiff, 0.27, kTight);
    EXPECT_NEAR(s.heightDiff1, 0.22719, kTight);
    EXPECT_NEAR(s.heightDiff2, 0.22723, kTight);
    EXPECT_NEAR(s.readingDiffBack, -0.02, kTight);
    EXPECT_NEAR(s.readingDiffFore, 0.02, kTight);
    EXPECT_NEAR(s.readingDiffHeight, -0.04, kTight);
    EXPECT_NEAR(s.heightDiffMean, 0.22721, kTight);
    EXPECT_NEAR(s.backDistance, 30.775, kTight);
    EXPECT_NEAR(s.foreDistance, 30.505, kTight);
}

TEST(CwStation, TotalsAndSummaryOfTwoStations) {
    // The second station is the first with its back and fore staffs swapped.
    const WalkResult run = Walk(RunOf({ExampleGroup(), Group({{"331", 3050000, 121000},
                                                              {"332", 3077000, 143719},
                                                              {"336", 3078000, 143721},
                                                              {"335", 3051000, 120998}})}));
    ASSERT_EQ(run.stations.size(), 2u);
    EXPECT_EQ(run.stations[1].number, 2);
    const CwRunTotals& t = run.totals;
    EXPECT_NEAR(t.heightDiffSum, 0.0, kTight);
    EXPECT_NEAR(t.distanceDiffSum, 0.0, kTight);
    EXPECT_NEAR(t.sumBackDistance, 30.775 + 30.505, kTight);
    EXPECT_NEAR(t.sumForeDistance, 30.505 + 30.775, kTight);
    EXPECT_NEAR(t.sumB1, 1.43719 + 1.21, kTight);
    EXPECT_NEAR(t.sumF2, 1.20998 + 1.43721, kTight);

    const CwRunSummary summary = SummarizeCwRun(t);
    EXPECT_EQ(summary.stationCount, 2);
    EXPECT_NEAR(summary.lineLengthKm, 0.12256, kTight);
    EXPECT_NEAR(summary.backMinusFore, 0.0, kTight);
    EXPECT_NEAR(summary.forePlusBack, 122.56, kTight);
    EXPECT_NEAR(summary.heightDiffFirstPair, 0.0, kTight);
    EXPECT_NEAR(summary.heightDiffMean, 0.0, kTight);
}

TEST(CwStation, RunningSumsIncludeTheStationItself) {
    const WalkResult run = Walk(testing::RunOfExampleStations(3));
    ASSERT_EQ(run.stations.size(), 3u);
    EXPECT_NEAR(run.totals.heightDiffSum, 3 * 0.22721, kTight);
    EXPECT_NEAR(run.totals.distanceDiffSum, 3 * 0.27, kTight);
    EXPECT_EQ(SummarizeCwRun(run.totals).stationCount, 3);
}

TEST(CwStation, RunWithoutStationLeavesEverythingZero) {
    const WalkResult run = Walk(RunOf({}));
    EXPECT_TRUE(run.stations.empty());
    const CwRunSummary summary = SummarizeCwRun(run.totals);
    EXPECT_EQ(summary.stationCount, 0);
    EXPECT_EQ(summary.lineLengthKm, 0.0);
    EXPECT_EQ(summary.heightDiffMean, 0.0);
}

TEST(CwStation, FourthLineUnitDigitsScaleAllFourValues) {
    // The first three lines say 0.1 mm; the fourth says 0.01 mm and decides.
    const WalkResult mixed = Walk(RunOf({Group({{"331", 3077000, 143719, '6', '6'},
                                                {"332", 3050000, 121000, '6', '6'},
                                                {"336", 3051000, 120998, '0', '0'},
                                                {"335", 3078000, 143721, '8', '8'}})}));
    ASSERT_EQ(mixed.stations.size(), 1u);
    EXPECT_NEAR(mixed.stations[0].B1, 1.43719, kTight);
    EXPECT_NEAR(mixed.stations[0].distF1, 30.5, kTight);

    // Unit digit 6 gives values ten times those of unit digit 8.
    const WalkResult tenfold = Walk(RunOf({ExampleGroup('6')}));
    EXPECT_NEAR(tenfold.stations[0].distB1, 307.7, kTight);
    EXPECT_NEAR(tenfold.stations[0].B1, 14.3719, kTight);
}

TEST(CwStation, UnrecognisedUnitDigitKeepsPreviousValuesAndZerosAtFirstStation) {
    const auto odd = [](char distanceUnit, char readingUnit) {
        return Group({{"331", 1000, 2000},
                      {"332", 1000, 2000},
                      {"336", 1000, 2000},
                      {"335", 1000, 2000, distanceUnit, readingUnit}});
    };
    // First station: nothing to keep, so zeros (for distances or readings alone).
    const WalkResult first = Walk(RunOf({odd('5', '8'), odd('8', '5')}));
    ASSERT_EQ(first.stations.size(), 2u);
    EXPECT_EQ(first.stations[0].distB1, 0.0);
    EXPECT_EQ(first.stations[0].distF2, 0.0);
    EXPECT_NEAR(first.stations[0].B1, 0.02, kTight);
    // Second station: its readings keep the first station's.
    EXPECT_NEAR(first.stations[1].distB1, 0.01, kTight);
    EXPECT_NEAR(first.stations[1].B2, 0.02, kTight);

    const WalkResult later = Walk(RunOf({ExampleGroup(), odd('9', '9')}));
    ASSERT_EQ(later.stations.size(), 2u);
    EXPECT_NEAR(later.stations[1].B1, 1.43719, kTight);
    EXPECT_NEAR(later.stations[1].distF2, 30.510, kTight);
}

TEST(CwStation, RepeatedKindOverwritesAndMissingKindKeepsPrevious) {
    // Two B1 lines and no B2 line.
    const auto twoB1 = Group(
        {{"331", 100, 143000}, {"332", 100, 121000}, {"331", 100, 143500}, {"336", 100, 120000}});
    const WalkResult first = Walk(RunOf({twoB1}));
    ASSERT_EQ(first.stations.size(), 1u);
    EXPECT_NEAR(first.stations[0].B1, 1.435, kTight);
    EXPECT_EQ(first.stations[0].B2, 0.0);  // never read in this run

    const WalkResult second = Walk(RunOf({ExampleGroup(), twoB1}));
    ASSERT_EQ(second.stations.size(), 2u);
    EXPECT_NEAR(second.stations[1].B2, 1.43721, kTight);
}

TEST(CwStation, FormIsDecidedAnewForEveryLine) {
    const WalkResult run = Walk(RunOf({Group({{"331", 3077000, 143719, '8', '8', Form::Sixteen},
                                              {"332", 3050000, 121000, '8', '8', Form::Eight},
                                              {"336", 3051000, 120998, '8', '8', Form::Sixteen},
                                              {"335", 3078000, 143721, '8', '8', Form::Eight}})}));
    ASSERT_EQ(run.stations.size(), 1u);
    EXPECT_NEAR(run.stations[0].heightDiffMean, 0.22721, kTight);
    EXPECT_NEAR(run.stations[0].backDistance, 30.775, kTight);
}

// Runs cut at different places: the walk and the prescan agree on the count.
TEST(CwStationWalk, StationsEndAtStopMarkOrEndOfRun) {
    const auto two = RunOf({ExampleGroup(), ExampleGroup()});
    auto stopAt = [&](std::size_t index) {
        intake::RunLines lines = two;
        lines.insert(lines.begin() + static_cast<long>(index), "110001+00000012 515...+00000000 ");
        return lines;
    };
    auto startLineHolding = [&] {
        intake::RunLines lines = two;
        lines[1] = "110001+00000012 515...+00000000 ";
        return lines;
    };
    auto cutAt = [&](std::size_t size) {
        return intake::RunLines(two.begin(), two.begin() + static_cast<long>(size));
    };
    struct Case {
        const char* what;
        intake::RunLines lines;
        int stations;
    };
    const std::vector<Case> cases = {
        {"two whole groups", two, 2},
        {"marker line only", cutAt(1), 0},
        {"no lines", {}, 0},
        {"marker and start lines", cutAt(2), 0},
        {"run ends two lines into the second group", cutAt(9), 1},
        {"run ends on the first group's fourth line", cutAt(6), 1},
        {"run ends just before it", cutAt(5), 0},
        {"stop mark at index 7 after one station", stopAt(7), 1},
        {"stop mark in the middle of the first group", stopAt(4), 0},
        {"stop mark in the start line does not count", startLineHolding(), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Walk(c.lines).stations.size(), static_cast<std::size_t>(c.stations));
        EXPECT_EQ(CwStationCount(c.lines), c.stations);
    }
}

}  // namespace
}  // namespace tarvo::reports::cw
