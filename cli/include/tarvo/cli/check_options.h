#pragma once
// The command-line options of the limit checks.
#include <string>

namespace CLI {
class App;
}

namespace tarvo::cli {

struct CheckOptions {
    bool print = false;       // --check: list the over-limit items after the reports
    bool checkOnly = false;   // --check-only: check, write no report
    bool markLimits = false;  // --mark-limits: red font on over-limit values (Formats 1, 2)
    std::string limitsFile;   // --limits: a key=value file over the grade's defaults
    std::string reportFile;   // --check-report: every item as a CSV table

    // Every check option turns the check on; its summary line is then shown.
    bool Enabled() const {
        return print || checkOnly || markLimits || !limitsFile.empty() || !reportFile.empty();
    }
    // The over-limit items are listed one by one with --check, --check-only
    // or --limits.
    bool Lists() const { return print || checkOnly || !limitsFile.empty(); }
};

// Exit status when every report was written and something is over its limit.
inline constexpr int kExitOverLimit = 3;

// Adds the options to the command line, in their own group.
void AddCheckOptions(CLI::App& app, CheckOptions& options);

// The help text's paragraph on the checks.
const char* CheckOptionsFooter();

}  // namespace tarvo::cli
