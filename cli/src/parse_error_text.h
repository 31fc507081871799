#pragma once
// The option parser's refusals in the program's language: CLI11 words its
// own messages in English ("FILE is required"); these name the same option
// or argument in Chinese.
#include <CLI/CLI.hpp>
#include <string>

namespace tarvo::cli {

// The message for a refused command line, without the program's name.
std::string ParseErrorText(const CLI::App& app, const CLI::ParseError& error);

}  // namespace tarvo::cli
