#pragma once
// Cutting a measurement file into runs, streaming: only the current run's
// lines (and the line being read) are held in memory.
//
// A line is the text before its line end; LF, CR LF and a lone CR each end a
// line, and a last line without a line end still counts. Bytes are passed
// through as they are (NUL and bytes above 127 included); lengths count bytes.
// Of a line longer than 64 KiB only its first 64 KiB are kept (ending in "?"
// when the line held one further on), so memory stays bounded by the run,
// not by the longest line.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tarvo/intake/packed_lines.h"

namespace tarvo::intake {

// Lines of 256 or more characters cut their run short (the layouts rely on it).
inline constexpr std::size_t kLongLineLength = 256;

enum class CutResult {
    FileNotOpened,   // the file cannot be opened (missing, unreadable, not a regular file:
                     // a folder, a named pipe, a device); no call made
    NoFinalRun,      // read to its end; no final run was handed over
    FinalRunHanded,  // read to its end; a final run was handed over
    ReadFailed,      // reading stopped by an I/O error; runs before it were handed over, the
                     // run being collected was not (a partial file never looks complete)
};

// A stretch of a run dropped after a line of 256 or more characters: that
// line and every later line up to the next marker line or the end of the file.
struct DroppedStretch {
    int runNumber = 0;              // the number the run is handed over with (0 without markers)
    std::int64_t lineNumber = 0;    // 1-based line number of the over-long line in the file
    std::int64_t droppedLines = 0;  // lines dropped, the over-long one included
};

struct CutRunsCallbacks {
    // Called once per run in file order: (lines, run number, last-run flag).
    // The consumer may change the lines, move them away or put the buffers of
    // an earlier run in their place; the cut empties them after the call and
    // collects the next run in them.
    std::function<void(PackedLines&, int, bool)> consumePackedRun;
    // The same with a string per line, when consumePackedRun is not set.
    std::function<void(RunLines&, int, bool)> consumeRun;
    // Called for each dropped stretch once it is complete, before its run is
    // handed to consumeRun (optional). Not called for lines before the first
    // marker line when a marker line follows: those lines are discarded anyway.
    std::function<void(const DroppedStretch&)> droppedLines;
    // Called now and then with bytes read so far and the total (optional; the
    // total is 0 when unknown).
    std::function<void(std::uint64_t, std::uint64_t)> progress;
};

// Paths may hold any characters the file system allows (Chinese, blanks).
CutResult CutRuns(const std::filesystem::path& path, const CutRunsCallbacks& callbacks);

// The same over any byte source already in memory (tests, fuzzing). Never
// gives FileNotOpened or ReadFailed.
CutResult CutRunsFromBytes(std::string_view bytes, const CutRunsCallbacks& callbacks);

}  // namespace tarvo::intake
