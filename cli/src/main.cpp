// tarvoreport-cli: the report command on the command line.
#include <cstdio>
#include <iostream>

#include "tarvo/cli/command_line.h"
#include "tarvo/cli/conversion.h"
#include "tarvo/platform/utf8_program.h"

int main(int argc, char** argv) {
    const tarvo::platform::Utf8Console console;
    tarvo::platform::Utf8Arguments arguments(argc, argv);
    tarvo::cli::CliOptions options;
    if (const auto status = tarvo::cli::ParseCommandLine(arguments.Count(), arguments.Values(),
                                                         options, std::cout, std::cerr)) {
        return *status;
    }
    tarvo::cli::Terminal terminal(stdout, stderr);
    return tarvo::cli::RunConversions(options, terminal);
}
