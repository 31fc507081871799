#include "tarvo/cli/open_file.h"

#include <cstdlib>
#include <cstring>

#ifdef _WIN32
#include <windows.h>

#include <shellapi.h>  // after windows.h, which it builds on

#include "tarvo/platform/utf8_path.h"
#else
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <system_error>
#include <vector>

extern char** environ;
#endif

namespace tarvo::cli {

#ifdef _WIN32

std::string OpenWithDesktop(const std::string& path) {
    const std::wstring wide = platform::PathFromUtf8(path).wstring();
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", wide.c_str(), nullptr, nullptr, SW_SHOW));
    return result > 32 ? std::string{} : "无法打开“" + path + "”。";
}

#else

std::string OpenWithDesktop(const std::string& path) {
    const char* chosen = std::getenv("TARVO_OPEN_COMMAND");
    std::string opener = chosen != nullptr && *chosen != '\0' ? chosen : "xdg-open";
    // Handed over whole as one argument, never through a shell, and absolute,
    // so that a name beginning with "-" is not taken for an option.
    std::error_code absoluteError;
    const std::filesystem::path full = std::filesystem::absolute(path, absoluteError);
    std::string argument = absoluteError ? path : full.string();
    std::vector<char*> argv{opener.data(), argument.data(), nullptr};
    pid_t child = 0;
    const int error = posix_spawnp(&child, opener.c_str(), nullptr, nullptr, argv.data(), environ);
    if (error != 0) {
        return "无法启动“" + opener + "”打开报表：" + std::strerror(error);
    }
    // The opener hands the file to the desktop and ends; waiting for it keeps
    // no child behind and tells whether it found a program for the file.
    int status = 0;
    if (waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        return {};
    }
    return "“" + opener + "”未能打开“" + path + "”。";
}

#endif

}  // namespace tarvo::cli
