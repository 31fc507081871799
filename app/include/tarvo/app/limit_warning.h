#pragma once
// After a report command has written its reports: one warning when the
// measurement file has values over the limits of the report's grade.
#include "tarvo/command/report_session.h"
#include "tarvo/reports/prompts.h"

namespace tarvo::app {

// Checks the session's measurement file against the default limits of its
// header's grade and, when something is over, shows one message box (the
// program's name as caption, warning icon) with the count and the first
// items. Nothing for a grade without limits. The reports are not touched.
void WarnOfOverLimits(const command::ReportSession& session, reports::Prompts& prompts);

}  // namespace tarvo::app
