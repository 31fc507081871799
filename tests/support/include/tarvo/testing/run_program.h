#pragma once
// Runs a program to its end, without a shell: the arguments reach it as they
// are, whatever blanks, quotes or Chinese characters they hold. What it
// writes to standard output and standard error is caught in a private
// temporary folder and handed back.
#include <filesystem>
#include <string>
#include <vector>

namespace tarvo::test_support {

struct ProgramOptions {
    // "NAME=value" entries, ahead of this process's own environment.
    std::vector<std::string> environment;
    // The folder the program runs in; empty: this process's.
    std::filesystem::path folder;
    // Standard error into standard output, in the order written (`err` stays
    // empty), as a shell's "2>&1" would.
    bool errorsIntoOutput = false;
};

struct ProgramResult {
    int status = -1;  // exit status; -1 when it did not start or was ended by a signal
    std::string out;  // standard output
    std::string err;  // standard error
};

// `program` is a path (not looked up in PATH); UTF-8 arguments.
ProgramResult RunProgram(const std::filesystem::path& program,
                         const std::vector<std::string>& arguments,
                         const ProgramOptions& options = {});

// Debian's /usr/bin/python3 (the one whose xlrd and olefile the checkers
// use) running `script` with `arguments`.
ProgramResult RunPython(const std::filesystem::path& script,
                        const std::vector<std::string>& arguments,
                        const ProgramOptions& options = {});

}  // namespace tarvo::test_support
