#include "sheet_naming.h"

#include <cctype>

#include "state.h"

namespace tarvo::sheet::detail {
namespace {

// Length in UTF-16 units, as the file counts it; -1 for text that is not UTF-8.
int Utf16Length(const std::string& text) {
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

}  // namespace

bool SameSheetName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

void CheckSheetName(const WorkbookModel& book, const WorksheetModel& sheet,
                    const std::string& name) {
    const int length = Utf16Length(name);
    if (length < 0) {
        Fail("工作表名称含有无效的字符");
    }
    if (length == 0 || length > 31) {
        Fail("工作表名称“" + name + "”无效：名称须为1到31个字符");
    }
    if (name.find_first_of(":\\/?*[]") != std::string::npos) {
        Fail("工作表名称“" + name + "”无效：名称不能含有 : \\ / ? * [ ] 这些字符");
    }
    if (name.front() == '\'' || name.back() == '\'') {
        Fail("工作表名称“" + name + "”无效：名称不能以单引号开头或结尾");
    }
    for (const auto& other : book.sheets) {
        if (other.get() != &sheet && SameSheetName(other->name, name)) {
            Fail("工作表名称“" + name + "”已被另一张工作表使用");
        }
    }
}

std::string NextDefaultSheetName(WorkbookModel& book,
                                 const std::vector<std::unique_ptr<WorksheetModel>>& pending) {
    auto inUse = [&](const std::string& name) {
        for (const auto& s : book.sheets) {
            if (SameSheetName(s->name, name)) {
                return true;
            }
        }
        for (const auto& s : pending) {
            if (SameSheetName(s->name, name)) {
                return true;
            }
        }
        return false;
    };
    for (;;) {
        const std::string name = "Sheet" + std::to_string(++book.addedSheetCounter);
        if (!inUse(name)) {
            return name;
        }
    }
}

}  // namespace tarvo::sheet::detail
