#include "tarvo/cli/conversion.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "tarvo/checks/limit_marks.h"
#include "tarvo/checks/limits.h"
#include "tarvo/cli/check_options.h"
#include "tarvo/cli/chinese_date.h"
#include "tarvo/cli/limit_checking.h"
#include "tarvo/cli/output_names.h"
#include "tarvo/cli/terminal_prompts.h"
#include "tarvo/command/report_session.h"
#include "tarvo/platform/job_pool.h"
#include "tarvo/platform/utf8_path.h"

namespace tarvo::cli {

namespace {

struct Shared {
    const CliOptions& options;
    const reports::ReportHeader& header;
    Terminal& terminal;
    OutputClaims claims;
    BatchProgress progress;
    // Per input, the values its reports mark (--mark-limits); empty: no marks.
    const std::vector<checks::LimitMarks>& marks;
    // The hardware's threads shared among the inputs converted at once.
    unsigned workersPerInput;
};

// One input through one report command; true when every report it asked for
// was written.
bool ConvertOne(Shared& shared, std::size_t index) {
    const CliOptions& options = shared.options;
    const std::string& input = options.inputs[index];
    const bool several = options.inputs.size() > 1;
    TerminalPromptsSetup setup;
    setup.messagePrefix =
        several ? platform::Utf8FromPath(platform::PathFromUtf8(input).filename()) + ": " : "";
    setup.header = shared.header;
    setup.inputPath = input;
    setup.outputPattern = OutputPatternFor(options.output, input);
    setup.force = options.force;
    TerminalPrompts prompts(shared.terminal, shared.claims, shared.progress, std::move(setup));

    command::ReportSession session(prompts);
    session.measurementPath = input;
    session.openLastReport = options.open;
    session.templateDir = platform::PathFromUtf8(options.templatesDir);
    session.workerThreads = shared.workersPerInput;
    if (index < shared.marks.size()) {
        session.limitMarks = &shared.marks[index];
    }
    const command::ReportOutcome outcome = session.RunReportCommand(options.format);
    shared.progress.FileDone();
    const bool everyRunTaken = outcome.completed && outcome.runsNotWritten == 0;
    if (everyRunTaken && outcome.reportsWritten == 0 && prompts.Failures() == 0) {
        prompts.Error("测量文件中没有线路数据，未生成报表。");
    }
    return everyRunTaken && outcome.reportsWritten > 0 && prompts.Failures() == 0;
}

unsigned JobCount(const CliOptions& options) {
    unsigned jobs = options.jobs;
    if (jobs == 0) {
        jobs = std::max(1u, std::thread::hardware_concurrency());
    }
    return std::min<unsigned>(jobs, static_cast<unsigned>(options.inputs.size()));
}

// Converts every input, in parallel when there are several. Returns the exit
// status of the conversions.
int ConvertAll(const CliOptions& options, const reports::ReportHeader& header,
               const std::vector<checks::LimitMarks>& marks, Terminal& terminal) {
    Shared shared{options,
                  header,
                  terminal,
                  OutputClaims(options.inputs),
                  BatchProgress(terminal, options.inputs.size()),
                  marks,
                  std::max(1u, platform::DefaultWorkerCount() / JobCount(options))};

    std::vector<char> succeeded(options.inputs.size(), 0);
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i = next++; i < options.inputs.size(); i = next++) {
            succeeded[i] = ConvertOne(shared, i) ? 1 : 0;
        }
    };
    {
        std::vector<std::jthread> workers;
        for (unsigned k = 1; k < JobCount(options); ++k) {
            workers.emplace_back(work);
        }
        work();
    }
    terminal.ClearProgress();

    const auto good = static_cast<std::size_t>(std::count(succeeded.begin(), succeeded.end(), 1));
    if (options.inputs.size() > 1) {
        terminal.Print(good == options.inputs.size() ? Stream::Out : Stream::Err, "",
                       "共 " + std::to_string(options.inputs.size()) + " 个文件：成功 " +
                           std::to_string(good) + " 个，失败 " +
                           std::to_string(options.inputs.size() - good) + " 个。");
    }
    return good == options.inputs.size() ? kExitSuccess : kExitNotWritten;
}

}  // namespace

int RunConversions(const CliOptions& options, Terminal& terminal) {
    if (!command::IsFormatAvailable(options.format)) {
        terminal.Print(
            Stream::Err, "",
            "tarvoreport-cli: 此版本不能生成" + command::FormatName(options.format) + "报表");
        return kExitUsage;
    }
    PartialHeader fromFile;
    if (!options.headerFile.empty()) {
        try {
            fromFile = ReadHeaderFile(platform::PathFromUtf8(options.headerFile));
        } catch (const HeaderFileError& error) {
            terminal.Print(Stream::Err, "", std::string("tarvoreport-cli: ") + error.what());
            return kExitUsage;
        }
    }
    const reports::ReportHeader header =
        MergeHeader(fromFile, options.headerFields, TodayChineseDate());
    // The table never takes the place of a measurement file.
    if (!options.checks.reportFile.empty()) {
        const std::filesystem::path table = platform::PathFromUtf8(options.checks.reportFile);
        for (const std::string& input : options.inputs) {
            std::error_code error;
            if (std::filesystem::equivalent(table, platform::PathFromUtf8(input), error)) {
                terminal.Print(Stream::Err, "",
                               "tarvoreport-cli: 检查结果文件不能是测量文件：" + input);
                return kExitUsage;
            }
        }
    }
    // A limits file that cannot be used stops the command before any report.
    checks::GradeLimits limits;
    if (options.checks.Enabled()) {
        try {
            limits = checks::LimitsFor(GradeOfReports(header),
                                       platform::PathFromUtf8(options.checks.limitsFile));
        } catch (const checks::LimitsError& error) {
            terminal.Print(Stream::Err, "", std::string("tarvoreport-cli: ") + error.what());
            return kExitUsage;
        }
    }

    // Checked before the reports (which may mark what is over), listed after them.
    InputChecks checked;
    std::vector<checks::LimitMarks> marks;
    if (options.checks.Enabled()) {
        checked = CheckInputs(options, limits, GradeOfReports(header));
        if (options.checks.markLimits && options.format == reports::ReportFormat::Format3) {
            terminal.Print(Stream::Err, "",
                           "tarvoreport-cli: 报表格式3(XA)不标记超限数值（--mark-limits "
                           "只作用于报表格式1、2）");
        }
        if (options.checks.markLimits) {
            for (const checks::FileCheck& result : checked.results) {
                marks.emplace_back(result);
            }
        }
    }
    const int status =
        options.checks.checkOnly ? kExitSuccess : ConvertAll(options, header, marks, terminal);
    if (!options.checks.Enabled()) {
        return status;
    }
    const LimitCheckOutcome outcome = ReportLimitChecks(options, checked, terminal);
    if (status != kExitSuccess) {
        return status;
    }
    if (outcome.failed) {
        return kExitNotWritten;
    }
    return outcome.anyOver ? kExitOverLimit : kExitSuccess;
}

}  // namespace tarvo::cli
