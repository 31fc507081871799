#include "sheet_text.h"

#include <charconv>

namespace tarvo::reports::record_book {

std::string FixedText(double value) {
    // "%f" of the largest double is 316 characters with its sign and decimals.
    // The same correctly rounded digits as "%f" (and "inf", "nan" alike),
    // several times faster and always with a decimal point, whatever the locale.
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    return std::string(buffer, result.ptr);
}

std::string DecimalText(long long value) {
    return std::to_string(value);
}

}  // namespace tarvo::reports::record_book
