// The checks of one run: each station's sights, staff readings, distance
// difference and its running sum, the two height differences; the number of
// stations.
#include <cmath>
#include <limits>

#include "tarvo/checks/limit_checks.h"

namespace tarvo::checks {

namespace {

constexpr double kUnbounded = std::numeric_limits<double>::infinity();

class RunChecker {
  public:
    RunChecker(const RunStations& run, std::vector<CheckItem>& items) : run_(run), items_(items) {}

    // A value within [lowest, highest] when either bound is given.
    void Range(Quantity quantity, int station, double value, const std::optional<double>& lowest,
               const std::optional<double>& highest) {
        if (!lowest && !highest) {
            return;
        }
        Add(quantity, station, value, lowest.value_or(-kUnbounded), highest.value_or(kUnbounded));
    }

    // A value whose magnitude is at most `highest`, when it is given.
    void Magnitude(Quantity quantity, int station, double value,
                   const std::optional<double>& highest) {
        if (highest) {
            Add(quantity, station, value, -*highest, *highest);
        }
    }

    void Add(Quantity quantity, int station, double value, double lowest, double highest) {
        CheckItem item;
        item.quantity = quantity;
        item.runNumber = run_.runNumber;
        item.stationNumber = station;
        item.value = value;
        item.lowest = lowest;
        item.highest = highest;
        item.over = value < lowest - kLimitSlack || value > highest + kLimitSlack;
        items_.push_back(item);
    }

  private:
    const RunStations& run_;
    std::vector<CheckItem>& items_;
};

}  // namespace

void CheckRun(const RunStations& run, const GradeLimits& limits, std::vector<CheckItem>& items) {
    RunChecker checker(run, items);
    const bool twice = run.doubleRead;
    double distanceDiffSum = 0;
    for (const StationReadings& s : run.stations) {
        const int n = s.number;
        const auto sight = [&](Quantity q, double value) {
            checker.Range(q, n, value, limits.sightLengthMin, limits.sightLengthMax);
        };
        const auto height = [&](Quantity q, double value) {
            checker.Range(q, n, value, limits.sightHeightMin, limits.sightHeightMax);
        };
        sight(Quantity::DistB1, s.distB1);
        sight(Quantity::DistF1, s.distF1);
        if (twice) {
            sight(Quantity::DistB2, s.distB2);
            sight(Quantity::DistF2, s.distF2);
        }
        height(Quantity::B1, s.B1);
        height(Quantity::F1, s.F1);
        if (!twice) {
            continue;  // a single reading gives no differences to check
        }
        height(Quantity::B2, s.B2);
        height(Quantity::F2, s.F2);
        const double distanceDiff = s.BackDistance(true) - s.ForeDistance(true);
        distanceDiffSum += distanceDiff;
        checker.Magnitude(Quantity::DistanceDiff, n, distanceDiff, limits.distanceDiffMax);
        checker.Magnitude(Quantity::DistanceDiffSum, n, distanceDiffSum, limits.distanceDiffSumMax);
        const intake::StationDifferences d = s.Differences();
        const double heightDiffDiff = (d.heightDiff1 - d.heightDiff2) * 1000;
        checker.Magnitude(Quantity::HeightDiffDiff, n, heightDiffDiff, limits.heightDiffDiffMax);
    }
    if (limits.evenStations && !run.stations.empty()) {
        CheckItem item;
        item.quantity = Quantity::StationCount;
        item.runNumber = run.runNumber;
        item.value = static_cast<double>(run.stations.size());
        item.over = run.stations.size() % 2 != 0;
        items.push_back(item);
    }
}

}  // namespace tarvo::checks
