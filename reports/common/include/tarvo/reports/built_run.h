#pragma once
// A run of a layout with a workbook per run, built where no one is asked
// anything (possibly on a worker thread): the workbook filled and encoded,
// and what the run's prompts need to come out as if it had been built
// between them.
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "tarvo/intake/packed_lines.h"
#include "tarvo/reports/report_header.h"
#include "tarvo/reports/run_report.h"
#include "tarvo/sheet/xls_file.h"

namespace tarvo::checks {
class LimitMarks;
}

namespace tarvo::reports {

// What a build reads: its own copies, or what stays unchanged while the
// command runs.
struct RunBuildInputs {
    ReportHeader header;
    std::filesystem::path templateDir;
    const checks::LimitMarks* limitMarks = nullptr;
};

// How far a build went, in the order of the run's prompts. A build stops at
// a stage with an error, or without one where its sheet check fails.
enum class BuildStage {
    Counting,  // sizing the run against an empty template
    Opening,   // starting the engine, opening the template
    Checking,  // the template open and its parts not carried over known
    Filling,   // the run fits: filling and encoding
    Done,      // `workbook` holds the encoded report
};

struct BuiltRun {
    BuildStage reached = BuildStage::Counting;
    std::exception_ptr error;                 // what stopped the build at `reached`
    SheetDemand demand{};                     // without the template's own rows
    bool started = true;                      // false: the engine did not start (at Opening)
    std::vector<std::string> notCarriedOver;  // of the template (from Checking)
    SheetDemand demandWithTemplate{};         // with them (from Checking)
    sheet::xls::EncodedWorkbook workbook;     // at Done
    // The run's lines as the cut packed them, handed back so that they are
    // let go on the thread that takes the run: the thread that cut them,
    // whose heap gives their memory, still mapped, to the runs it cuts next.
    intake::PackedLines packedLines;
};

// A layout's build of one run. It advances `built.reached` as it goes and
// returns early where a sheet check fails; it may throw (BuildRun keeps it).
using RunBuild = void (*)(const RunBuildInputs& inputs, const intake::PackedLines& runLines,
                          int runNumber, BuiltRun& built);

// Runs `build`, keeping whatever it throws in the result: never throws.
BuiltRun BuildRun(RunBuild build, const RunBuildInputs& inputs, const intake::PackedLines& runLines,
                  int runNumber) noexcept;

}  // namespace tarvo::reports
