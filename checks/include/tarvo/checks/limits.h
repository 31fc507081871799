#pragma once
// The limits a leveling grade sets, and the key=value text they are kept in:
// the program's own table (compiled in) and a user's limits file share it.
//
// Text form: one "key = value" per line; "#" starts a comment line; "[grade]"
// starts a section whose keys apply only to that grade text. Keys before any
// section apply to every grade. An empty value removes the check.
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tarvo::checks {

struct GradeLimits {
    std::string standard;  // the standard the values come from, for messages
    std::optional<double> sightLengthMin, sightLengthMax;  // m, each sight distance
    std::optional<double> distanceDiffMax;                 // m, back minus fore, abs
    std::optional<double> distanceDiffSumMax;              // m, running sum in a run, abs
    std::optional<double> sightHeightMin, sightHeightMax;  // m, each staff reading
    std::optional<double> heightDiffDiffMax;               // mm, the two height diffs
    bool evenStations = false;                             // a run needs an even count
    std::optional<double> forwardBackwardC;                // mm, limit ±c·√K

    // True when nothing at all would be checked.
    bool ChecksNothing() const;
};

// A limits text that cannot be used; the message is Chinese and names the
// line.
class LimitsError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Applies the text's keys for `grade` (those before any section and those of
// the section named `grade`) onto `limits`. `sourceName` names the text in
// messages. Throws LimitsError on an unknown key, a value that is not a
// number (or yes/no for even_stations) or a line that is not key=value.
void ApplyLimitsText(std::string_view text, std::string_view grade, std::string_view sourceName,
                     GradeLimits& limits);

// The program's own limits of a grade text ("一等" … "四等"); a grade the
// table does not name checks nothing.
GradeLimits DefaultLimits(std::string_view grade);

// The grade's defaults with a user's limits file applied (empty path: the
// defaults alone). Throws LimitsError when the file cannot be read or used.
GradeLimits LimitsFor(std::string_view grade, const std::filesystem::path& limitsFile);

// The program's own table as shipped (the same key=value text).
std::string_view DefaultLimitsText();

}  // namespace tarvo::checks
