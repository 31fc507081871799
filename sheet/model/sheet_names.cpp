#include "tarvo/sheet/sheet_names.h"

#include <algorithm>

namespace tarvo::sheet {
namespace {

// Length in UTF-16 units, as the file counts it; -1 for text that is not UTF-8.
int Utf16Length(std::string_view text) {
    int units = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t length = c < 0x80           ? 1
                             : (c >> 5) == 0x6  ? 2
                             : (c >> 4) == 0xE  ? 3
                             : (c >> 3) == 0x1E ? 4
                                                : 0;
        if (length == 0 || i + length > text.size()) {
            return -1;
        }
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                return -1;
            }
        }
        units += length == 4 ? 2 : 1;
        i += length;
    }
    return units;
}

char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

bool SameSheetName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

std::string SheetNameKey(std::string_view name) {
    std::string key(name);
    std::transform(key.begin(), key.end(), key.begin(), AsciiLower);
    return key;
}

std::optional<std::string> SheetNameProblem(const std::string& name) {
    const int length = Utf16Length(name);
    if (length < 0) {
        return "工作表名称含有无效的字符";
    }
    if (length == 0 || length > 31) {
        return "工作表名称“" + name + "”无效：名称须为1到31个字符";
    }
    if (name.find_first_of(":\\/?*[]") != std::string::npos) {
        return "工作表名称“" + name + "”无效：名称不能含有 : \\ / ? * [ ] 这些字符";
    }
    if (name.front() == '\'' || name.back() == '\'') {
        return "工作表名称“" + name + "”无效：名称不能以单引号开头或结尾";
    }
    return std::nullopt;
}

}  // namespace tarvo::sheet
