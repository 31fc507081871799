// The over-limit station values of a file, looked up by run and station.
#include "tarvo/checks/limit_marks.h"

#include <algorithm>

namespace tarvo::checks {

namespace {

std::uint32_t Bit(Quantity quantity) {
    return std::uint32_t{1} << static_cast<unsigned>(quantity);
}

}  // namespace

LimitMarks::LimitMarks(const FileCheck& check) {
    const auto singleRead = [&](int runNumber) {
        return std::find(check.singleReadRuns.begin(), check.singleReadRuns.end(), runNumber) !=
               check.singleReadRuns.end();
    };
    for (const CheckItem& item : check.items) {
        if (item.over && item.stationNumber > 0 && item.quantity != Quantity::StationCount &&
            item.quantity != Quantity::ForwardBackward && !singleRead(item.runNumber)) {
            over_[{item.runNumber, item.stationNumber}] |= Bit(item.quantity);
        }
    }
}

bool LimitMarks::Over(int runNumber, int stationNumber, Quantity quantity) const {
    const auto found = over_.find({runNumber, stationNumber});
    return found != over_.end() && (found->second & Bit(quantity)) != 0;
}

bool LimitMarks::AnyOver(int runNumber, int stationNumber) const {
    return over_.find({runNumber, stationNumber}) != over_.end();
}

}  // namespace tarvo::checks
