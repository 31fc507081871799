#pragma once
// The limit checks of the tool's inputs: checked before the reports (so that
// a layout can mark what is over), listed after them on the terminal, every
// item in the CSV table.
#include <string>
#include <vector>

#include "tarvo/checks/check_file.h"
#include "tarvo/checks/limits.h"
#include "tarvo/cli/command_line.h"
#include "tarvo/cli/terminal.h"

namespace tarvo::cli {

// The grade the reports are written for, and so checked against: the
// header's, or the report command's default when it is empty.
std::string GradeOfReports(const reports::ReportHeader& header);

// Every input checked, in the order of the inputs, keeping the items over
// their limits; with --check-report, every item written to the table as it
// is made (the table stands once whole, or not at all).
struct InputChecks {
    std::vector<checks::FileCheck> results;
    std::string tableProblem;  // "" or why the table could not be written
};
InputChecks CheckInputs(const CliOptions& options, const checks::GradeLimits& limits,
                        const std::string& grade);

struct LimitCheckOutcome {
    bool anyOver = false;  // some item of some input is over its limit
    bool failed = false;   // an input could not be read, or the table not written
};

// Lists the over-limit items (when asked) and a summary per input, and tells
// of a table that could not be written.
LimitCheckOutcome ReportLimitChecks(const CliOptions& options, const InputChecks& checked,
                                    Terminal& terminal);

}  // namespace tarvo::cli
