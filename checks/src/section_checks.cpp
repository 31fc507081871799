// The forward/backward pairs of a file's runs and their discrepancies.
#include <cmath>

#include "tarvo/checks/limit_checks.h"

namespace tarvo::checks {

void CheckSections(const std::vector<RunSummary>& runs, const GradeLimits& limits,
                   std::vector<CheckItem>& items) {
    if (!limits.forwardBackwardC) {
        return;
    }
    std::vector<bool> paired(runs.size(), false);
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const RunSummary& forward = runs[i];
        const std::string& from = forward.startPoint;
        const std::string& to = forward.endPoint;
        if (paired[i] || from.empty() || to.empty() || from == to) {
            continue;
        }
        for (std::size_t j = i + 1; j < runs.size(); ++j) {
            const RunSummary& backward = runs[j];
            if (paired[j] || backward.startPoint != to || backward.endPoint != from) {
                continue;
            }
            paired[i] = paired[j] = true;
            CheckItem item;
            item.quantity = Quantity::ForwardBackward;
            item.runNumber = forward.runNumber;
            item.otherRunNumber = backward.runNumber;
            item.section = from + "-" + to;
            item.kilometres = (forward.lengthMetres + backward.lengthMetres) / 2 / 1000;
            item.value = (forward.heightDifferenceMetres + backward.heightDifferenceMetres) * 1000;
            item.coefficient = *limits.forwardBackwardC;
            const double limit = item.coefficient * std::sqrt(item.kilometres);
            item.lowest = -limit;
            item.highest = limit;
            item.over = std::abs(item.value) > limit + kLimitSlack;
            items.push_back(item);
            break;
        }
    }
}

}  // namespace tarvo::checks
