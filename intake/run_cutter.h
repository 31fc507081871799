#pragma once
// The run-cutting rule over a sequence of lines, independent of where the
// lines come from.
#include <optional>
#include <string_view>

#include "tarvo/intake/run_cutting.h"

namespace tarvo::intake {

class RunCutter {
  public:
    explicit RunCutter(const CutRunsCallbacks& callbacks) : callbacks_(callbacks) {}

    // The line is copied into the run being collected.
    void TakeLine(std::string_view line);
    // After the last line: hands over the final run, if any.
    CutResult Finish();

  private:
    void HandOver(int runNumber, bool lastRun);
    // Ends the dropped stretch in progress; `discarded` when its lines would
    // not have reached the consumer anyway (text before the first marker).
    void CloseStretch(bool discarded);

    const CutRunsCallbacks& callbacks_;
    PackedLines lines_;  // the run being collected
    int markerCount_ = 0;
    bool dropRest_ = false;
    std::int64_t lineNumber_ = 0;
    std::optional<DroppedStretch> stretch_;
};

}  // namespace tarvo::intake
