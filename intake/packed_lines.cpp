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

RunLines PackedLines::Unpacked() const {
    RunLines lines;
    lines.reserve(size());
    for (std::size_t i = 0; i < size(); ++i) {
        lines.emplace_back((*this)[i]);
    }
    return lines;
}

}  // namespace tarvo::intake
