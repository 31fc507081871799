// Word decoding helpers (Format 3): the line is normalised, split at blanks,
// and each word is read by position inside the word.
#include <charconv>
#include <limits>

#include "tarvo/intake/record_syntax.h"

namespace tarvo::intake {
namespace {

constexpr std::ptrdiff_t kToEnd = std::numeric_limits<std::ptrdiff_t>::max();

}  // namespace

std::string NormaliseLine(std::string_view line) {
    // One pass doing what the three rules do in turn: "+00000000" to "+",
    // then "-00000000" to "-", then every '*' removed. The two patterns
    // cannot overlap or be formed by a replacement, and '*' goes only after
    // them, so it still breaks a pattern it stands in. The text between the
    // characters the rules act on is copied in runs.
    constexpr std::string_view kZeros = "00000000";
    std::string text;
    text.reserve(line.size());
    std::size_t i = 0;
    while (i < line.size()) {
        std::size_t j = i;
        while (j < line.size() && line[j] != '+' && line[j] != '-' && line[j] != '*') {
            ++j;
        }
        text.append(line.data() + i, j - i);
        if (j == line.size()) {
            break;
        }
        const char c = line[j];
        if (c != '*' && line.substr(j + 1, kZeros.size()) == kZeros) {
            text.push_back(c);
            i = j + 1 + kZeros.size();
        } else {
            if (c != '*') {
                text.push_back(c);
            }
            i = j + 1;
        }
    }
    return text;
}

double DataTextValue(std::string_view dataText) {
    std::size_t end = 0;
    bool seenPoint = false;
    while (end < dataText.size()) {
        const char c = dataText[end];
        if (c == '.' && !seenPoint) {
            seenPoint = true;
        } else if (c < '0' || c > '9') {
            break;
        }
        ++end;
    }
    const std::string_view number = dataText.substr(0, end);
    if (number.find_first_of("0123456789") == std::string_view::npos) {
        return 0.0;
    }
    double value = 0.0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        return std::numeric_limits<double>::max();
    }
    return value;
}

double WordValue(std::string_view word) {
    return DataTextValue(TextAt(word, 7, kToEnd));
}

int WordSign(std::string_view word) {
    return TextAt(word, 6, 1) == "-" ? -1 : 1;
}

std::string WordDataText(std::string_view word) {
    return std::string(TextAt(word, 7, kToEnd));
}

Format3LineKind ClassifyFormat3Line(std::string_view normalisedLine) {
    if (Holds(normalisedLine, "?")) {
        return Format3LineKind::Marker;
    }
    if (Holds(normalisedLine, "32..")) {
        return Format3LineKind::Reading;
    }
    if (Holds(normalisedLine, "83..")) {
        if (Holds(normalisedLine, "374.")) {
            return Format3LineKind::IgnoredHeight;
        }
        if (Holds(normalisedLine, "573.")) {
            return Format3LineKind::ClosingHeight;
        }
        return Format3LineKind::Height;
    }
    return Format3LineKind::Other;
}

Format3ReadingKind Format3ReadingKindOf(std::string_view normalisedLine) {
    if (Holds(normalisedLine, "331.")) {
        return Format3ReadingKind::B1;
    }
    if (Holds(normalisedLine, "332.")) {
        return Format3ReadingKind::F1;
    }
    if (Holds(normalisedLine, "335.")) {
        return Format3ReadingKind::B2;
    }
    if (Holds(normalisedLine, "336.")) {
        return Format3ReadingKind::F2;
    }
    if (Holds(normalisedLine, "333.")) {
        return Format3ReadingKind::Intermediate;
    }
    return Format3ReadingKind::None;
}

UnitDivisor UnitDivisorOfWord(std::string_view word) {
    const std::string_view c = TextAt(word, 5, 1);
    if (c == "0") {
        return {true, 1000.0};
    }
    if (c == "6") {
        return {true, 10000.0};
    }
    if (c == "8") {
        return {true, 100000.0};
    }
    return {false, 0.0};
}

std::string PointNumberOfFirstWord(std::string_view word1) {
    return StripLeadingZeros(TextAt(word1, 8, kToEnd));
}

}  // namespace tarvo::intake
