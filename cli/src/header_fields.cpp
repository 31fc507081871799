#include "tarvo/cli/header_fields.h"

#include <fstream>
#include <iterator>
#include <sstream>

#include "tarvo/platform/utf8_path.h"

namespace tarvo::cli {

using reports::ReportHeader;

const std::array<HeaderField, kHeaderFieldCount>& HeaderFields() {
    static const std::array<HeaderField, kHeaderFieldCount> fields{{
        {"grade", "grade", "等级（默认“二等”）", &ReportHeader::grade},
        {"observer", "observer", "观测者", &ReportHeader::observer},
        {"recorder", "recorder", "记录者", &ReportHeader::recorder},
        {"weather", "weather", "天气（默认“多云”）", &ReportHeader::weather},
        {"imaging", "imaging", "成像（默认“清晰”）", &ReportHeader::imaging},
        {"instrumentNumber", "instrument-number", "仪器编号", &ReportHeader::instrumentNumber},
        {"temperature", "temperature", "温度", &ReportHeader::temperature},
        {"staffOne", "staff-one", "标尺1编号", &ReportHeader::staffOne},
        {"staffTwo", "staff-two", "标尺2编号", &ReportHeader::staffTwo},
        {"checker", "checker", "检查者", &ReportHeader::checker},
        {"date", "date", "日期（默认今天，如“2026年1月5日”）", &ReportHeader::date},
        {"sectionNumber", "section-number", "测段编号", &ReportHeader::sectionNumber},
        {"instrumentModel", "instrument-model", "仪器型号", &ReportHeader::instrumentModel},
        {"sectionDirection", "section-direction", "测段方向", &ReportHeader::sectionDirection},
    }};
    return fields;
}

bool IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int length = 0;
        unsigned minimum = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            minimum = 0x10000;
        } else {
            return false;
        }
        if (i + length > text.size()) {
            return false;
        }
        unsigned code = lead & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            code = (code << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and code points past U+10FFFF are not text.
        if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        i += length;
    }
    return true;
}

namespace {

std::string_view Trim(std::string_view text) {
    const char* blanks = " \t\r";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

int FieldIndex(std::string_view key) {
    const auto& fields = HeaderFields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (key == fields[i].key) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace

PartialHeader ParseHeaderFile(std::string_view text, const std::string& nameForMessages) {
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    PartialHeader values;
    int lineNumber = 0;
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view rawLine = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        ++lineNumber;
        const std::string where =
            "表头文件“" + nameForMessages + "”第 " + std::to_string(lineNumber) + " 行：";
        const std::string_view line = Trim(rawLine);
        if (line.empty() || line.front() == '#') {
            continue;
        }
        if (!IsValidUtf8(line)) {
            throw HeaderFileError(where + "不是UTF-8文本。");
        }
        const auto equals = line.find('=');
        if (equals == std::string_view::npos) {
            throw HeaderFileError(where + "缺少“=”（应为 字段=值）。");
        }
        const std::string_view key = Trim(line.substr(0, equals));
        const int index = FieldIndex(key);
        if (index < 0) {
            throw HeaderFileError(where + "未知的字段“" + std::string(key) + "”。");
        }
        values[index] = std::string(Trim(line.substr(equals + 1)));
    }
    return values;
}

PartialHeader ReadHeaderFile(const std::filesystem::path& path) {
    const std::string name = platform::Utf8FromPath(path);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw HeaderFileError("无法读取表头文件“" + name + "”。");
    }
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad()) {
        throw HeaderFileError("无法读取表头文件“" + name + "”。");
    }
    return ParseHeaderFile(content.str(), name);
}

ReportHeader MergeHeader(const PartialHeader& fromFile, const PartialHeader& fromCommandLine,
                         const std::string& today) {
    ReportHeader header;
    const auto& fields = HeaderFields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const auto& given = fromCommandLine[i] ? fromCommandLine[i] : fromFile[i];
        const bool isDate = fields[i].member == &ReportHeader::date;
        header.*fields[i].member = given.value_or(isDate ? today : "");
    }
    return header;
}

}  // namespace tarvo::cli
