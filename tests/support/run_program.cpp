#include "tarvo/testing/run_program.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "tarvo/testing/files.h"
#include "tarvo/testing/temp_folder.h"

#ifndef _WIN32
extern char** environ;
#endif

namespace tarvo::test_support {

namespace fs = std::filesystem;

namespace {

#ifdef _WIN32

std::wstring Wide(const std::string& text) {
    const int length =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                        length);
    return wide;
}

// One argument quoted so that the C runtime of the child splits it back out
// unchanged (backslashes count only before a quote).
std::wstring QuotedArgument(const std::wstring& argument) {
    if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos) {
        return argument;
    }
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        quoted += c;
        backslashes = 0;
    }
    quoted.append(backslashes * 2, L'\\');
    quoted += L'"';
    return quoted;
}

int Run(const fs::path& program, const std::vector<std::string>& arguments,
        const ProgramOptions& options, const fs::path& outFile, const fs::path& errFile) {
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE out = CreateFileW(outFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited,
                             CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    HANDLE err = options.errorsIntoOutput
                     ? out
                     : CreateFileW(errFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited,
                                   CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    std::wstring commandLine = QuotedArgument(program.wstring());
    for (const auto& argument : arguments) {
        commandLine += L" " + QuotedArgument(Wide(argument));
    }
    // The environment block: the extra entries, then this process's own.
    std::wstring environment;
    for (const auto& entry : options.environment) {
        environment += Wide(entry) + L'\0';
    }
    if (wchar_t* own = GetEnvironmentStringsW()) {
        for (const wchar_t* entry = own; *entry != L'\0'; entry += wcslen(entry) + 1) {
            environment += std::wstring(entry) + L'\0';
        }
        FreeEnvironmentStringsW(own);
    }
    environment += L'\0';

    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION child{};
    int status = -1;
    if (CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                       CREATE_UNICODE_ENVIRONMENT, environment.data(),
                       options.folder.empty() ? nullptr : options.folder.c_str(), &startup,
                       &child)) {
        WaitForSingleObject(child.hProcess, INFINITE);
        DWORD code = 0;
        GetExitCodeProcess(child.hProcess, &code);
        status = static_cast<int>(code);
        CloseHandle(child.hThread);
        CloseHandle(child.hProcess);
    }
    CloseHandle(out);
    if (err != out) {
        CloseHandle(err);
    }
    return status;
}

#else

int Run(const fs::path& program, const std::vector<std::string>& arguments,
        const ProgramOptions& options, const fs::path& outFile, const fs::path& errFile) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!options.folder.empty()) {
        posix_spawn_file_actions_addchdir_np(&actions, options.folder.c_str());
    }
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    if (options.errorsIntoOutput) {
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    } else {
        posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
    }
    std::vector<std::string> argvText{program.string()};
    argvText.insert(argvText.end(), arguments.begin(), arguments.end());
    std::vector<std::string> envText(options.environment);
    for (char** e = environ; *e != nullptr; ++e) {
        envText.emplace_back(*e);
    }
    std::vector<char*> argv, envp;
    for (auto& a : argvText) {
        argv.push_back(a.data());
    }
    for (auto& e : envText) {
        envp.push_back(e.data());
    }
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    int status = -1;
    pid_t child = 0;
    if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
        int waited = 0;
        waitpid(child, &waited, 0);
        status = WIFEXITED(waited) ? WEXITSTATUS(waited) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    return status;
}

#endif

}  // namespace

ProgramResult RunProgram(const fs::path& program, const std::vector<std::string>& arguments,
                         const ProgramOptions& options) {
    const TempFolder capture("tarvo-program-output");
    const fs::path outFile = capture.Path() / "stdout.txt";
    const fs::path errFile = capture.Path() / "stderr.txt";
    ProgramResult result;
    result.status = Run(program, arguments, options, outFile, errFile);
    result.out = ReadAll(outFile);
    if (!options.errorsIntoOutput) {
        result.err = ReadAll(errFile);
    }
    return result;
}

ProgramResult RunPython(const fs::path& script, const std::vector<std::string>& arguments,
                        const ProgramOptions& options) {
    std::vector<std::string> all{script.string()};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return RunProgram("/usr/bin/python3", all, options);
}

}  // namespace tarvo::test_support
