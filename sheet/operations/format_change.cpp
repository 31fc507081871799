#include "format_change.h"

#include <functional>

namespace tarvo::sheet::detail {
namespace {

BorderLine& Side(CellFormat& f, FormatChange::What what) {
    switch (what) {
        case FormatChange::What::LeftBorder:
            return f.left;
        case FormatChange::What::RightBorder:
            return f.right;
        case FormatChange::What::TopBorder:
            return f.top;
        default:
            return f.bottom;
    }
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
        default:
            Side(f, what) = border;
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
        default:
            return Side(const_cast<CellFormat&>(f), what) == border;
    }
}

std::size_t FormatTransitions::KeyHash::operator()(const Key& key) const {
    std::size_t h = key.from;
    h = h * 31 + static_cast<std::size_t>(key.change.what);
    h = h * 31 + static_cast<std::size_t>(key.change.number);
    h = h * 31 + static_cast<std::size_t>(key.change.border.style);
    h = h * 31 + (key.change.border.colour ? *key.change.border.colour + 1u : 0u);
    if (!key.change.text.empty()) {
        h = h * 31 + std::hash<std::string>{}(key.change.text);
    }
    return h;
}

FormatId FormatTransitions::Apply(FormatTable& table, FormatId from, const FormatChange& change) {
    if (table.DefaultChanges() != defaultChangesSeen_) {
        known_.clear();
        defaultChangesSeen_ = table.DefaultChanges();
    }
    Key key{from, change};
    if (auto it = known_.find(key); it != known_.end()) {
        return it->second;
    }
    CellFormat format = table.Get(from);
    change.ApplyTo(format);
    const FormatId to = table.Intern(format);
    known_.emplace(std::move(key), to);
    return to;
}

}  // namespace tarvo::sheet::detail
