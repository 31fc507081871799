#include "tarvo/cli/terminal.h"

#ifdef _WIN32
#include <io.h>
#define TARVO_ISATTY _isatty
#define TARVO_FILENO _fileno
#else
#include <unistd.h>
#define TARVO_ISATTY isatty
#define TARVO_FILENO fileno
#endif

namespace tarvo::cli {

namespace {
constexpr auto kProgressDelay = std::chrono::milliseconds(500);
constexpr auto kProgressInterval = std::chrono::milliseconds(100);
}  // namespace

Terminal::Terminal(std::FILE* out, std::FILE* err)
    : out_(out),
      err_(err),
      progressAllowed_(TARVO_ISATTY(TARVO_FILENO(err)) != 0),
      started_(std::chrono::steady_clock::now()) {}

void Terminal::Print(Stream stream, const std::string& prefix, const std::string& text) {
    std::string whole;
    std::size_t start = 0;
    for (;;) {
        const auto end = text.find('\n', start);
        whole += prefix;
        whole += text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        whole += '\n';
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    std::lock_guard lock(mutex_);
    ClearProgressLocked();
    std::FILE* file = stream == Stream::Out ? out_ : err_;
    std::fwrite(whole.data(), 1, whole.size(), file);
    std::fflush(file);
}

void Terminal::ShowProgress(const std::string& line) {
    if (!progressAllowed_) {
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    std::lock_guard lock(mutex_);
    if (now - started_ < kProgressDelay || now - lastProgress_ < kProgressInterval) {
        return;
    }
    lastProgress_ = now;
    const std::string shown = "\r\033[K" + line;
    std::fwrite(shown.data(), 1, shown.size(), err_);
    std::fflush(err_);
    progressShown_ = true;
}

void Terminal::ClearProgress() {
    std::lock_guard lock(mutex_);
    ClearProgressLocked();
}

void Terminal::ClearProgressLocked() {
    if (progressShown_) {
        std::fputs("\r\033[K", err_);
        std::fflush(err_);
        progressShown_ = false;
    }
}

}  // namespace tarvo::cli
