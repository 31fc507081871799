#pragma once
// Checking a whole measurement file: its runs cut as the report command cuts
// them, each decoded and checked, then the forward/backward pairs among them.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tarvo/checks/limit_checks.h"
#include "tarvo/checks/limits.h"
#include "tarvo/intake/run_cutting.h"

namespace tarvo::checks {

// Which items a check keeps: every one (for the table of every item) or only
// those over their limits (a listing, marks, a warning), which a long file
// needs far less memory for.
enum class ItemsKept { All, OverOnly };

struct FileCheck {
    std::string grade;
    GradeLimits limits;
    bool readable = true;             // false: the file could not be read, nothing checked
    std::size_t checkedCount = 0;     // checks made, kept or not
    std::vector<CheckItem> items;     // the items kept, in run and station order
    std::vector<int> singleReadRuns;  // run numbers of the runs read as single-read

    std::size_t OverCount() const;
    bool AnyOver() const { return OverCount() > 0; }
};

// Checks the runs already cut (tests, and callers that hold them).
FileCheck CheckRuns(const std::vector<intake::RunLines>& runs, const std::vector<int>& runNumbers,
                    std::string_view grade, const GradeLimits& limits,
                    ItemsKept kept = ItemsKept::All);

// Cuts the file into runs and checks each as it is cut (no run's lines or
// stations are kept). Nothing is checked when the limits check nothing (a
// grade without defaults and no limits file).
// `everyItem`, when given, is handed every item as it is made, kept or not
// (so a table of every item can be written without holding them all).
FileCheck CheckMeasurementFile(const std::filesystem::path& path, std::string_view grade,
                               const GradeLimits& limits, ItemsKept kept = ItemsKept::All,
                               const std::function<void(const CheckItem&)>& everyItem = {});

}  // namespace tarvo::checks
