// tarvo-generate: writes a synthetic .tqr measurement file (and, on request,
// the table of the values it wrote).
#include <CLI/CLI.hpp>
#include <exception>
#include <iostream>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "atomic_file.h"
#include "tarvo/platform/utf8_path.h"
#include "tarvo/platform/utf8_program.h"
#include "tarvo/tools/measurement_generator.h"

namespace {

using tarvo::tools::DigitForm;
using tarvo::tools::GeneratorOptions;
using tarvo::tools::StationMode;

const char* kTruthHelp =
    "Values table (--truth): tab-separated, one header line; kind is start, station, "
    "intermediate or 'extra 374.' / 'extra 505.' / 'extra 515.'; line is the 1-based line "
    "number of the start point line, the station's first reading line, the intermediate "
    "reading line or the extra line; values in metres as written.";

// What the command line asks for.
struct Request {
    GeneratorOptions options;
    std::string output;     // empty: standard output
    std::string truthPath;  // empty: no values table
    int digits = 8;
    std::string mode = "double";
    std::string lineEnd = "crlf";
};

void AddOptions(CLI::App& app, Request& request) {
    GeneratorOptions& options = request.options;
    app.add_option("-o,--output", request.output, "File to write (default: standard output)");
    app.add_option("--truth", request.truthPath, "Also write the values table to this file");
    app.add_option("--seed", options.seed, "Seed of the simulation")->capture_default_str();
    app.add_option("--runs", options.runs, "Number of runs (leveling lines)")
        ->capture_default_str();
    app.add_option("--stations", options.stationsPerRun, "Stations per run")->capture_default_str();
    app.add_option("--form", request.digits, "Word form: 8 or 16 digits")
        ->check(CLI::IsMember({8, 16}))
        ->capture_default_str();
    app.add_option("--unit", options.unitDigit, "Unit digit: 0 (1 mm), 6 (0.1 mm), 8 (0.01 mm)")
        ->check(CLI::IsMember({0, 6, 8}))
        ->capture_default_str();
    app.add_option("--mode", request.mode, "double (B1 F1 B2 F2) or single (B1, intermediates, F1)")
        ->check(CLI::IsMember({"double", "single"}))
        ->capture_default_str();
    app.add_option("--order", options.readingOrder,
                   "Double-read order, e.g. BFFB, BBFF, or BFFB/FBBF alternating")
        ->capture_default_str();
    app.add_option("--intermediates", options.maxIntermediates,
                   "Single-read: up to this many intermediate sights per station")
        ->capture_default_str();
    app.add_option("--extra-374", options.rate374, "Chance per station of a 374. line")
        ->capture_default_str();
    app.add_option("--extra-505", options.rate505, "Chance per station of a 505. line")
        ->capture_default_str();
    app.add_option("--extra-515", options.rate515, "Chance per station of a 515... line")
        ->capture_default_str();
    app.add_option("--line-end", request.lineEnd, "Line end: crlf, lf or cr")
        ->check(CLI::IsMember({"crlf", "lf", "cr"}))
        ->capture_default_str();
}

// The generator options with the word form and station mode the words on
// the command line name.
GeneratorOptions ResolvedOptions(const Request& request) {
    GeneratorOptions options = request.options;
    options.form = request.digits == 16 ? DigitForm::Sixteen : DigitForm::Eight;
    options.mode = request.mode == "single" ? StationMode::SingleRead : StationMode::DoubleRead;
    return options;
}

const char* LineEndOf(const std::string& name) {  // one of the names --line-end accepts
    return name == "lf" ? "\n" : name == "cr" ? "\r" : "\r\n";
}

// Writes the measurement file (and the values table, if asked for); the
// exit status: 0, or 1 after a message when a file could not be written.
int WriteFiles(const Request& request, const GeneratorOptions& options) {
    const char* end = LineEndOf(request.lineEnd);
    tarvo::tools::SurveyTruth truth;
    auto writeTqr = [&](std::ostream& out) {
        truth = tarvo::tools::GenerateSurvey(options, [&](std::string_view line) {
            out.write(line.data(), static_cast<std::streamsize>(line.size()));
            out << end;
        });
    };
    if (request.output.empty()) {
#ifdef _WIN32
        _setmode(_fileno(stdout), _O_BINARY);  // keep the chosen line ends as they are
#endif
        writeTqr(std::cout);
        std::cout.flush();
    } else if (const std::string fault = tarvo::tools::WriteFileAtomically(
                   tarvo::platform::PathFromUtf8(request.output), writeTqr);
               !fault.empty()) {
        std::cerr << "tarvo-generate: " << fault << '\n';
        return 1;
    }
    if (!request.truthPath.empty()) {
        if (const std::string fault = tarvo::tools::WriteFileAtomically(
                tarvo::platform::PathFromUtf8(request.truthPath),
                [&](std::ostream& out) { WriteTruthTable(truth, out); });
            !fault.empty()) {
            std::cerr << "tarvo-generate: " << fault << '\n';
            return 1;
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const tarvo::platform::Utf8Console console;
    tarvo::platform::Utf8Arguments arguments(argc, argv);
    CLI::App app{"Synthetic leveling measurement file generator (.tqr)"};
    app.footer(kTruthHelp);
    Request request;
    AddOptions(app, request);
    CLI11_PARSE(app, arguments.Count(), arguments.Values());

    const GeneratorOptions options = ResolvedOptions(request);
    if (const std::string fault = tarvo::tools::CheckOptions(options); !fault.empty()) {
        std::cerr << "tarvo-generate: " << fault << '\n';
        return 2;
    }
    try {
        return WriteFiles(request, options);
    } catch (const std::exception& error) {
        // Caught, so that the stack unwinds and the half-written temporary
        // goes (an exception left uncaught ends the program where it stands).
        std::cerr << "tarvo-generate: 写入文件时出错：" << error.what() << '\n';
        return 1;
    }
}
