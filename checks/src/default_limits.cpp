// The program's own limits table, compiled in from limits.txt.
#include "tarvo/checks/limits.h"

namespace tarvo::checks {

std::string_view DefaultLimitsText() {
    static constexpr std::string_view kText =
#include "default_limits_text.inc"
        ;
    return kText;
}

}  // namespace tarvo::checks
