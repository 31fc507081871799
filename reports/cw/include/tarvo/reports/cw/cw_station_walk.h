#pragma once
// Which lines of a run form CW stations. From RunLines[2] on the lines come in
// station line groups (intake::StationGroupPlace): four reading lines, each
// decoded in the form its own length gives, and a closing line that is not
// read. A line holding the stop mark (intake::HoldsCwStopMark) ends the
// reading; the group in progress is dropped.
#include <cstddef>
#include <optional>
#include <string_view>

#include "tarvo/intake/packed_lines.h"
#include "tarvo/intake/record_syntax.h"
#include "tarvo/reports/cw/cw_station.h"

namespace tarvo::reports::cw {

// The first line of a run's station line groups.
inline constexpr std::size_t kFirstStationLine = 2;

class CwStationWalk {
  public:
    // Line `index` of the run, in order from 0. Returns the station the line
    // completes, its readings and distances converted with the unit digits of
    // the group's fourth reading line; nothing derived yet.
    std::optional<CwStation> Feed(std::size_t index, std::string_view line);
    bool Stopped() const { return stopped_; }

  private:
    intake::ReadingSlots slots_;
    // Kept for a station whose unit digit is not recognised; zeros before the
    // first station, so such a first station reads as zeros.
    intake::ConvertedStation previous_;
    bool stopped_ = false;
};

// One past the last line the walk reads: the first line from index 2 on that
// holds "515...", or the number of lines. `runLines` is a RunLines or a
// PackedLines: anything whose lines index as texts.
template <class Lines>
std::size_t CwReadEnd(const Lines& runLines) {
    for (std::size_t i = kFirstStationLine; i < runLines.size(); ++i) {
        if (intake::HoldsCwStopMark(runLines[i])) {
            return i;
        }
    }
    return runLines.size();
}

// The number of stations a run completes, without decoding it.
template <class Lines>
int CwStationCount(const Lines& runLines) {
    return static_cast<int>(intake::CompletedStationGroups(CwReadEnd(runLines)));
}

}  // namespace tarvo::reports::cw
