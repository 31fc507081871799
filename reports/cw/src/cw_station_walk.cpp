#include "tarvo/reports/cw/cw_station_walk.h"

namespace tarvo::reports::cw {

namespace {
constexpr std::size_t kFirstStationLine = 2;
constexpr std::size_t kGroupSize = 5;
constexpr std::size_t kLastReadingPlace = 4;
}  // namespace

std::optional<CwStation> CwStationWalk::Feed(std::size_t index, std::string_view line) {
    if (index < kFirstStationLine || stopped_) {
        return std::nullopt;
    }
    if (line.find(kCwStopMark) != std::string_view::npos) {
        stopped_ = true;
        return std::nullopt;
    }
    const std::size_t place = (index - 1) % kGroupSize;
    if (place == 0) {
        return std::nullopt;  // the group's closing line
    }
    slots_.Store(intake::ColumnDecodeReadingLine(line));
    if (place != kLastReadingPlace) {
        return std::nullopt;
    }
    previous_ = intake::ConvertStation(slots_, previous_);
    return CwStationFrom(previous_);
}

std::size_t CwReadEnd(const intake::RunLines& runLines) {
    for (std::size_t i = kFirstStationLine; i < runLines.size(); ++i) {
        if (runLines[i].find(kCwStopMark) != std::string::npos) {
            return i;
        }
    }
    return runLines.size();
}

int CwStationCount(const intake::RunLines& runLines) {
    // Groups complete at the lines whose index is a multiple of five.
    const std::size_t end = CwReadEnd(runLines);
    return end == 0 ? 0 : static_cast<int>((end - 1) / kGroupSize);
}

}  // namespace tarvo::reports::cw
