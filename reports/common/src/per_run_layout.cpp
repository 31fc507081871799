#include "tarvo/reports/per_run_layout.h"

namespace tarvo::reports {

bool PerRunLayout::Prepare() {
    env_.templateDir = FindTemplateDir(templateName_, env_.templateDir);
    return true;
}

RunEnd PerRunLayout::TakeRun(intake::RunLines& runLines, int runNumber, bool /*lastRun*/) {
    return writeRun_(env_, runLines, runNumber);
}

}  // namespace tarvo::reports
