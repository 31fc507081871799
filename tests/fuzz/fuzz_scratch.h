#pragma once
// The per-process folder the fuzz bodies save into, and how the scripted
// person answers the writers and the report command there.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tarvo/reports/prompts.h"
#include "tarvo/testing/scripted_prompts.h"

namespace tarvo::testing {

// Aborts with the finding (libFuzzer then keeps the input as a crash).
[[noreturn]] void Finding(std::string_view what);

// A folder of this process, on a memory file system where there is one (the
// writers flush every save to disk), removed when the process ends.
class FuzzScratch {
  public:
    static const FuzzScratch& Get();
    ~FuzzScratch();
    FuzzScratch(const FuzzScratch&) = delete;
    FuzzScratch& operator=(const FuzzScratch&) = delete;

    std::filesystem::path root;
    std::filesystem::path reports;         // every report is saved here
    std::filesystem::path templates;       // fuzzed templates are placed here
    std::filesystem::path builtTemplates;  // the templates the build made

  private:
    FuzzScratch();
};

// Checks a saved report reads back with our reader; removes it.
void CheckSavedReport(const std::filesystem::path& path);

// Sets `prompts` to answer every dialog at once: a header of Chinese texts,
// a numbered report file in `folder`. Every message must carry Chinese text:
// one that does not is an exception's own English text the program let
// through. Opening a file is a finding too.
void AnswerEveryDialog(test_support::ScriptedPrompts& prompts, const std::filesystem::path& folder);

reports::ReportHeader FuzzHeader();

}  // namespace tarvo::testing
