#pragma once
// The limit checks: every station of a run, every run, and the forward and
// backward runs of one section, against a grade's limits. Each check made
// gives one item, within its limit or over it.
#include <string>
#include <vector>

#include "tarvo/checks/limits.h"
#include "tarvo/checks/run_stations.h"

namespace tarvo::checks {

// What an item checks; the station quantities name the value a layout shows
// in a cell, so that a layout can mark it.
enum class Quantity {
    DistB1,
    DistF1,
    DistB2,
    DistF2,  // sight length of one sight
    B1,
    F1,
    B2,
    F2,               // sight height: one staff reading
    DistanceDiff,     // back minus fore sight distance of the station
    DistanceDiffSum,  // its running sum in the run, past this station
    HeightDiffDiff,   // the first minus the second height difference, mm
    StationCount,     // stations of the run
    ForwardBackward,  // sum of the forward and backward height differences, mm
};

// Chinese name of the quantity ("视线长度" …) and its unit ("m", "mm", "").
std::string QuantityName(Quantity quantity);
std::string QuantityUnit(Quantity quantity);

struct CheckItem {
    Quantity quantity = Quantity::DistB1;
    int runNumber = 0;
    int stationNumber = 0;   // 0 for an item of a whole run or section
    int otherRunNumber = 0;  // ForwardBackward: the backward run
    std::string section;     // ForwardBackward: "A-B", the points of the section
    double kilometres = 0;   // ForwardBackward: K, the mean length of the two runs
    double coefficient = 0;  // ForwardBackward: c of the limit ±c·√K
    double value = 0;        // as computed, with its sign
    double lowest = 0;       // allowed range of the value (StationCount: unused)
    double highest = 0;
    bool over = false;
};

// The limit of an item as text: "≤1.50", "3.00–50.00", "±5.21（4√K）", "偶数".
std::string LimitText(const CheckItem& item);
// The value as text with the quantity's decimals.
std::string ValueText(const CheckItem& item);
// Where the item is: "第2段测线 第5站", "第2段测线", "第1、2段测线（A-B往返）".
std::string PlaceText(const CheckItem& item);

// Items of one run's stations and of the run itself, in station order.
void CheckRun(const RunStations& run, const GradeLimits& limits, std::vector<CheckItem>& items);

// Items of the forward/backward pairs among the runs: a run from A to B and a
// later run from B to A (A and B different, by point numbers) make a pair;
// each run belongs to one pair at most, paired with the first match in order.
void CheckSections(const std::vector<RunSummary>& runs, const GradeLimits& limits,
                   std::vector<CheckItem>& items);

// Numbers within limits up to this much beyond, so that a value that is its
// limit when written decimally but not quite as a double passes.
inline constexpr double kLimitSlack = 1e-9;

}  // namespace tarvo::checks
