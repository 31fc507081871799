#include "tarvo/testing/office_conversion.h"

#include <chrono>
#include <thread>
#include <vector>

#include "tarvo/testing/files.h"
#include "tarvo/testing/run_program.h"
#include "tarvo/testing/started_program.h"
#include "tarvo/testing/temp_folder.h"

namespace tarvo::test_support {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kAttempts = 3;
constexpr auto kTimeLimit = std::chrono::seconds(180);
// After the converter returned, its helpers may go on for a moment.
constexpr auto kHelpersGrace = std::chrono::seconds(3);

// Runs soffice once in a process group of its own; its exit status, or -1
// when it could not start or ran out of time (the group is then killed).
int RunOnce(const std::vector<std::string>& args, const fs::path& logFile, std::string& note) {
    StartedProgram office(args, {logFile, true});
    if (!office.Started()) {
        note = "cannot start " + args[0];
        return -1;
    }
    const auto deadline = Clock::now() + kTimeLimit;
    while (!office.Ended()) {
        if (Clock::now() > deadline) {
            office.Kill();
            office.Wait();
            note = "LibreOffice ran out of time and was stopped";
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Helpers left in the group would still write into the profile.
    const auto graceEnd = Clock::now() + kHelpersGrace;
    while (office.GroupAlive() && Clock::now() < graceEnd) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (office.GroupAlive()) {
        office.Kill();
    }
    return office.Wait().status;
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
