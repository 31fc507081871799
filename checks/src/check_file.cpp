// A measurement file's runs, decoded and checked one by one as they are cut:
// only the items kept and a summary of each run outlive the run.
#include "tarvo/checks/check_file.h"

#include <algorithm>
#include <utility>

namespace tarvo::checks {

namespace {

class FileChecker {
  public:
    FileChecker(std::string_view grade, const GradeLimits& limits, ItemsKept kept,
                std::function<void(const CheckItem&)> everyItem = {})
        : kept_(kept), everyItem_(std::move(everyItem)) {
        check_.grade = std::string(grade);
        check_.limits = limits;
    }

    void Take(const intake::RunLines& lines, int runNumber) {
        const RunStations run = DecodeRunStations(lines, runNumber);
        const std::size_t before = check_.items.size();
        CheckRun(run, check_.limits, check_.items);
        Keep(before);
        if (!run.doubleRead) {
            check_.singleReadRuns.push_back(run.runNumber);
        }
        summaries_.push_back(Summarise(run));
    }

    FileCheck Finish() {
        const std::size_t before = check_.items.size();
        CheckSections(summaries_, check_.limits, check_.items);
        Keep(before);
        return std::move(check_);
    }

    FileCheck& Check() { return check_; }

  private:
    // Counts the items added since `before` and drops those within their
    // limits unless every item is kept.
    void Keep(std::size_t before) {
        auto& items = check_.items;
        check_.checkedCount += items.size() - before;
        if (everyItem_) {
            for (std::size_t i = before; i < items.size(); ++i) {
                everyItem_(items[i]);
            }
        }
        if (kept_ == ItemsKept::OverOnly) {
            items.erase(
                std::remove_if(items.begin() + static_cast<std::ptrdiff_t>(before), items.end(),
                               [](const CheckItem& item) { return !item.over; }),
                items.end());
        }
    }

    ItemsKept kept_;
    std::function<void(const CheckItem&)> everyItem_;
    FileCheck check_;
    std::vector<RunSummary> summaries_;
};

}  // namespace

std::size_t FileCheck::OverCount() const {
    return static_cast<std::size_t>(
        std::count_if(items.begin(), items.end(), [](const CheckItem& item) { return item.over; }));
}

FileCheck CheckRuns(const std::vector<intake::RunLines>& runs, const std::vector<int>& runNumbers,
                    std::string_view grade, const GradeLimits& limits, ItemsKept kept) {
    FileChecker checker(grade, limits, kept);
    for (std::size_t i = 0; i < runs.size(); ++i) {
        checker.Take(runs[i], i < runNumbers.size() ? runNumbers[i] : 0);
    }
    return checker.Finish();
}

FileCheck CheckMeasurementFile(const std::filesystem::path& path, std::string_view grade,
                               const GradeLimits& limits, ItemsKept kept,
                               const std::function<void(const CheckItem&)>& everyItem) {
    FileChecker checker(grade, limits, kept, everyItem);
    if (limits.ChecksNothing()) {
        return checker.Finish();
    }
    intake::CutRunsCallbacks callbacks;
    callbacks.consumeRun = [&](intake::RunLines& lines, int runNumber, bool) {
        checker.Take(lines, runNumber);
    };
    const intake::CutResult result = intake::CutRuns(path, callbacks);
    if (result == intake::CutResult::FileNotOpened || result == intake::CutResult::ReadFailed) {
        FileCheck unreadable;
        unreadable.grade = std::string(grade);
        unreadable.limits = limits;
        unreadable.readable = false;
        return unreadable;
    }
    return checker.Finish();
}

}  // namespace tarvo::checks
