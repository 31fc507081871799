#pragma once
// Which station values of a file are over their limits, by run and station,
// for the record-book layouts that mark the cells showing them. Only
// double-read runs are marked: a record book reads every run as double-read,
// so the stations of a single-read run are not the ones it shows.
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "tarvo/checks/check_file.h"

namespace tarvo::checks {

class LimitMarks {
  public:
    LimitMarks() = default;
    // The over-limit items of the stations of double-read runs; items of whole
    // runs and sections give no mark (no cell of a station shows them).
    explicit LimitMarks(const FileCheck& check);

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
