#pragma once
// The terminal the tool talks to. Every message is written whole under one
// lock, so messages of files converted in parallel never mix within a line.
// On a terminal, long work also shows a progress line, cleared before each
// message.
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>

namespace tarvo::cli {

enum class Stream { Out, Err };

class Terminal {
  public:
    Terminal(std::FILE* out, std::FILE* err);
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    // Writes `text`, every line of it after `prefix`, and a line end.
    void Print(Stream stream, const std::string& prefix, const std::string& text);
    // Shows the progress line (only when the error stream is a terminal, and
    // only once the work has taken a moment).
    void ShowProgress(const std::string& line);
    void ClearProgress();

  private:
    void ClearProgressLocked();
    std::mutex mutex_;
    std::FILE* out_;
    std::FILE* err_;
    bool progressAllowed_;
    bool progressShown_ = false;
    std::chrono::steady_clock::time_point started_;
    std::chrono::steady_clock::time_point lastProgress_{};
};

}  // namespace tarvo::cli
