// Every station limit of every grade, at the limit and just past it, on both
// sides where the limit is on a magnitude.
#include <gtest/gtest.h>

#include <functional>

#include "check_lines.h"
#include "tarvo/checks/limit_checks.h"
#include "tarvo/testing/scoped_c_locale.h"

namespace tarvo::checks {
namespace {

using test::Station;

// One station whose quantity `q` has value `v` and whose other values are
// well inside every grade's limits (20 m sights, readings 1.5 and 1.0 m). A
// sight is changed together with the sight of the other staff in the same
// reading pair, so that the distance difference stays 0.
StationReadings StationWith(Quantity q, double v) {
    StationReadings s = Station(1, 20, 1.5, 1.0);
    switch (q) {
        case Quantity::DistB1:
            s.distB1 = s.distF1 = v;
            break;
        case Quantity::DistF2:
            s.distF2 = s.distB2 = v;
            break;
        case Quantity::B1:
            s.B1 = v;
            s.B2 = v;  // the two height differences stay equal
            break;
        case Quantity::F2:
            s.F2 = v;
            s.F1 = v;
            break;
        case Quantity::DistanceDiff:
        case Quantity::DistanceDiffSum:  // one station: the sum is its difference
            s.distB1 = s.distB2 = 20 + v;
            break;
        case Quantity::HeightDiffDiff:  // (B1 - F1) - (B2 - F2) = v mm
            s.F2 = 1.0 + v / 1000;
            break;
        default:
            ADD_FAILURE() << "no station for this quantity";
    }
    return s;
}

// The quantities a case of StationWith may take over its limit.
bool SameKind(Quantity a, Quantity b) {
    const auto kind = [](Quantity q) {
        switch (q) {
            case Quantity::DistB1:
            case Quantity::DistF1:
            case Quantity::DistB2:
            case Quantity::DistF2:
                return 0;
            case Quantity::B1:
            case Quantity::F1:
            case Quantity::B2:
            case Quantity::F2:
                return 1;
            case Quantity::DistanceDiff:
            case Quantity::DistanceDiffSum:
                return 2;
            default:
                return 3 + static_cast<int>(q);
        }
    };
    return kind(a) == kind(b);
}

const CheckItem* Find(const std::vector<CheckItem>& items, Quantity q) {
    for (const CheckItem& item : items) {
        if (item.quantity == q) {
            return &item;
        }
    }
    return nullptr;
}

struct Case {
    const char* grade;
    Quantity quantity;
    double value;
    bool over;
};

// The station, then a plain second one (so that the run has an even number of
// stations and the running sum stays the first station's difference).
std::vector<CheckItem> CheckOne(const char* grade, const StationReadings& station) {
    RunStations run;
    run.runNumber = 1;
    run.stations = {station, Station(2, 20, 1.5, 1.0)};
    std::vector<CheckItem> items;
    CheckRun(run, DefaultLimits(grade), items);
    return items;
}

TEST(StationLimits, AtTheLimitPassesAndJustPastIsOver) {
    using Q = Quantity;
    const Case cases[] = {
        // 一等: sights 4–30 m, readings 0.65–2.80 m, 1.0 / 3.0 m, 0.4 mm.
        {"一等", Q::DistB1, 4.000, false},
        {"一等", Q::DistB1, 3.999, true},
        {"一等", Q::DistF2, 30.000, false},
        {"一等", Q::DistF2, 30.001, true},
        {"一等", Q::B1, 0.65000, false},
        {"一等", Q::B1, 0.64999, true},
        {"一等", Q::F2, 2.80000, false},
        {"一等", Q::F2, 2.80001, true},
        {"一等", Q::DistanceDiff, 1.0, false},
        {"一等", Q::DistanceDiff, -1.0, false},
        {"一等", Q::DistanceDiff, 1.001, true},
        {"一等", Q::DistanceDiff, -1.001, true},
        {"一等", Q::DistanceDiffSum, 3.0, false},
        {"一等", Q::DistanceDiffSum, -3.0, false},
        {"一等", Q::DistanceDiffSum, 3.001, true},
        {"一等", Q::DistanceDiffSum, -3.001, true},
        {"一等", Q::HeightDiffDiff, 0.40, false},
        {"一等", Q::HeightDiffDiff, -0.40, false},
        {"一等", Q::HeightDiffDiff, 0.41, true},
        {"一等", Q::HeightDiffDiff, -0.41, true},
        // 二等: sights 3–50 m, readings 0.55–2.80 m, 1.5 / 6.0 m, 0.6 mm.
        {"二等", Q::DistB1, 3.000, false},
        {"二等", Q::DistB1, 2.999, true},
        {"二等", Q::DistF2, 50.000, false},
        {"二等", Q::DistF2, 50.001, true},
        {"二等", Q::B1, 0.55000, false},
        {"二等", Q::B1, 0.54999, true},
        {"二等", Q::F2, 2.80000, false},
        {"二等", Q::F2, 2.80001, true},
        {"二等", Q::DistanceDiff, 1.5, false},
        {"二等", Q::DistanceDiff, -1.5, false},
        {"二等", Q::DistanceDiff, 1.501, true},
        {"二等", Q::DistanceDiff, -1.501, true},
        {"二等", Q::DistanceDiffSum, 6.0, false},
        {"二等", Q::DistanceDiffSum, -6.0, false},
        {"二等", Q::DistanceDiffSum, 6.001, true},
        {"二等", Q::DistanceDiffSum, -6.001, true},
        {"二等", Q::HeightDiffDiff, 0.60, false},
        {"二等", Q::HeightDiffDiff, -0.60, false},
        {"二等", Q::HeightDiffDiff, 0.61, true},
        {"二等", Q::HeightDiffDiff, -0.61, true},
        // 三等: sights up to 100 m, 2.0 / 5.0 m, 3.0 mm.
        {"三等", Q::DistF2, 100.000, false},
        {"三等", Q::DistF2, 100.001, true},
        {"三等", Q::DistanceDiff, 2.0, false},
        {"三等", Q::DistanceDiff, -2.0, false},
        {"三等", Q::DistanceDiff, 2.001, true},
        {"三等", Q::DistanceDiff, -2.001, true},
        {"三等", Q::DistanceDiffSum, 5.0, false},
        {"三等", Q::DistanceDiffSum, -5.0, false},
        {"三等", Q::DistanceDiffSum, 5.001, true},
        {"三等", Q::DistanceDiffSum, -5.001, true},
        {"三等", Q::HeightDiffDiff, 3.00, false},
        {"三等", Q::HeightDiffDiff, -3.00, false},
        {"三等", Q::HeightDiffDiff, 3.01, true},
        {"三等", Q::HeightDiffDiff, -3.01, true},
        // 四等: sights up to 150 m, 3.0 / 10.0 m, 5.0 mm.
        {"四等", Q::DistF2, 150.000, false},
        {"四等", Q::DistF2, 150.001, true},
        {"四等", Q::DistanceDiff, 3.0, false},
        {"四等", Q::DistanceDiff, -3.0, false},
        {"四等", Q::DistanceDiff, 3.001, true},
        {"四等", Q::DistanceDiff, -3.001, true},
        {"四等", Q::DistanceDiffSum, 10.0, false},
        {"四等", Q::DistanceDiffSum, -10.0, false},
        {"四等", Q::DistanceDiffSum, 10.001, true},
        {"四等", Q::DistanceDiffSum, -10.001, true},
        {"四等", Q::HeightDiffDiff, 5.00, false},
        {"四等", Q::HeightDiffDiff, -5.00, false},
        {"四等", Q::HeightDiffDiff, 5.01, true},
        {"四等", Q::HeightDiffDiff, -5.01, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.grade) + " " + QuantityName(c.quantity) + " " +
                     std::to_string(c.value));
        const std::vector<CheckItem> items = CheckOne(c.grade, StationWith(c.quantity, c.value));
        const CheckItem* item = Find(items, c.quantity);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->over, c.over);
        EXPECT_NEAR(item->value, c.value, 1e-9);
        EXPECT_EQ(item->stationNumber, 1);
        // Nothing else of the run is over.
        for (const CheckItem& other : items) {
            if (!SameKind(other.quantity, c.quantity)) {
                EXPECT_FALSE(other.over) << QuantityName(other.quantity);
            }
        }
    }
}

TEST(StationLimits, AGradeWithoutALimitGivesNoItemForIt) {
    // 三等 and 四等 set no sight height and no shortest sight.
    for (const char* grade : {"三等", "四等"}) {
        const auto items = CheckOne(grade, StationWith(Quantity::B1, 3.9));
        EXPECT_EQ(Find(items, Quantity::B1), nullptr) << grade;
        EXPECT_EQ(Find(CheckOne(grade, StationWith(Quantity::DistB1, 0.5)), Quantity::DistB1)->over,
                  false)
            << grade;
    }
    EXPECT_TRUE(CheckOne("等外", StationWith(Quantity::DistB1, 500)).empty());
}

TEST(StationLimits, SingleReadStationsGetSightLengthAndHeightOnly) {
    RunStations run;
    run.runNumber = 2;
    run.doubleRead = false;
    StationReadings s;
    s.number = 1;
    s.distB1 = 51;  // over 二等's 50 m
    s.distF1 = 20;
    s.B1 = 1.2;
    s.F1 = 2.9;  // over 2.80 m
    run.stations = {s};
    std::vector<CheckItem> items;
    CheckRun(run, DefaultLimits("二等"), items);
    std::vector<Quantity> kinds;
    for (const CheckItem& item : items) {
        kinds.push_back(item.quantity);
    }
    EXPECT_EQ(kinds, (std::vector<Quantity>{Quantity::DistB1, Quantity::DistF1, Quantity::B1,
                                            Quantity::F1, Quantity::StationCount}));
    EXPECT_TRUE(items[0].over);
    EXPECT_FALSE(items[1].over);
    EXPECT_FALSE(items[2].over);
    EXPECT_TRUE(items[3].over);
}

TEST(StationLimits, TheDistanceDifferenceAccumulatesOverTheRunWithItsSign) {
    // 二等: each difference within 1.5 m, the sum past 6.0 m at the fifth station
    // and back within it at the sixth.
    RunStations run;
    run.runNumber = 1;
    const double differences[] = {1.4, 1.4, 1.4, 1.4, 1.4, -1.5};
    for (int i = 0; i < 6; ++i) {
        StationReadings s = Station(i + 1, 20, 1.5, 1.0);
        s.distB1 = s.distB2 = 20 + differences[i];
        run.stations.push_back(s);
    }
    std::vector<CheckItem> items;
    CheckRun(run, DefaultLimits("二等"), items);
    std::vector<std::pair<int, bool>> sums;
    for (const CheckItem& item : items) {
        if (item.quantity == Quantity::DistanceDiffSum) {
            sums.emplace_back(item.stationNumber, item.over);
        }
        if (item.quantity == Quantity::DistanceDiff) {
            EXPECT_FALSE(item.over);
        }
    }
    EXPECT_EQ(sums, (std::vector<std::pair<int, bool>>{
                        {1, false}, {2, false}, {3, false}, {4, false}, {5, true}, {6, false}}));
}

TEST(ItemText, SaysWhereWhatValueAndLimit) {
    const auto items = CheckOne("二等", StationWith(Quantity::DistanceDiff, -1.62));
    const CheckItem* item = Find(items, Quantity::DistanceDiff);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(PlaceText(*item), "第1段测线 第1站");
    EXPECT_EQ(QuantityName(item->quantity), "前后视距差");
    EXPECT_EQ(ValueText(*item), "-1.620");
    EXPECT_EQ(LimitText(*item), "±1.5");
    EXPECT_EQ(
        LimitText(*Find(CheckOne("二等", StationWith(Quantity::DistB1, 2)), Quantity::DistB1)),
        "3–50");
    EXPECT_EQ(
        LimitText(*Find(CheckOne("三等", StationWith(Quantity::DistF2, 2)), Quantity::DistF2)),
        "≤100");
}

// The desktop program shows these texts after its locale start-up, which on
// a German or French desktop sets a decimal comma for the C library.
TEST(ItemText, TheSameUnderADecimalCommaLocale) {
    auto texts = [] {
        const auto items = CheckOne("二等", StationWith(Quantity::DistanceDiff, -1.62));
        const CheckItem* item = Find(items, Quantity::DistanceDiff);
        return item == nullptr ? std::string() : ValueText(*item) + " " + LimitText(*item);
    };
    const std::string plain = texts();
    EXPECT_EQ(plain, "-1.620 ±1.5");
    for (const char* name : test_support::kDecimalCommaLocales) {
        SCOPED_TRACE(name);
        test_support::ScopedCLocale locale(name);
        ASSERT_TRUE(locale.HasDecimalComma()) << locale.Problem();
        EXPECT_EQ(texts(), plain);
    }
}

}  // namespace
}  // namespace tarvo::checks
