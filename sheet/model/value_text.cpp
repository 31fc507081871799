// Value texts: error names, the plain-decimal rule for typed texts, and the
// text a number shows under a number format.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <string>

#include "decimal_digits.h"
#include "tarvo/sheet/model.h"

namespace tarvo::sheet {
namespace {

using detail::DecimalDigits;

// General in a column of default width: integers of up to 11 digits as they
// are, other numbers to at most 10 significant digits, scientific notation
// for numbers of 1E+11 and more or below 0.0001.
std::string GeneralText(double value) {
    DecimalDigits number = detail::ToDecimal15(value);
    if (number.IsZero()) {
        return "0";
    }
    if (number.pointPosition > 11 || number.pointPosition < -3) {
        return detail::ScientificText(number, 6);
    }
    if (number.pointPosition > 0) {
        detail::RoundToPlaces(number, std::max(0, 10 - number.pointPosition));
    } else {
        detail::RoundToSignificant(number, 10);
    }
    if (number.pointPosition > 11) {
        return detail::ScientificText(number, 6);
    }
    return detail::PlainText(number);
}

// A fixed-point code: optional "#,##" then "0", optional "." and zeros,
// optional "%". Gives false for any other code.
bool ParseFixedCode(std::string_view code, int& decimals, bool& thousands, bool& percent) {
    thousands = code.starts_with("#,##");
    if (thousands) {
        code.remove_prefix(4);
    }
    if (code.empty() || code.front() != '0') {
        return false;
    }
    code.remove_prefix(1);
    decimals = 0;
    if (!code.empty() && code.front() == '.') {
        code.remove_prefix(1);
        while (!code.empty() && code.front() == '0') {
            ++decimals;
            code.remove_prefix(1);
        }
        if (decimals == 0 || decimals > 30) {
            return false;
        }
    }
    percent = code == "%";
    return code.empty() || percent;
}

std::string NumberText(double value, std::string_view code) {
    int decimals = 0;
    bool thousands = false, percent = false;
    if (!ParseFixedCode(code, decimals, thousands, percent)) {
        return GeneralText(value);
    }
    DecimalDigits number = detail::ToDecimal15(value);
    if (percent && !number.IsZero()) {
        number.pointPosition += 2;
    }
    return detail::FixedText(number, decimals, thousands) + (percent ? "%" : "");
}

}  // namespace

const char* ErrorText(ErrorValue e) {
    switch (e) {
        case ErrorValue::Null:
            return "#NULL!";
        case ErrorValue::Div0:
            return "#DIV/0!";
        case ErrorValue::Value:
            return "#VALUE!";
        case ErrorValue::Ref:
            return "#REF!";
        case ErrorValue::Name:
            return "#NAME?";
        case ErrorValue::Num:
            return "#NUM!";
        case ErrorValue::NA:
            return "#N/A";
    }
    return "#VALUE!";
}

std::optional<double> ParsePlainDecimal(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    const std::size_t integerStart = i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        ++i;
    }
    const std::size_t integerDigits = i - integerStart;
    if (integerDigits == 0 || (integerDigits > 1 && text[integerStart] == '0')) {
        return std::nullopt;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        const std::size_t fractionStart = i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
            ++i;
        }
        if (i == fractionStart) {
            return std::nullopt;
        }
    }
    if (i != text.size()) {
        return std::nullopt;
    }
    const std::size_t start = text[0] == '+' ? 1 : 0;
    double value = 0.0;
    const auto result = std::from_chars(text.data() + start, text.data() + text.size(), value);
    if (result.ec != std::errc{} || result.ptr != text.data() + text.size()) {
        return std::nullopt;  // too large for a double: keep the text
    }
    return value == 0.0 ? 0.0 : value;  // never -0
}

std::string DisplayText(const Value& value, std::string_view numberFormat) {
    struct Visitor {
        std::string_view code;
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(double d) const { return NumberText(d, code); }
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(bool b) const { return b ? "TRUE" : "FALSE"; }
        std::string operator()(ErrorValue e) const { return ErrorText(e); }
    };
    return std::visit(Visitor{numberFormat}, value);
}

std::string ColumnName(int column) {
    std::string name;
    while (column > 0) {
        const int digit = (column - 1) % 26;
        name.insert(name.begin(), static_cast<char>('A' + digit));
        column = (column - 1) / 26;
    }
    return name;
}

}  // namespace tarvo::sheet
