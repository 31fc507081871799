#pragma once
// One attribute of a cell format set to one value: what the formatting
// operations apply to the cells of a range.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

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
        FontColour,  // number: a palette entry, or -1 for the automatic colour
        Borders,     // the sides named in `sides` get `border`
    };
    // Sides of a cell for What::Borders.
    enum Side : std::uint8_t { kLeft = 1, kRight = 2, kTop = 4, kBottom = 8 };

    // The text last, so that most unequal changes differ before it.
    What what = What::NumberFormat;
    std::uint8_t sides = 0;
    int number = 0;  // WrapText, Horizontal, Vertical, FontHeight, FontBold, FontColour (as ints)
    BorderLine border;
    std::string text;  // NumberFormat

    void ApplyTo(CellFormat& format) const;
    bool HoldsIn(const CellFormat& format) const;
    bool operator==(const FormatChange&) const = default;
};

// A change known to FormatTransitions, by number.
using ChangeId = std::uint32_t;

// Remembers which format a change turns a format into, so repeated changes
// (a thin border around every cell of every station) neither hash whole
// formats nor the change: a change is numbered once per operation and each
// transition is found by (format, change number). Entries of the table never
// change, except the default format (FormatTable::SetDefault): the remembered
// transitions are dropped then.
class FormatTransitions {
  public:
    // Inline for the change met last and a transition in the cache (a
    // border around every cell repeats both); the rest out of line.
    ChangeId Number(const FormatChange& change) {
        if (recentCount_ > 0 && changes_[recent_[lastHit_]] == change) {
            return recent_[lastHit_];
        }
        return NumberOther(change);
    }
    FormatId Apply(FormatTable& table, FormatId from, ChangeId change) {
        const std::uint64_t key = (static_cast<std::uint64_t>(from) << 32) | change;
        const CacheSlot& slot = cache_[SlotOf(key)];
        if (slot.key == key + 1 && table.DefaultChanges() == defaultChangesSeen_) {
            return slot.to;
        }
        return ApplyOther(table, key);
    }

  private:
    struct ChangeHash {
        std::size_t operator()(const FormatChange& change) const;
    };
    // The last few changes numbered, tried before the map: report code
    // cycles through a handful (a few number formats, one border).
    static constexpr std::size_t kRecent = 8;
    // A direct-mapped cache in front of `known_`: most transitions are met
    // again and again, and a slot is found without hashing into buckets.
    static constexpr std::size_t kCacheSlots = 1024;
    struct CacheSlot {
        std::uint64_t key = 0;  // (from, change) + 1; 0 = empty
        FormatId to = 0;
    };

    static std::size_t SlotOf(std::uint64_t key) {
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 54);  // the top 10 bits
    }
    ChangeId NumberOther(const FormatChange& change);
    FormatId ApplyOther(FormatTable& table, std::uint64_t key);

    std::vector<FormatChange> changes_;
    std::unordered_map<FormatChange, ChangeId, ChangeHash> numbers_;
    ChangeId recent_[kRecent] = {};
    std::size_t recentCount_ = 0, recentNext_ = 0, lastHit_ = 0;
    std::unordered_map<std::uint64_t, FormatId> known_;
    std::vector<CacheSlot> cache_ = std::vector<CacheSlot>(kCacheSlots);
    std::uint32_t defaultChangesSeen_ = 0;
};

}  // namespace tarvo::sheet::detail
