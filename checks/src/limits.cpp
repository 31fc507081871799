// Reading limits from key=value text: the compiled-in table and a user's file.
#include "tarvo/checks/limits.h"

#include <array>
#include <charconv>
#include <fstream>
#include <sstream>

namespace tarvo::checks {

namespace {

using OptionalField = std::optional<double> GradeLimits::*;

struct NumberKey {
    std::string_view key;
    OptionalField field;
};

constexpr std::array<NumberKey, 8> kNumberKeys{{
    {"sight_length_min", &GradeLimits::sightLengthMin},
    {"sight_length_max", &GradeLimits::sightLengthMax},
    {"distance_diff_max", &GradeLimits::distanceDiffMax},
    {"distance_diff_sum_max", &GradeLimits::distanceDiffSumMax},
    {"sight_height_min", &GradeLimits::sightHeightMin},
    {"sight_height_max", &GradeLimits::sightHeightMax},
    {"height_diff_diff_max", &GradeLimits::heightDiffDiffMax},
    {"forward_backward_c", &GradeLimits::forwardBackwardC},
}};

std::string_view Trim(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// The whole text as a number; nullopt when it is not one.
std::optional<double> ParseNumber(std::string_view text) {
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<bool> ParseYesNo(std::string_view text) {
    if (text == "yes" || text == "true" || text == "1" || text == "是") {
        return true;
    }
    if (text.empty() || text == "no" || text == "false" || text == "0" || text == "否") {
        return false;
    }
    return std::nullopt;
}

class LineReader {
  public:
    LineReader(std::string_view sourceName, int lineNumber)
        : sourceName_(sourceName), lineNumber_(lineNumber) {}

    [[noreturn]] void Fail(const std::string& what) const {
        throw LimitsError(std::string(sourceName_) + " 第" + std::to_string(lineNumber_) + "行：" +
                          what);
    }

  private:
    std::string_view sourceName_;
    int lineNumber_;
};

void ApplyKey(std::string_view key, std::string_view value, const LineReader& line,
              GradeLimits& limits) {
    if (key == "standard") {
        limits.standard = std::string(value);
        return;
    }
    if (key == "even_stations") {
        const std::optional<bool> flag = ParseYesNo(value);
        if (!flag) {
            line.Fail("even_stations 的值应为 yes 或 no，而不是“" + std::string(value) + "”");
        }
        limits.evenStations = *flag;
        return;
    }
    for (const NumberKey& entry : kNumberKeys) {
        if (entry.key != key) {
            continue;
        }
        if (value.empty()) {
            limits.*entry.field = std::nullopt;
            return;
        }
        const std::optional<double> number = ParseNumber(value);
        if (!number || *number < 0) {
            line.Fail(std::string(key) + " 的值应为不小于0的数，而不是“" + std::string(value) +
                      "”");
        }
        limits.*entry.field = *number;
        return;
    }
    line.Fail("未知的键“" + std::string(key) + "”");
}

}  // namespace

bool GradeLimits::ChecksNothing() const {
    for (const NumberKey& entry : kNumberKeys) {
        if ((this->*entry.field).has_value()) {
            return false;
        }
    }
    return !evenStations;
}

void ApplyLimitsText(std::string_view text, std::string_view grade, std::string_view sourceName,
                     GradeLimits& limits) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        text.remove_prefix(kByteOrderMark.size());
    }
    bool inSection = true;  // keys before any section apply to every grade
    int lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view raw = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++lineNumber;
        const std::string_view content = Trim(raw);
        if (content.empty() || content.front() == '#') {
            continue;
        }
        const LineReader line(sourceName, lineNumber);
        if (content.front() == '[') {
            if (content.back() != ']') {
                line.Fail("节名应写作 [等级]");
            }
            inSection = Trim(content.substr(1, content.size() - 2)) == grade;
            continue;
        }
        const std::size_t equals = content.find('=');
        if (equals == std::string_view::npos) {
            line.Fail("应为“键=值”");
        }
        // Keys of other grades' sections are checked as well, into a scratch set,
        // so that a mistake shows whatever grade is being checked.
        GradeLimits scratch;
        ApplyKey(Trim(content.substr(0, equals)), Trim(content.substr(equals + 1)), line,
                 inSection ? limits : scratch);
    }
}

GradeLimits DefaultLimits(std::string_view grade) {
    GradeLimits limits;
    ApplyLimitsText(DefaultLimitsText(), grade, "内置限差表", limits);
    return limits;
}

GradeLimits LimitsFor(std::string_view grade, const std::filesystem::path& limitsFile) {
    GradeLimits limits = DefaultLimits(grade);
    if (limitsFile.empty()) {
        return limits;
    }
    const auto u8 = limitsFile.u8string();
    const std::string name(u8.begin(), u8.end());
    std::ifstream in(limitsFile, std::ios::binary);
    if (!in) {
        throw LimitsError("无法读取限差文件：" + name);
    }
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad()) {
        throw LimitsError("读取限差文件时出错：" + name);
    }
    ApplyLimitsText(content.str(), grade, "限差文件 " + name, limits);
    return limits;
}

}  // namespace tarvo::checks
