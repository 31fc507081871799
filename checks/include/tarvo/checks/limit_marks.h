#pragma once
// Which station values of a file are over their limits, by run and station,
// for a layout that marks the cells showing them.
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "tarvo/checks/limit_checks.h"

namespace tarvo::checks {

class LimitMarks {
  public:
    LimitMarks() = default;
    // The over-limit items of stations; items of whole runs and sections give
    // no mark (no cell of a station shows them).
    explicit LimitMarks(const std::vector<CheckItem>& items);

    // True when the value `quantity` of station `stationNumber` of run
    // `runNumber` is over its limit.
    bool Over(int runNumber, int stationNumber, Quantity quantity) const;
    // True when some value of the station is.
    bool AnyOver(int runNumber, int stationNumber) const;
    bool Empty() const { return over_.empty(); }

  private:
    // One bit per Quantity, by (run, station).
    std::map<std::pair<int, int>, std::uint32_t> over_;
};

}  // namespace tarvo::checks
