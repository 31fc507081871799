#include "sheet_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace tarvo::reports::record_book {

std::string FixedText(double value) {
    // "%f" of the largest double is 316 characters with its sign and decimals.
    char buffer[400];
    if (std::isfinite(value)) {
        // The same correctly rounded digits as "%f", several times faster and
        // always with a decimal point, whatever the locale.
        const auto result =
            std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
        return std::string(buffer, result.ptr);
    }
    const int length = std::snprintf(buffer, sizeof buffer, "%f", value);
    return length < 0 ? std::string() : std::string(buffer, static_cast<std::size_t>(length));
}

std::string DecimalText(long long value) {
    return std::to_string(value);
}

}  // namespace tarvo::reports::record_book
