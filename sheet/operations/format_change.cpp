#include "format_change.h"

#include <algorithm>
#include <functional>

namespace tarvo::sheet::detail {
namespace {

// The sides a change sets, in a fixed order.
struct SideOf {
    FormatChange::Side side;
    BorderLine CellFormat::*line;
};
constexpr SideOf kSides[] = {{FormatChange::kLeft, &CellFormat::left},
                             {FormatChange::kRight, &CellFormat::right},
                             {FormatChange::kTop, &CellFormat::top},
                             {FormatChange::kBottom, &CellFormat::bottom}};

ColourIndex FontColourOf(int number) {
    return number < 0 ? ColourIndex{} : ColourIndex{static_cast<std::uint8_t>(number)};
}

}  // namespace

void FormatChange::ApplyTo(CellFormat& f) const {
    switch (what) {
        case What::NumberFormat:
            f.numberFormat = text;
            break;
        case What::WrapText:
            f.wrapText = number != 0;
            break;
        case What::Horizontal:
            f.horizontal = static_cast<HorizontalAlignment>(number);
            break;
        case What::Vertical:
            f.vertical = static_cast<VerticalAlignment>(number);
            break;
        case What::FontHeight:
            f.font.heightTwips = number;
            break;
        case What::FontBold:
            f.font.bold = number != 0;
            break;
        case What::FontColour:
            f.font.colour = FontColourOf(number);
            break;
        case What::Borders:
            for (const SideOf& s : kSides) {
                if (sides & s.side) {
                    f.*s.line = border;
                }
            }
            break;
    }
}

bool FormatChange::HoldsIn(const CellFormat& f) const {
    switch (what) {
        case What::NumberFormat:
            return f.numberFormat == text;
        case What::WrapText:
            return f.wrapText == (number != 0);
        case What::Horizontal:
            return f.horizontal == static_cast<HorizontalAlignment>(number);
        case What::Vertical:
            return f.vertical == static_cast<VerticalAlignment>(number);
        case What::FontHeight:
            return f.font.heightTwips == number;
        case What::FontBold:
            return f.font.bold == (number != 0);
        case What::FontColour:
            return f.font.colour == FontColourOf(number);
        case What::Borders:
            for (const SideOf& s : kSides) {
                if ((sides & s.side) && !(f.*s.line == border)) {
                    return false;
                }
            }
            return true;
    }
    return false;
}

std::size_t FormatTransitions::ChangeHash::operator()(const FormatChange& change) const {
    std::size_t h = static_cast<std::size_t>(change.what);
    h = h * 31 + static_cast<std::size_t>(change.number);
    h = h * 31 + static_cast<std::size_t>(change.border.style);
    h = h * 31 + (change.border.colour ? *change.border.colour + 1u : 0u);
    h = h * 31 + change.sides;
    if (!change.text.empty()) {
        h = h * 31 + std::hash<std::string>{}(change.text);
    }
    return h;
}

ChangeId FormatTransitions::NumberOther(const FormatChange& change) {
    // The changes met lately (Number tried the last one), then all of them.
    for (std::size_t i = 0; i < recentCount_; ++i) {
        if (changes_[recent_[i]] == change) {
            lastHit_ = i;
            return recent_[i];
        }
    }
    auto [it, added] = numbers_.try_emplace(change, static_cast<ChangeId>(changes_.size()));
    if (added) {
        changes_.push_back(change);
    }
    recent_[recentNext_] = it->second;
    lastHit_ = recentNext_;
    recentNext_ = (recentNext_ + 1) % kRecent;
    recentCount_ = std::max(recentCount_, recentNext_ == 0 ? kRecent : recentNext_);
    return it->second;
}

FormatId FormatTransitions::ApplyOther(FormatTable& table, std::uint64_t key) {
    if (table.DefaultChanges() != defaultChangesSeen_) {
        known_.clear();
        cache_.assign(kCacheSlots, CacheSlot{});
        defaultChangesSeen_ = table.DefaultChanges();
    }
    const auto from = static_cast<FormatId>(key >> 32);
    const auto change = static_cast<ChangeId>(key & 0xFFFFFFFFu);
    FormatId to;
    if (auto it = known_.find(key); it != known_.end()) {
        to = it->second;
    } else {
        CellFormat format = table.Get(from);
        changes_[change].ApplyTo(format);
        to = table.Intern(format);
        known_.emplace(key, to);
    }
    cache_[SlotOf(key)] = {key + 1, to};
    return to;
}

}  // namespace tarvo::sheet::detail
