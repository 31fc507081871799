#pragma once
// The shared string table (SST) of the workbook globals: every cell text once,
// cells refer to it by index.
#include <cstdint>
#include <functional>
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
    // Moved, never copied: texts_ points at the keys of index_'s nodes.
    SharedStringTable() = default;
    SharedStringTable(const SharedStringTable&) = delete;
    SharedStringTable& operator=(const SharedStringTable&) = delete;
    SharedStringTable(SharedStringTable&&) noexcept = default;
    SharedStringTable& operator=(SharedStringTable&&) noexcept = default;

    // Counts one use of `text` and returns its index.
    std::uint32_t Add(std::string_view text);
    // The index of a text added before.
    std::uint32_t IndexOf(std::string_view text) const;

    // Adds the texts of `other` after this table's, in their order, with
    // their uses: a table per sheet surveyed apart, merged in sheet order,
    // equals one table that saw the sheets one after the other.
    void Merge(SharedStringTable&& other);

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
    // Looks texts up by view, without a string made for the key.
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const {
            return std::hash<std::string_view>{}(text);
        }
    };
    using Index = std::unordered_map<std::string, std::uint32_t, TextHash, std::equal_to<>>;

    Index index_;
    std::vector<const std::string*> texts_;  // index_'s keys, in index order
    std::vector<BiffString> strings_;
    std::uint32_t total_ = 0;
};

}  // namespace tarvo::sheet::xls::biff
