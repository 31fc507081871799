// The number of stations of a run and the forward/backward pairs of a file.
#include <gtest/gtest.h>

#include "check_lines.h"
#include "tarvo/checks/check_file.h"
#include "tarvo/checks/limit_checks.h"

namespace tarvo::checks {
namespace {

using test::Station;

RunStations RunOf(int number, int stations) {
    RunStations run;
    run.runNumber = number;
    for (int i = 1; i <= stations; ++i) {
        run.stations.push_back(Station(i, 20, 1.5, 1.0));
    }
    return run;
}

std::vector<CheckItem> ItemsOf(const std::vector<CheckItem>& items, Quantity q) {
    std::vector<CheckItem> found;
    for (const CheckItem& item : items) {
        if (item.quantity == q) {
            found.push_back(item);
        }
    }
    return found;
}

TEST(StationCount, FirstAndSecondOrderNeedAnEvenNumberInARun) {
    for (const char* grade : {"一等", "二等"}) {
        for (const int stations : {3, 4}) {
            std::vector<CheckItem> items;
            CheckRun(RunOf(1, stations), DefaultLimits(grade), items);
            const auto count = ItemsOf(items, Quantity::StationCount);
            ASSERT_EQ(count.size(), 1u);
            EXPECT_EQ(count[0].over, stations % 2 != 0) << grade << stations;
            EXPECT_EQ(count[0].value, stations);
            EXPECT_EQ(PlaceText(count[0]), "第1段测线");
        }
    }
    std::vector<CheckItem> third;
    CheckRun(RunOf(1, 3), DefaultLimits("三等"), third);
    EXPECT_TRUE(ItemsOf(third, Quantity::StationCount).empty());

    // An override asks for it in 三等 as well.
    GradeLimits limits = DefaultLimits("三等");
    ApplyLimitsText("even_stations = yes\n", "三等", "test", limits);
    CheckRun(RunOf(1, 3), limits, third);
    ASSERT_EQ(ItemsOf(third, Quantity::StationCount).size(), 1u);
    EXPECT_TRUE(ItemsOf(third, Quantity::StationCount)[0].over);
}

std::vector<RunSummary> Summaries(const std::vector<RunStations>& runs) {
    std::vector<RunSummary> summaries;
    for (const RunStations& run : runs) {
        summaries.push_back(Summarise(run));
    }
    return summaries;
}

// Two stations from `from` over T to `to`, every sight `sight` m long (25 m:
// 100 m of line), with the back and fore readings of each.
RunStations Section(int number, const std::string& from, const std::string& to, double back1,
                    double fore1, double back2, double fore2, double sight = 25) {
    RunStations run;
    run.runNumber = number;
    StationReadings first = Station(1, sight, back1, fore1);
    first.backPoint = from;
    first.forePoint = "T";
    StationReadings second = Station(2, sight, back2, fore2);
    second.backPoint = "T";
    second.forePoint = to;
    run.stations = {first, second};
    return run;
}

TEST(ForwardBackward, APairFoundByPointNamesIsCheckedAgainstCTimesRootK) {
    // Forward A-B: +0.5 +0.2 = +0.7 m. Backward B-A: -0.5 -0.1988 = -0.6988 m
    // (discrepancy +1.2 mm), or -0.6987 m (+1.3 mm). K = (0.1 + 0.1) / 2 km:
    // 二等 allows 4 x sqrt(0.1) = 1.265 mm, 四等 20 x sqrt(0.1) = 6.325 mm.
    const struct {
        const char* grade;
        double lastFore;
        double discrepancy;
        double limit;
        bool over;
    } cases[] = {
        {"二等", 1.3988, 1.2, 1.2649111, false},
        {"二等", 1.3987, 1.3, 1.2649111, true},
        {"四等", 1.3987, 1.3, 6.3245553, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.grade) + std::to_string(c.lastFore));
        const std::vector<RunStations> runs = {
            Section(1, "A", "B", 1.5, 1.0, 1.4, 1.2),
            Section(2, "X", "Y", 1.5, 1.0, 1.4, 1.2),  // another section between them
            Section(3, "B", "A", 1.0, 1.5, 1.2, c.lastFore),
        };
        std::vector<CheckItem> items;
        CheckSections(Summaries(runs), DefaultLimits(c.grade), items);
        ASSERT_EQ(items.size(), 1u);
        const CheckItem& item = items[0];
        EXPECT_EQ(item.quantity, Quantity::ForwardBackward);
        EXPECT_EQ(item.runNumber, 1);
        EXPECT_EQ(item.otherRunNumber, 3);
        EXPECT_EQ(item.section, "A-B");
        EXPECT_NEAR(item.kilometres, 0.1, 1e-12);
        EXPECT_NEAR(item.value, c.discrepancy, 1e-6);
        EXPECT_NEAR(item.highest, c.limit, 1e-6);
        EXPECT_EQ(item.over, c.over);
        EXPECT_EQ(PlaceText(item), "第1、3段测线（A-B往返）");
    }
}

TEST(ForwardBackward, AtTheLimitPassesAndJustPastIsOverInEveryGrade) {
    // 62.5 m sights: 250 m of line each way, K = 0.25 km, sqrt(K) = 0.5. The
    // forward run climbs 0.7 m; the backward run's last fore reading
    // 1.4 m - d makes the discrepancy d.
    const struct {
        const char* grade;
        double limitMm;  // c x 0.5
    } grades[] = {{"一等", 0.9}, {"二等", 2.0}, {"三等", 6.0}, {"四等", 10.0}};
    for (const auto& g : grades) {
        for (const double sign : {1.0, -1.0}) {
            for (const double past : {0.0, 0.01}) {
                const double d = sign * (g.limitMm + past);
                SCOPED_TRACE(std::string(g.grade) + " " + std::to_string(d));
                std::vector<CheckItem> items;
                CheckSections(
                    Summaries({Section(1, "A", "B", 1.5, 1.0, 1.4, 1.2, 62.5),
                               Section(2, "B", "A", 1.0, 1.5, 1.2, 1.4 - d / 1000, 62.5)}),
                    DefaultLimits(g.grade), items);
                ASSERT_EQ(items.size(), 1u);
                EXPECT_NEAR(items[0].kilometres, 0.25, 1e-12);
                EXPECT_NEAR(items[0].value, d, 1e-9);
                EXPECT_NEAR(items[0].highest, g.limitMm, 1e-12);
                EXPECT_EQ(items[0].over, past > 0);
            }
        }
    }
}

TEST(ForwardBackward, RunsThatAreNoPairAreNotCompared) {
    const std::vector<std::vector<RunStations>> files = {
        {Section(1, "A", "B", 1.5, 1.0, 1.4, 1.2), Section(2, "B", "C", 1.0, 1.5, 1.2, 1.4)},
        {Section(1, "A", "B", 1.5, 1.0, 1.4, 1.2), Section(2, "A", "B", 1.5, 1.0, 1.4, 1.2)},
        {Section(1, "A", "A", 1.5, 1.0, 1.4, 1.2), Section(2, "A", "A", 1.0, 1.5, 1.2, 1.4)},
        {Section(1, "A", "B", 1.5, 1.0, 1.4, 1.2)},
    };
    for (const auto& runs : files) {
        std::vector<CheckItem> items;
        CheckSections(Summaries(runs), DefaultLimits("二等"), items);
        EXPECT_TRUE(items.empty());
    }
    // A run is paired once: A-B, B-A, B-A gives one pair.
    std::vector<CheckItem> items;
    CheckSections(Summaries({Section(1, "A", "B", 1.5, 1.0, 1.4, 1.2),
                             Section(2, "B", "A", 1.0, 1.5, 1.2, 1.4),
                             Section(3, "B", "A", 1.0, 1.5, 1.2, 1.4)}),
                  DefaultLimits("二等"), items);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].otherRunNumber, 2);
}

}  // namespace
}  // namespace tarvo::checks
