#include "record_words.h"

#include <stdexcept>

namespace tarvo::tools {
namespace {

void CheckHead(std::string_view head) {
    if (head.size() != 6) {
        throw std::logic_error("a word head has 6 characters: " + std::string(head));
    }
}

}  // namespace

std::string WordWriter::Value(std::string_view head, std::int64_t value) const {
    CheckHead(head);
    const std::uint64_t magnitude =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    std::string digits = std::to_string(magnitude);
    const auto width = static_cast<std::size_t>(dataDigits());
    if (digits.size() > width) {
        throw std::range_error("value " + std::to_string(value) + " does not fit a word");
    }
    digits.insert(0, width - digits.size(), '0');
    std::string word(head);
    word += value < 0 ? '-' : '+';
    word += digits;
    word += ' ';
    return word;
}

std::string WordWriter::Text(std::string_view head, char sign, std::string_view data) const {
    CheckHead(head);
    const auto width = static_cast<std::size_t>(dataDigits());
    if (data.size() > width) {
        throw std::range_error("data text too long for a word: " + std::string(data));
    }
    std::string word(head);
    word += sign;
    word.append(width - data.size(), '.');
    word += data;
    word += ' ';
    return word;
}

}  // namespace tarvo::tools
