#include "tarvo/app/limit_warning.h"

#include <exception>
#include <string>

#include "tarvo/app/gui_prompts.h"
#include "tarvo/checks/check_file.h"
#include "tarvo/checks/check_listing.h"
#include "tarvo/checks/limits.h"
#include "tarvo/platform/utf8_path.h"

namespace tarvo::app {

void WarnOfOverLimits(const command::ReportSession& session, reports::Prompts& prompts) {
    const std::string& grade = session.header.grade;
    try {
        const checks::GradeLimits limits = checks::DefaultLimits(grade);
        if (limits.ChecksNothing()) {
            return;
        }
        const checks::FileCheck check =
            checks::CheckMeasurementFile(platform::PathFromUtf8(session.measurementPath), grade,
                                         limits, checks::ItemsKept::OverOnly);
        const std::string text = checks::OverLimitMessage(check);
        if (!text.empty()) {
            prompts.ShowMessage(text, kProgramName, reports::MessageIcon::Warning);
        }
    } catch (const std::exception& error) {
        // The reports stand; only the check is missing.
        prompts.ShowMessage(std::string("限差检查未能完成：") + error.what(), kProgramName,
                            reports::MessageIcon::Warning);
    }
}

}  // namespace tarvo::app
