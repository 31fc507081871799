// A measurement file's runs, decoded and checked one by one as they are cut.
#include "tarvo/checks/check_file.h"

#include <algorithm>

namespace tarvo::checks {

namespace {

FileCheck CheckDecoded(std::vector<RunStations> runs, std::string_view grade,
                       const GradeLimits& limits) {
    FileCheck check;
    check.grade = std::string(grade);
    check.limits = limits;
    for (const RunStations& run : runs) {
        CheckRun(run, limits, check.items);
        if (!run.doubleRead) {
            check.singleReadRuns.push_back(run.runNumber);
        }
    }
    CheckSections(runs, limits, check.items);
    return check;
}

}  // namespace

std::size_t FileCheck::OverCount() const {
    return static_cast<std::size_t>(
        std::count_if(items.begin(), items.end(), [](const CheckItem& item) { return item.over; }));
}

FileCheck CheckRuns(const std::vector<intake::RunLines>& runs, const std::vector<int>& runNumbers,
                    std::string_view grade, const GradeLimits& limits) {
    std::vector<RunStations> decoded;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        decoded.push_back(DecodeRunStations(runs[i], i < runNumbers.size() ? runNumbers[i] : 0));
    }
    return CheckDecoded(std::move(decoded), grade, limits);
}

FileCheck CheckMeasurementFile(const std::filesystem::path& path, std::string_view grade,
                               const GradeLimits& limits) {
    std::vector<RunStations> decoded;
    if (!limits.ChecksNothing()) {
        intake::CutRunsCallbacks callbacks;
        // Only the decoded stations are kept, never a run's lines.
        callbacks.consumeRun = [&](intake::RunLines& lines, int runNumber, bool) {
            decoded.push_back(DecodeRunStations(lines, runNumber));
        };
        const intake::CutResult result = intake::CutRuns(path, callbacks);
        if (result == intake::CutResult::FileNotOpened || result == intake::CutResult::ReadFailed) {
            FileCheck unreadable;
            unreadable.grade = std::string(grade);
            unreadable.limits = limits;
            unreadable.readable = false;
            return unreadable;
        }
    }
    return CheckDecoded(std::move(decoded), grade, limits);
}

}  // namespace tarvo::checks
