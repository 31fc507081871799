#pragma once
#include "tarvo/cli/command_line.h"
#include "tarvo/cli/terminal.h"

namespace tarvo::cli {

// Converts every input of `options` (in parallel when there are several),
// each through its own report command. Returns the exit status.
int RunConversions(const CliOptions& options, Terminal& terminal);

}  // namespace tarvo::cli
