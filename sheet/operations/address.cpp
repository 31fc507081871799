#include "address.h"

#include <algorithm>
#include <string>

#include "state.h"

namespace tarvo::sheet::detail {
namespace {

bool ParseCell(std::string_view text, int& row, int& column) {
    std::size_t i = 0;
    if (i < text.size() && text[i] == '$') {
        ++i;
    }
    long col = 0;
    int letters = 0;
    // ASCII letters only, whatever the locale's classes say.
    auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    while (i < text.size() && letter(text[i])) {
        col = col * 26 + ((text[i] & ~0x20) - 'A' + 1);
        if (++letters > 3) {
            return false;
        }
        ++i;
    }
    if (i < text.size() && text[i] == '$') {
        ++i;
    }
    long r = 0;
    int digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        r = r * 10 + (text[i] - '0');
        if (++digits > 7) {
            return false;
        }
        ++i;
    }
    if (letters == 0 || digits == 0 || i != text.size()) {
        return false;
    }
    row = static_cast<int>(r);
    column = static_cast<int>(col);
    return true;
}

}  // namespace

void FailOutsideGrid() {
    Fail("超出工作表范围：工作表最多65536行、256列");
}

CellArea ParseAddress(std::string_view text) {
    // Kept for the error messages only: no copy on the way through.
    const std::string_view original = text;
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    const std::size_t colon = text.find(':');
    int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
    const bool ok = colon == std::string_view::npos ? ParseCell(text, r1, c1)
                                                    : ParseCell(text.substr(0, colon), r1, c1) &&
                                                          ParseCell(text.substr(colon + 1), r2, c2);
    if (!ok) {
        Fail("无效的单元格地址：“" + std::string(original) + "”");
    }
    if (colon == std::string_view::npos) {
        r2 = r1;
        c2 = c1;
    }
    CellArea area{std::min(r1, r2), std::min(c1, c2), std::max(r1, r2), std::max(c1, c2)};
    if (area.firstRow < 1 || area.lastRow > kMaxRows || area.lastColumn > kMaxColumns) {
        Fail("单元格地址超出工作表范围（最多65536行、256列）：“" + std::string(original) + "”");
    }
    return area;
}

CellArea SpanOfAddresses(std::string_view a, std::string_view b) {
    const CellArea first = ParseAddress(a);
    // The same text twice (a single cell, "A9", "A9") names one area.
    return a == b ? first : Span(first, ParseAddress(b));
}

CellArea Span(const CellArea& a, const CellArea& b) {
    return {std::min(a.firstRow, b.firstRow), std::min(a.firstColumn, b.firstColumn),
            std::max(a.lastRow, b.lastRow), std::max(a.lastColumn, b.lastColumn)};
}

}  // namespace tarvo::sheet::detail
