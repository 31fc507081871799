#include "tarvo/reports/cw/cw_station_walk.h"

namespace tarvo::reports::cw {

std::optional<CwStation> CwStationWalk::Feed(std::size_t index, std::string_view line) {
    const int place = intake::StationGroupPlace(index);
    if (place < 0 || stopped_) {
        return std::nullopt;
    }
    if (intake::HoldsCwStopMark(line)) {
        stopped_ = true;
        return std::nullopt;
    }
    if (place == 0) {
        return std::nullopt;  // the group's closing line
    }
    slots_.Store(intake::ColumnDecodeReadingLine(line));
    if (place != 4) {
        return std::nullopt;
    }
    previous_ = intake::ConvertStation(slots_, previous_);
    return CwStationFrom(previous_);
}

}  // namespace tarvo::reports::cw
