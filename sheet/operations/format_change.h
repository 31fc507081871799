#pragma once
// One attribute of a cell format set to one value: what the formatting
// operations apply to the cells of a range.
#include <string>
#include <unordered_map>

#include "tarvo/sheet/model.h"

namespace tarvo::sheet::detail {

struct FormatChange {
    enum class What : std::uint8_t {
        NumberFormat,
        WrapText,
        Horizontal,
        Vertical,
        FontHeight,
        FontBold,
        LeftBorder,
        RightBorder,
        TopBorder,
        BottomBorder,
    };
    What what = What::NumberFormat;
    std::string text;  // NumberFormat
    int number = 0;    // WrapText, Horizontal, Vertical, FontHeight, FontBold (as ints)
    BorderLine border;

    void ApplyTo(CellFormat& format) const;
    bool HoldsIn(const CellFormat& format) const;
    bool operator==(const FormatChange&) const = default;
};

// Remembers which format a change turns a format into, so repeated changes
// (a thin border around every cell of every station) skip hashing whole
// formats. Entries of the table never change, except the default format
// (FormatTable::SetDefault): the remembered transitions are dropped then.
class FormatTransitions {
  public:
    FormatId Apply(FormatTable& table, FormatId from, const FormatChange& change);

  private:
    struct Key {
        FormatId from;
        FormatChange change;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };
    std::unordered_map<Key, FormatId, KeyHash> known_;
    std::uint32_t defaultChangesSeen_ = 0;
};

}  // namespace tarvo::sheet::detail
