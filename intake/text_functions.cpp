// Text helpers shared by every decoder of the record syntax.
#include <algorithm>

#include "tarvo/intake/record_syntax.h"

namespace tarvo::intake {

void SplitWords(std::string_view text, std::vector<std::string>& words, int& count) {
    if (text.empty()) {
        return;
    }
    std::size_t k = 0;
    auto store = [&](std::string_view word) {
        if (words.size() <= k) {
            words.resize(k + 1);
        }
        words[k].assign(word);
        ++k;
    };
    while (!text.empty()) {
        const std::size_t blank = text.find(' ');
        if (blank == std::string_view::npos) {
            break;
        }
        store(text.substr(0, blank));
        text.remove_prefix(blank + 1);
    }
    store(text);
    count = static_cast<int>(k);
}

std::string_view WordByNumber(const std::vector<std::string>& words, int count, int wordNumber) {
    if (wordNumber < 1 || wordNumber > count ||
        static_cast<std::size_t>(wordNumber) > words.size()) {
        return {};
    }
    return words[static_cast<std::size_t>(wordNumber) - 1];
}

int FirstWordNumberHolding(const std::vector<std::string>& words, int count, std::string_view text,
                           int lastWordNumber) {
    const int last = std::min({count, lastWordNumber, static_cast<int>(words.size())});
    for (int n = 1; n <= last; ++n) {
        if (Holds(words[static_cast<std::size_t>(n) - 1], text)) {
            return n;
        }
    }
    return 0;
}

std::string StripLeadingZeros(std::string_view text) {
    const std::size_t first = text.find_first_not_of('0');
    if (first == std::string_view::npos) {
        return {};
    }
    return std::string(text.substr(first));
}

std::ptrdiff_t FindText(std::string_view line, std::string_view text) {
    const std::size_t at = line.find(text);
    return at == std::string_view::npos ? -1 : static_cast<std::ptrdiff_t>(at);
}

std::string_view TextAt(std::string_view line, std::ptrdiff_t position, std::ptrdiff_t count) {
    if (position < 0) {
        position = 0;
    }
    if (count <= 0 || static_cast<std::size_t>(position) >= line.size()) {
        return {};
    }
    return line.substr(static_cast<std::size_t>(position), static_cast<std::size_t>(count));
}

}  // namespace tarvo::intake
