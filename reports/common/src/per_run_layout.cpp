#include "tarvo/reports/per_run_layout.h"

#include <future>
#include <utility>

#include "tarvo/platform/job_pool.h"
#include "tarvo/platform/utf8_path.h"
#include "tarvo/reports/xls_name.h"

namespace tarvo::reports {
namespace {

// A run whose build was handed to the worker threads.
class PendingRun final : public StartedRun {
  public:
    PendingRun(int runNumber, bool lastRun, std::future<BuiltRun> build)
        : StartedRun({}, runNumber, lastRun), built(std::move(build)) {}
    std::future<BuiltRun> built;
};

// Throws what stopped the build at `stage`, if it stopped there with an error.
void ThrowIfFailedAt(const BuiltRun& built, BuildStage stage) {
    if (built.reached == stage && built.error) {
        std::rethrow_exception(built.error);
    }
}

}  // namespace

RunBuildInputs BuildInputsOf(const WriterEnvironment& env) {
    return RunBuildInputs{env.header, env.templateDir, env.limitMarks};
}

RunEnd TakeBuiltRun(WriterEnvironment& env, const PerRunSteps& steps, int runNumber,
                    const std::function<BuiltRun()>& build) {
    Prompts& prompts = env.prompts;
    if (steps.nextRunMessage != nullptr && runNumber > 1) {
        prompts.ShowMessage(steps.nextRunMessage(runNumber), "", MessageIcon::None);
    }
    const BuiltRun built = build();
    ThrowIfFailedAt(built, BuildStage::Counting);
    // A run that cannot fit is refused before anyone is asked for a file name.
    if (!FitsOnASheet(prompts, runNumber, built.demand)) {
        return RunEnd::NotWritten;
    }

    SaveFileRequest request;
    request.runNumber = runNumber;
    request.perRun = true;
    const std::optional<std::string> chosen = prompts.AskSaveFile(request);
    if (!chosen) {
        if (steps.noFileMessage != nullptr) {
            prompts.ShowMessage(steps.noFileMessage, "", MessageIcon::None);
        }
        return prompts.LastSaveRefused() ? RunEnd::NotWritten : RunEnd::Skipped;
    }
    const std::string outputPath = WithXlsExtension(*chosen);

    WaitCursorScope waitCursor(prompts);
    if (!built.started) {
        prompts.ShowMessage(kSpreadsheetNotStarted, steps.notStartedCaption, steps.notStartedIcon);
        return RunEnd::NotWritten;
    }
    ThrowIfFailedAt(built, BuildStage::Opening);
    WarnOfPartsNotCarriedOver(prompts, steps.templateName, built.notCarriedOver);
    ThrowIfFailedAt(built, BuildStage::Checking);
    // The template's own rows below the run's move down too.
    if (!FitsOnASheet(prompts, runNumber, built.demandWithTemplate)) {
        return RunEnd::NotWritten;
    }
    ThrowIfFailedAt(built, BuildStage::Filling);

    sheet::xls::SaveEncodedWorkbook(built.workbook, platform::PathFromUtf8(outputPath));
    if (env.reportSaved) {
        env.reportSaved(outputPath);
    }
    return RunEnd::Written;
}

RunEnd WritePerRun(WriterEnvironment& env, const PerRunSteps& steps,
                   const intake::RunLines& runLines, int runNumber) {
    return TakeBuiltRun(env, steps, runNumber, [&] {
        return BuildRun(steps.build, BuildInputsOf(env), intake::PackedLines(runLines), runNumber);
    });
}

bool PerRunLayout::Prepare() {
    env_.templateDir = FindTemplateDir(steps_.templateName, env_.templateDir);
    return true;
}

std::unique_ptr<StartedRun> PerRunLayout::StartRun(intake::PackedLines lines, int runNumber,
                                                   bool lastRun) {
    if (env_.jobs == nullptr) {
        return LayoutWriter::StartRun(std::move(lines), runNumber, lastRun);
    }
    // The job owns everything it reads but the limit marks, which outlive the
    // command's pool and do not change while it runs. The build walks the run
    // as the cut packed it, and the job hands it back with the result.
    std::future<BuiltRun> built =
        env_.jobs->Submit([build = steps_.build, inputs = BuildInputsOf(env_),
                           lines = std::move(lines), runNumber]() mutable {
            BuiltRun result = BuildRun(build, inputs, lines, runNumber);
            result.packedLines = std::move(lines);
            return result;
        });
    return std::make_unique<PendingRun>(runNumber, lastRun, std::move(built));
}

RunEnd PerRunLayout::TakeRun(StartedRun& run) {
    auto* pending = dynamic_cast<PendingRun*>(&run);
    return TakeBuiltRun(env_, steps_, run.runNumber, [&] {
        if (pending == nullptr) {
            return BuildRun(steps_.build, BuildInputsOf(env_), run.lines, run.runNumber);
        }
        BuiltRun built = pending->built.get();
        run.lines = std::move(built.packedLines);  // back to the command, to be reused
        return built;
    });
}

}  // namespace tarvo::reports
