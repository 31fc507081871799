#pragma once
// The person the report command asks, on a terminal: the header comes from
// the options, each save dialog is answered from the output pattern (refusing
// an existing file without --force), messages go to the terminal.
#include <atomic>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "tarvo/cli/terminal.h"
#include "tarvo/reports/prompts.h"

namespace tarvo::cli {

// The report files handed out during one invocation, shared by every input:
// two inputs never write one file, and no report replaces an input.
class OutputClaims {
  public:
    explicit OutputClaims(const std::vector<std::string>& inputs);
    enum class Claim { Granted, IsInput, TakenByAnother };
    Claim Take(const std::string& path);

  private:
    static std::filesystem::path Key(const std::string& path);
    std::mutex mutex_;
    std::set<std::filesystem::path> inputs_;
    std::set<std::filesystem::path> taken_;
};

// Progress of all inputs together, for the terminal's progress line.
class BatchProgress {
  public:
    BatchProgress(Terminal& terminal, std::size_t files) : terminal_(terminal), files_(files) {}
    void FileProgress(unsigned long long done, unsigned long long total);
    void FileDone();

  private:
    Terminal& terminal_;
    std::size_t files_;
    std::atomic<std::size_t> finished_{0};
};

struct TerminalPromptsSetup {
    std::string messagePrefix;  // "name: " when several inputs are converted
    reports::ReportHeader header;
    std::string inputPath;
    std::string outputPattern;
    bool force = false;
};

class TerminalPrompts : public reports::Prompts {
  public:
    TerminalPrompts(Terminal& terminal, OutputClaims& claims, BatchProgress& progress,
                    TerminalPromptsSetup setup)
        : terminal_(terminal), claims_(claims), progress_(progress), setup_(std::move(setup)) {}

    std::optional<reports::ReportHeader> AskHeader() override { return setup_.header; }
    std::optional<std::string> AskSaveFile(const reports::SaveFileRequest& request) override;
    bool LastSaveRefused() const override { return lastSaveRefused_; }
    void ShowMessage(const std::string& text, const std::string& caption,
                     reports::MessageIcon icon) override;
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}
    void OpenWithDefaultProgram(const std::string& path) override;
    void Progress(unsigned long long done, unsigned long long total) override {
        progress_.FileProgress(done, total);
    }
    void ReportWritten(const std::string& path) override;

    // Report files refused (existing without --force, or named twice) and
    // errors told (a writer refusing a run, a failed command …).
    int Failures() const { return failures_; }
    // Tells an error; it counts as a failure.
    void Error(const std::string& text);

  private:
    Terminal& terminal_;
    OutputClaims& claims_;
    BatchProgress& progress_;
    bool lastSaveRefused_ = false;
    TerminalPromptsSetup setup_;
    int failures_ = 0;
};

}  // namespace tarvo::cli
