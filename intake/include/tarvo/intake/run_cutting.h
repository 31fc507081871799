#pragma once
// Cutting a measurement file into runs, streaming: only the current run's
// lines are held in memory.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace tarvo::intake {

using RunLines = std::vector<std::string>;

enum class CutResult { FileNotOpened, NoFinalRun, FinalRunHanded };

// A stretch of a run dropped after a line of 256 or more characters.
struct DroppedStretch {
    int runNumber = 0;            // the run it belongs to (0 before/without a marker)
    std::int64_t lineNumber = 0;  // 1-based line number of the over-long line in the file
    std::int64_t droppedLines = 0;  // lines dropped, the over-long one included
};

struct CutRunsCallbacks {
    // Called once per run in file order: (lines, run number, last-run flag).
    // The consumer may change the lines; they are emptied after the call.
    std::function<void(RunLines&, int, bool)> consumeRun;
    // Called for each dropped stretch once it is complete (optional).
    std::function<void(const DroppedStretch&)> droppedLines;
    // Called now and then with bytes read so far and the file size (optional).
    std::function<void(std::uint64_t, std::uint64_t)> progress;
};

CutResult CutRuns(const std::filesystem::path& path, const CutRunsCallbacks& callbacks);

// The same over any byte source already in memory (tests, fuzzing).
CutResult CutRunsFromBytes(std::string_view bytes, const CutRunsCallbacks& callbacks);

}  // namespace tarvo::intake
