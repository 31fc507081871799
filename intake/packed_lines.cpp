#include "tarvo/intake/packed_lines.h"

namespace tarvo::intake {

PackedLines::PackedLines(const RunLines& lines) {
    std::size_t total = 0;
    for (const std::string& line : lines) {
        total += line.size();
    }
    text_.reserve(total);
    ends_.reserve(lines.size());
    for (const std::string& line : lines) {
        text_ += line;
        ends_.push_back(text_.size());
    }
}

}  // namespace tarvo::intake
