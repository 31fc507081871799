#pragma once
// A layout that writes every run into a workbook of its own (Formats 2 and 3):
// each run asks for its own file, and nothing is left to finish at the end.
//
// A run is built apart from its prompts: as soon as it is cut, its workbook
// is filled and encoded on the command's worker threads (BuiltRun); when it
// is taken, in file order, the person is asked exactly what building it in
// place would have asked, in the same order, and the encoded file is saved
// where they chose. Runs of one command share nothing they change.
#include <functional>
#include <memory>
#include <string>

#include "tarvo/reports/built_run.h"
#include "tarvo/reports/layout_writer.h"
#include "tarvo/reports/prompts.h"
#include "tarvo/reports/writer_environment.h"

namespace tarvo::reports {

// What sets one layout's runs apart: its template, its build, and the few
// prompts only some layouts have.
struct PerRunSteps {
    const char* templateName;
    RunBuild build;
    // The message before every run after the first; null: none.
    std::string (*nextRunMessage)(int runNumber) = nullptr;
    // Shown when the save dialog gives no file; null: nothing.
    const char* noFileMessage = nullptr;
    // The message box telling that the engine did not start.
    const char* notStartedCaption = "";
    MessageIcon notStartedIcon = MessageIcon::Error;
};

// The read-only inputs of the runs' builds.
RunBuildInputs BuildInputsOf(const WriterEnvironment& env);

// The in-order part of one run: the run's prompts, in their order, around
// the build that `built` yields (called once, after the first message), and
// the encoded workbook saved atomically where the person chose; what the
// build threw is thrown at the prompt where building in place would have
// thrown it, and nothing is saved.
RunEnd TakeBuiltRun(WriterEnvironment& env, const PerRunSteps& steps, int runNumber,
                    const std::function<BuiltRun()>& built);

// One run built on the calling thread and taken (the layouts' one-run writers).
RunEnd WritePerRun(WriterEnvironment& env, const PerRunSteps& steps,
                   const intake::RunLines& runLines, int runNumber);

class PerRunLayout : public LayoutWriter {
  public:
    PerRunLayout(const PerRunSteps& steps, WriterEnvironment env)
        : steps_(steps), env_(std::move(env)) {}

    // Finds the template before anyone is asked for a file (throws TemplateNotFound).
    bool Prepare() override;
    // Hands the run's build to `env.jobs` (without a pool, TakeRun builds it).
    std::unique_ptr<StartedRun> StartRun(intake::PackedLines lines, int runNumber,
                                         bool lastRun) override;
    RunEnd TakeRun(StartedRun& run) override;
    void Finish() override {}

  private:
    PerRunSteps steps_;
    WriterEnvironment env_;
};

}  // namespace tarvo::reports
