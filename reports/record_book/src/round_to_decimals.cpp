#include "tarvo/reports/record_book/round_to_decimals.h"

#include <cmath>
#include <cstdint>

namespace tarvo::reports::record_book {

namespace {

// Integer part, truncated toward zero.
std::int64_t Whole(double value) {
    return static_cast<std::int64_t>(value);
}

}  // namespace

double RoundToDecimals(double value, int decimals) {
    std::int64_t p = 1;
    for (int i = 0; i < decimals; ++i) {
        p *= 10;
    }
    const double scaled = static_cast<double>(p) * value;
    // Past this size a double has no decimals left to round, and its integer
    // part would not fit the integer arithmetic below.
    if (!(std::fabs(scaled * 10.0) < 9.0e18)) {
        return value;
    }
    // The digit after the last one kept.
    const std::int64_t digit = Whole(scaled * 10.0) % 10;
    double rounded = value;
    std::int64_t kept = 0;  // the kept decimals as an integer
    if (digit >= 5 || digit <= -5) {
        const double step = value < 0 ? -1.0 : 1.0;
        rounded = (scaled + step) / static_cast<double>(p);
        kept = Whole(scaled + step) % p;
    } else {
        kept = Whole(scaled) % p;
    }
    return static_cast<double>(Whole(rounded)) +
           static_cast<double>(kept) * 1.0 / static_cast<double>(p);
}

}  // namespace tarvo::reports::record_book
