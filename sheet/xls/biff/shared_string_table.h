#pragma once
// The shared string table (SST) of the workbook globals: every cell text once,
// cells refer to it by index.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "biff_string.h"
#include "record_stream.h"

namespace tarvo::sheet::xls::biff {

// A cell holds at most this many characters.
inline constexpr std::size_t kMaxCellTextUnits = 32767;

class SharedStringTable {
  public:
    // Counts one use of `text` and returns its index.
    std::uint32_t Add(std::string_view text);
    // The index of a text added before.
    std::uint32_t IndexOf(std::string_view text) const;

    std::size_t UniqueCount() const { return strings_.size(); }
    std::uint32_t TotalCount() const { return total_; }
    // At least the bytes Write() adds to the stream.
    std::size_t ByteBound() const;

    // SST with its CONTINUE records, then EXTSST. A string never has its
    // length and flags split from its first character; a string cut at a
    // record boundary goes on after a fresh flags byte; a UTF-16 character is
    // never split. EXTSST's positions are offsets in `out`'s stream.
    void Write(RecordStream& out) const;

  private:
    std::unordered_map<std::string, std::uint32_t> index_;
    std::vector<BiffString> strings_;
    std::uint32_t total_ = 0;
};

}  // namespace tarvo::sheet::xls::biff
