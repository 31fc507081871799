#include "tarvo/reports/built_run.h"

namespace tarvo::reports {

BuiltRun BuildRun(RunBuild build, const RunBuildInputs& inputs, const intake::PackedLines& runLines,
                  int runNumber) noexcept {
    BuiltRun built;
    try {
        build(inputs, runLines, runNumber, built);
    } catch (...) {
        // Shown by the command when the run is taken, at the prompt where
        // building it in place would have thrown; what was built so far goes.
        built.error = std::current_exception();
        built.workbook = {};
    }
    return built;
}

}  // namespace tarvo::reports
