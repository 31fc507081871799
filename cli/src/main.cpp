// tarvoreport-cli: the report command on the command line.
#include <cstdio>
#include <iostream>

#include "tarvo/cli/command_line.h"
#include "tarvo/cli/conversion.h"

int main(int argc, char** argv) {
    tarvo::cli::CliOptions options;
    if (const auto status =
            tarvo::cli::ParseCommandLine(argc, argv, options, std::cout, std::cerr)) {
        return *status;
    }
    tarvo::cli::Terminal terminal(stdout, stderr);
    return tarvo::cli::RunConversions(options, terminal);
}
