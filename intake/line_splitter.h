#pragma once
// Splits a byte stream, fed in chunks of any size, into lines. LF, CR LF and
// a lone CR each end a line; a CR at the end of one chunk and an LF at the
// start of the next still form one line end. Every other byte is kept, up to
// kMaxKeptLineBytes of a line.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

namespace tarvo::intake {

// How much of one line is kept. Lines of 256 or more characters are only ever
// dropped or, holding "?", opened runs with nothing read from them but their
// "?"; keeping more of them would let one line without an end (a file of
// gigabytes) take as much memory as the file. A cut line that held "?"
// beyond what is kept still holds one.
inline constexpr std::size_t kMaxKeptLineBytes = 64 * 1024;

class LineSplitter {
  public:
    // Calls onLine(std::string_view) for every line completed by `bytes`. The
    // text viewed lasts until onLine returns: a line that lies whole in
    // `bytes` is viewed there, a line begun in an earlier chunk (or longer
    // than what is kept) in a buffer of the splitter's that keeps its
    // capacity from line to line.
    template <class OnLine>
    void Feed(std::string_view bytes, OnLine&& onLine) {
        while (!bytes.empty()) {
            if (afterCarriageReturn_) {
                afterCarriageReturn_ = false;
                if (bytes.front() == '\n') {
                    bytes.remove_prefix(1);
                    continue;
                }
            }
            const std::size_t end = LineEnd(bytes);
            if (!lineOpen_ && end < bytes.size() && end <= kMaxKeptLineBytes) {
                afterCarriageReturn_ = bytes[end] == '\r';
                onLine(bytes.substr(0, end));
                bytes.remove_prefix(end + 1);
                continue;
            }
            if (end == bytes.size()) {
                Keep(bytes);
                lineOpen_ = true;
                return;
            }
            Keep(bytes.substr(0, end));
            afterCarriageReturn_ = bytes[end] == '\r';
            bytes.remove_prefix(end + 1);
            Emit(onLine);
        }
    }

    // Hands over a last line that has no line end.
    template <class OnLine>
    void Finish(OnLine&& onLine) {
        if (lineOpen_) {
            Emit(onLine);
        }
    }

  private:
    // Where the first CR or LF stands, or bytes.size(). Window by window:
    // the first LF in the window, then the first CR before it, each found
    // by memchr (find_first_of would search the set of two for every byte).
    // The window keeps the search short in a file that ends its lines with
    // CR alone.
    static std::size_t LineEnd(std::string_view bytes) {
        constexpr std::size_t kWindow = 256;
        const char* begin = bytes.data();
        for (std::size_t from = 0; from < bytes.size(); from += kWindow) {
            const std::size_t length = std::min(kWindow, bytes.size() - from);
            const auto* lf = static_cast<const char*>(std::memchr(begin + from, '\n', length));
            const std::size_t upTo =
                lf != nullptr ? static_cast<std::size_t>(lf - begin - from) : length;
            if (const auto* cr = static_cast<const char*>(std::memchr(begin + from, '\r', upTo))) {
                return static_cast<std::size_t>(cr - begin);
            }
            if (lf != nullptr) {
                return static_cast<std::size_t>(lf - begin);
            }
        }
        return bytes.size();
    }

    void Keep(std::string_view part) {
        const std::size_t room = kMaxKeptLineBytes - std::min(line_.size(), kMaxKeptLineBytes);
        line_.append(part.substr(0, std::min(room, part.size())));
        if (part.size() > room && !cutMarker_) {
            cutMarker_ = part.substr(room).find('?') != std::string_view::npos;
        }
    }

    template <class OnLine>
    void Emit(OnLine& onLine) {
        if (cutMarker_ && line_.find('?') == std::string::npos) {
            line_.push_back('?');
        }
        cutMarker_ = false;
        lineOpen_ = false;
        onLine(std::string_view(line_));
        line_.clear();
    }

    std::string line_;       // the line being read, when it began in an earlier chunk
    bool lineOpen_ = false;  // bytes seen since the last line end
    bool afterCarriageReturn_ = false;
    bool cutMarker_ = false;  // a "?" stood in the part of the line not kept
};

}  // namespace tarvo::intake
