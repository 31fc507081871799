#pragma once
// Runs the built tarvoreport-cli without a shell and collects what it said.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tarvo/testing/files.h"
#include "tarvo/testing/run_program.h"

namespace tarvo::testing {

using CliResult = test_support::ProgramResult;
using test_support::ReadAll;

inline std::filesystem::path CliPath() {
    const char* bin = std::getenv("TARVO_BIN_DIR");
#ifdef _WIN32
    return std::filesystem::path(bin != nullptr ? bin : ".") / "tarvoreport-cli.exe";
#else
    return std::filesystem::path(bin != nullptr ? bin : ".") / "tarvoreport-cli";
#endif
}

// `environment` entries ("NAME=value") come before the inherited ones;
// `folder` is where the tool runs (empty: this process's folder).
inline CliResult RunCli(const std::vector<std::string>& args,
                        const std::vector<std::string>& environment = {},
                        const std::filesystem::path& folder = {}) {
    return test_support::RunProgram(CliPath(), args, {environment, folder});
}

}  // namespace tarvo::testing
