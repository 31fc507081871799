#include "tarvo/cli/terminal_prompts.h"

#include <system_error>

#ifdef _WIN32
#include <windows.h>
#endif

#include "tarvo/cli/open_file.h"
#include "tarvo/cli/output_names.h"
#include "tarvo/platform/utf8_path.h"

namespace tarvo::cli {

using platform::PathFromUtf8;

OutputClaims::OutputClaims(const std::vector<std::string>& inputs) {
    for (const auto& input : inputs) {
        inputs_.insert(Key(input));
    }
}

std::filesystem::path OutputClaims::Key(const std::string& path) {
    std::error_code error;
    std::filesystem::path key =
        std::filesystem::weakly_canonical(platform::PathFromUtf8(path), error);
    if (error) {
        key = std::filesystem::absolute(platform::PathFromUtf8(path), error).lexically_normal();
    }
#ifdef _WIN32
    // Windows takes names that differ only in case for the same file.
    std::wstring folded = key.wstring();
    CharLowerBuffW(folded.data(), static_cast<DWORD>(folded.size()));
    key = folded;
#endif
    return key;
}

OutputClaims::Claim OutputClaims::Take(const std::string& path) {
    const auto key = Key(path);
    std::lock_guard lock(mutex_);
    if (inputs_.contains(key)) {
        return Claim::IsInput;
    }
    return taken_.insert(key).second ? Claim::Granted : Claim::TakenByAnother;
}

void BatchProgress::FileProgress(unsigned long long done, unsigned long long total) {
    const int percent = total == 0 ? 100 : static_cast<int>(done * 100 / total);
    if (files_ > 1) {
        terminal_.ShowProgress("已完成 " + std::to_string(finished_.load()) + "/" +
                               std::to_string(files_) + " 个文件");
    } else {
        terminal_.ShowProgress("正在读取测量文件：" + std::to_string(percent) + "%");
    }
}

void BatchProgress::FileDone() {
    ++finished_;
    FileProgress(0, 0);
}

std::optional<std::string> TerminalPrompts::AskSaveFile(const reports::SaveFileRequest& request) {
    const std::string path =
        request.perRun ? RunReportPath(setup_.outputPattern, setup_.inputPath, request.runNumber)
                       : SingleReportPath(setup_.outputPattern, setup_.inputPath);
    std::string refusal;
    switch (claims_.Take(path)) {
        case OutputClaims::Claim::IsInput:
            refusal = "报表文件“" + path + "”是输入文件，未写出。";
            break;
        case OutputClaims::Claim::TakenByAnother:
            refusal = "报表文件“" + path + "”与本次生成的另一报表同名，未写出。";
            break;
        case OutputClaims::Claim::Granted: {
            std::error_code error;
            if (!setup_.force && std::filesystem::exists(platform::PathFromUtf8(path), error)) {
                refusal = "文件“" + path + "”已存在，未覆盖（要覆盖请加 --force）。";
            }
            break;
        }
    }
    lastSaveRefused_ = !refusal.empty();
    if (lastSaveRefused_) {
        Error(refusal);
        return std::nullopt;
    }
    return path;
}

void TerminalPrompts::ShowMessage(const std::string& text, const std::string& caption,
                                  reports::MessageIcon icon) {
    if (icon == reports::MessageIcon::Error) {
        ++failures_;
    }
    const bool problem =
        icon == reports::MessageIcon::Warning || icon == reports::MessageIcon::Error;
    const std::string shown = caption.empty() ? text : caption + "：" + text;
    terminal_.Print(problem ? Stream::Err : Stream::Out, setup_.messagePrefix, shown);
}

void TerminalPrompts::OpenWithDefaultProgram(const std::string& path) {
    // The report is written either way; a failed opener is only told.
    const std::string error = OpenWithDesktop(path);
    if (!error.empty()) {
        terminal_.Print(Stream::Err, setup_.messagePrefix, error);
    }
}

void TerminalPrompts::ReportWritten(const std::string& path) {
    terminal_.Print(Stream::Out, setup_.messagePrefix, "报表已写出：" + path);
}

void TerminalPrompts::Error(const std::string& text) {
    ++failures_;
    terminal_.Print(Stream::Err, setup_.messagePrefix, text);
}

}  // namespace tarvo::cli
