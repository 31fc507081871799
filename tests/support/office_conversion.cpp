#include "tarvo/testing/office_conversion.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "tarvo/testing/temp_folder.h"

extern char** environ;

namespace tarvo::test_support {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kAttempts = 3;
constexpr auto kTimeLimit = std::chrono::seconds(180);
// After the converter returned, its helpers may go on for a moment.
constexpr auto kHelpersGrace = std::chrono::seconds(3);

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool GroupAlive(pid_t group) {
    return kill(-group, 0) == 0;
}

// Runs soffice once in a process group of its own; its exit status, or -1
// when it could not start or ran out of time (the group is then killed).
int RunOnce(const std::vector<std::string>& args, const fs::path& logFile, std::string& note) {
    std::vector<char*> argv;
    std::vector<std::string> owned = args;
    for (auto& a : owned) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);

    pid_t child = 0;
    const int started = posix_spawnp(&child, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) {
        note = "cannot start " + args[0];
        return -1;
    }

    int status = 0;
    const auto deadline = Clock::now() + kTimeLimit;
    bool finished = false;
    while (!finished) {
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child) {
            finished = true;
        } else if (done < 0 || Clock::now() > deadline) {
            kill(-child, SIGKILL);
            waitpid(child, &status, 0);
            note = "LibreOffice ran out of time and was stopped";
            return -1;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    // Helpers left in the group would still write into the profile.
    const auto graceEnd = Clock::now() + kHelpersGrace;
    while (GroupAlive(child) && Clock::now() < graceEnd) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (GroupAlive(child)) {
        kill(-child, SIGKILL);  // the group's id stays taken while a member lives
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

OfficeConversion ConvertWithOffice(const fs::path& source, const std::string& filter,
                                   const fs::path& outdir, const fs::path& expected) {
    OfficeConversion result;
    result.output =
        expected.empty()
            ? outdir / (source.stem().string() + "." + filter.substr(0, filter.find(':')))
            : expected;
    std::error_code ec;
    fs::create_directories(outdir, ec);
    fs::remove(result.output, ec);  // an old file must not pass for a new one

    for (int attempt = 1; attempt <= kAttempts && !result.ok; ++attempt) {
        const TempFolder profile("tarvo-office-profile");
        const fs::path logFile = profile.Path() / "soffice.log";
        const std::vector<std::string> args{
            "soffice",       "-env:UserInstallation=file://" + (profile.Path() / "user").string(),
            "--headless",    "--norestore",
            "--nolockcheck", "--convert-to",
            filter,          "--outdir",
            outdir.string(), source.string()};
        std::string note;
        const int status = RunOnce(args, logFile, note);
        result.ok = status == 0 && fs::exists(result.output, ec);
        result.lastAttempt = ReadAll(logFile);
        result.log += "attempt " + std::to_string(attempt) + ": exit " + std::to_string(status) +
                      (note.empty() ? "" : " (" + note + ")") + "\n" + result.lastAttempt;
    }
    if (!result.ok) {
        result.log +=
            "no " + result.output.string() + " after " + std::to_string(kAttempts) + " attempts\n";
    }
    return result;
}

}  // namespace tarvo::test_support
