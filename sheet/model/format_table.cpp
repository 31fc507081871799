#include <functional>

#include "tarvo/sheet/model.h"

namespace tarvo::sheet {
namespace {

void Mix(std::size_t& seed, std::size_t value) {
    seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

std::size_t ColourHash(const ColourIndex& colour) {
    return colour ? *colour + 1u : 0u;
}

std::size_t BorderHash(const BorderLine& line) {
    return static_cast<std::size_t>(line.style) * 512u + ColourHash(line.colour);
}

std::size_t HashOf(const CellFormat& f) {
    std::size_t seed = std::hash<std::string>{}(f.font.name);
    Mix(seed, static_cast<std::size_t>(f.font.heightTwips));
    Mix(seed, (f.font.bold ? 1u : 0u) | (f.font.italic ? 2u : 0u) | (f.font.strikeout ? 4u : 0u) |
                  (static_cast<std::size_t>(f.font.underline) << 3));
    Mix(seed, ColourHash(f.font.colour));
    Mix(seed, f.font.charset * 256u + f.font.family);
    Mix(seed, std::hash<std::string>{}(f.numberFormat));
    Mix(seed, static_cast<std::size_t>(f.horizontal) * 64u +
                  static_cast<std::size_t>(f.vertical) * 4u + (f.wrapText ? 2u : 0u) +
                  (f.locked ? 1u : 0u));
    Mix(seed, BorderHash(f.left));
    Mix(seed, BorderHash(f.right));
    Mix(seed, BorderHash(f.top));
    Mix(seed, BorderHash(f.bottom));
    Mix(seed, ColourHash(f.fill));
    return seed;
}

}  // namespace

FormatTable::FormatTable() {
    formats_.push_back(CellFormat{});
    byHash_[HashOf(formats_[0])].push_back(0);
}

FormatId FormatTable::Intern(const CellFormat& format) {
    const std::size_t hash = HashOf(format);
    auto& bucket = byHash_[hash];
    for (FormatId id : bucket) {
        if (formats_[id] == format) {
            return id;
        }
    }
    const auto id = static_cast<FormatId>(formats_.size());
    formats_.push_back(format);
    bucket.push_back(id);
    return id;
}

const CellFormat& FormatTable::Get(FormatId id) const {
    return id < formats_.size() ? formats_[id] : formats_[0];
}

std::size_t FormatTable::Size() const {
    return formats_.size();
}

void FormatTable::SetDefault(const CellFormat& format) {
    formats_[0] = format;
    ++defaultChanges_;
    byHash_.clear();
    for (std::size_t id = 0; id < formats_.size(); ++id) {
        byHash_[HashOf(formats_[id])].push_back(static_cast<FormatId>(id));
    }
}

}  // namespace tarvo::sheet
