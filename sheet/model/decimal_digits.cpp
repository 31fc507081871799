#include "decimal_digits.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace tarvo::sheet::detail {
namespace {

void Trim(DecimalDigits& number) {
    while (!number.digits.empty() && number.digits.back() == '0') {
        number.digits.pop_back();
    }
    std::size_t lead = 0;
    while (lead < number.digits.size() && number.digits[lead] == '0') {
        ++lead;
    }
    number.digits.erase(0, lead);
    number.pointPosition -= static_cast<int>(lead);
    if (number.digits.empty()) {
        number.negative = false;
        number.pointPosition = 0;
    }
}

// Keeps the first `keep` digits, rounding half away from zero.
void KeepDigits(DecimalDigits& number, long keep) {
    if (number.IsZero() || keep >= static_cast<long>(number.digits.size())) {
        return;
    }
    if (keep < 0) {
        number.digits.clear();
        Trim(number);
        return;
    }
    const bool up = number.digits[static_cast<std::size_t>(keep)] >= '5';
    number.digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        long i = keep - 1;
        while (i >= 0 && number.digits[static_cast<std::size_t>(i)] == '9') {
            number.digits[static_cast<std::size_t>(i)] = '0';
            --i;
        }
        if (i < 0) {
            number.digits.insert(number.digits.begin(), '1');
            ++number.pointPosition;
        } else {
            ++number.digits[static_cast<std::size_t>(i)];
        }
    }
    Trim(number);
}

std::string IntegerPart(const DecimalDigits& number) {
    if (number.pointPosition <= 0) {
        return "0";
    }
    std::string out;
    for (int i = 0; i < number.pointPosition; ++i) {
        out += i < static_cast<int>(number.digits.size())
                   ? number.digits[static_cast<std::size_t>(i)]
                   : '0';
    }
    return out;
}

std::string FractionDigits(const DecimalDigits& number, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        const int index = number.pointPosition + i;
        out += index >= 0 && index < static_cast<int>(number.digits.size())
                   ? number.digits[static_cast<std::size_t>(index)]
                   : '0';
    }
    return out;
}

std::string Group(const std::string& integer) {
    std::string out;
    const int n = static_cast<int>(integer.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) {
            out += ',';
        }
        out += integer[static_cast<std::size_t>(i)];
    }
    return out;
}

}  // namespace

DecimalDigits ToDecimal15(double value) {
    DecimalDigits number;
    if (value == 0.0 || !std::isfinite(value)) {
        return number;
    }
    // The digits of "%.14e", made without the C library: its printf writes
    // the decimal point of the user's locale (a comma in German or French).
    char buffer[40];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
    const char* p = buffer;
    if (*p == '-') {
        number.negative = true;
        ++p;
    }
    for (; *p != 'e'; ++p) {
        if (*p != '.') {
            number.digits += *p;
        }
    }
    ++p;  // past the 'e'
    if (*p == '+') {
        ++p;
    }
    int exponent = 0;
    std::from_chars(p, written.ptr, exponent);
    number.pointPosition = exponent + 1;
    Trim(number);
    return number;
}

void RoundToPlaces(DecimalDigits& number, int decimals) {
    KeepDigits(number, static_cast<long>(number.pointPosition) + decimals);
}

void RoundToSignificant(DecimalDigits& number, int significant) {
    KeepDigits(number, significant);
}

std::string FixedText(const DecimalDigits& number, int decimals, bool thousands) {
    DecimalDigits rounded = number;
    RoundToPlaces(rounded, decimals);
    std::string out = rounded.negative ? "-" : "";
    const std::string integer = IntegerPart(rounded);
    out += thousands ? Group(integer) : integer;
    if (decimals > 0) {
        out += '.';
        out += FractionDigits(rounded, decimals);
    }
    return out;
}

std::string PlainText(const DecimalDigits& number) {
    const int decimals = std::max(0, static_cast<int>(number.digits.size()) - number.pointPosition);
    return FixedText(number, decimals);
}

std::string ScientificText(DecimalDigits number, int significant) {
    if (number.IsZero()) {
        return "0E+00";
    }
    RoundToSignificant(number, significant);
    const int exponent = number.pointPosition - 1;
    std::string out = number.negative ? "-" : "";
    out += number.digits[0];
    if (number.digits.size() > 1) {
        out += '.';
        out += number.digits.substr(1);
    }
    const int magnitude = std::abs(exponent);
    out += exponent < 0 ? "E-" : "E+";
    if (magnitude < 10) {
        out += '0';
    }
    char buffer[8];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, magnitude);
    return out.append(buffer, written.ptr);
}

double ToDouble(const DecimalDigits& number) {
    if (number.IsZero()) {
        return 0.0;
    }
    // from_chars reads the point as '.', whatever the locale (strtod would not).
    const std::string text = (number.negative ? "-0." : "0.") + number.digits + "e" +
                             std::to_string(number.pointPosition);
    double value = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Beyond the range of a double: what strtod gives, the infinity or zero
        // of the number's sign.
        const double magnitude = number.pointPosition > 0 ? HUGE_VAL : 0.0;
        return number.negative ? -magnitude : magnitude;
    }
    return value;
}

}  // namespace tarvo::sheet::detail
