#pragma once
// A layout that writes every run into a workbook of its own (Formats 2 and 3):
// each run asks for its own file, and nothing is left to finish at the end.
#include <memory>
#include <string>

#include "tarvo/reports/layout_writer.h"
#include "tarvo/reports/writer_environment.h"

namespace tarvo::reports {

// The layout's writer of one run; `env.templateDir` is the template's folder.
using RunWriter = RunEnd (*)(WriterEnvironment& env, const intake::RunLines& runLines,
                             int runNumber);

class PerRunLayout : public LayoutWriter {
  public:
    PerRunLayout(std::string templateName, RunWriter writeRun, WriterEnvironment env)
        : templateName_(std::move(templateName)), writeRun_(writeRun), env_(std::move(env)) {}

    // Finds the template before anyone is asked for a file (throws TemplateNotFound).
    bool Prepare() override;
    RunEnd TakeRun(StartedRun& run) override;
    void Finish() override {}

  private:
    std::string templateName_;
    RunWriter writeRun_;
    WriterEnvironment env_;
};

}  // namespace tarvo::reports
