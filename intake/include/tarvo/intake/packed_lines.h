#pragma once
// A run's lines packed into one buffer: the lines of a RunLines in two
// allocations instead of one per line. The cut appends each line to the run
// it is collecting (no allocation once the buffers have grown), hands the run
// over packed, and whichever thread is done with it lets it go at the cost of
// two frees.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo::intake {

// A run's lines, one string each.
using RunLines = std::vector<std::string>;

class PackedLines {
  public:
    PackedLines() = default;
    explicit PackedLines(const RunLines& lines);

    // Appends one line (copied).
    void push_back(std::string_view line) {
        text_.append(line);
        ends_.push_back(text_.size());
    }
    // Empties the run; the buffers keep their capacity.
    void clear() {
        text_.clear();
        ends_.clear();
    }
    // Room for `textBytes` of text in `lines` lines without growing.
    void reserve(std::size_t textBytes, std::size_t lines) {
        text_.reserve(textBytes);
        ends_.reserve(lines);
    }
    std::size_t textBytes() const { return text_.size(); }
    std::size_t textCapacity() const { return text_.capacity(); }
    // The lines one string each, for the walks that take a RunLines.
    RunLines Unpacked() const;

    std::size_t size() const { return ends_.size(); }
    bool empty() const { return ends_.empty(); }
    std::string_view operator[](std::size_t index) const {
        const std::size_t begin = index == 0 ? 0 : ends_[index - 1];
        return std::string_view(text_).substr(begin, ends_[index] - begin);
    }
    // Removes the lines from `first` on for which `remove(line)` holds, in
    // one pass that keeps the order of the others.
    template <class Predicate>
    void RemoveIf(std::size_t first, Predicate&& remove) {
        std::size_t kept = first;
        std::size_t write = first == 0 ? 0 : ends_[first - 1];
        for (std::size_t i = first; i < ends_.size(); ++i) {
            const std::size_t begin = i == 0 ? 0 : ends_[i - 1];
            const std::size_t length = ends_[i] - begin;
            if (remove(std::string_view(text_).substr(begin, length))) {
                continue;
            }
            std::char_traits<char>::move(text_.data() + write, text_.data() + begin, length);
            write += length;
            ends_[kept++] = write;
        }
        ends_.resize(kept);
        text_.resize(write);
    }

    friend bool operator==(const PackedLines&, const PackedLines&) = default;

  private:
    std::string text_;               // the lines one after the other
    std::vector<std::size_t> ends_;  // where each line ends in text_
};

}  // namespace tarvo::intake
