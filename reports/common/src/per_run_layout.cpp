#include "tarvo/reports/per_run_layout.h"

namespace tarvo::reports {

bool PerRunLayout::Prepare() {
    env_.templateDir = FindTemplateDir(templateName_, env_.templateDir);
    return true;
}

RunEnd PerRunLayout::TakeRun(StartedRun& run) {
    return writeRun_(env_, run.lines, run.runNumber);
}

}  // namespace tarvo::reports
