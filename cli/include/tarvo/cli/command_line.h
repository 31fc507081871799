#pragma once
// The command line of tarvoreport-cli.
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tarvo/cli/check_options.h"
#include "tarvo/cli/header_fields.h"
#include "tarvo/reports/report_header.h"

namespace tarvo::cli {

struct CliOptions {
    std::vector<std::string> inputs;  // measurement files (UTF-8)
    reports::ReportFormat format = reports::ReportFormat::RecordBook;
    std::string output;          // -o: a path, a pattern or a folder; empty: beside each input
    std::string headerFile;      // --header
    PartialHeader headerFields;  // header fields given as options
    std::string templatesDir;    // --templates
    bool force = false;
    bool open = false;
    unsigned jobs = 0;  // 0: one per processor core
    CheckOptions checks;
};

// Exit statuses of the tool.
inline constexpr int kExitSuccess = 0;     // every report written
inline constexpr int kExitNotWritten = 1;  // some report not written
inline constexpr int kExitUsage = 2;       // the command line cannot be used
// kExitOverLimit (3, check_options.h): reports written, something over its limit

// "1", "2", "3", "WK", "CW", "XA" (letters in any case); nullopt otherwise.
std::optional<reports::ReportFormat> ParseFormat(const std::string& text);

// Parses the command line into `options`. Returns the exit status to end with
// (after --help: 0; after an error, told on `err`: kExitUsage), or nullopt to
// go on and convert.
std::optional<int> ParseCommandLine(int argc, const char* const* argv, CliOptions& options,
                                    std::ostream& out, std::ostream& err);

}  // namespace tarvo::cli
