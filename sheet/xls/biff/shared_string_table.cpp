/*
 * Stores each distinct text once and writes the table as SST, CONTINUE and EXTSST records. index_
 * finds a text's number, while texts_ and strings_ hold its key and its encoded form at that same
 * position, so the three must grow together. total_ counts every use, repeats included. Texts are
 * added or merged first, since cells are written with the final indexes.
 */
#include "shared_string_table.h"

#include <algorithm>
#include <stdexcept>

#include "record_ids.h"

namespace tarvo::sheet::xls::biff {

std::uint32_t SharedStringTable::Add(std::string_view text) {
    ++total_;
    if (auto it = index_.find(text); it != index_.end()) {
        return it->second;
    }
    const auto index = static_cast<std::uint32_t>(strings_.size());
    const auto it = index_.emplace(std::string(text), index).first;
    // Nodes of an unordered_map stay where they are when it rehashes, so this pointer outlives
    // later insertions.
    texts_.push_back(&it->first);
    strings_.push_back(MakeBiffString(text, kMaxCellTextUnits));
    return index;
}

void SharedStringTable::Merge(SharedStringTable&& other) {
    if (strings_.empty() && total_ == 0) {
        *this = std::move(other);  // the keys' nodes move with the table
        other = SharedStringTable{};
        return;
    }
    total_ += other.total_;
    for (std::size_t i = 0; i < other.strings_.size(); ++i) {
        const std::string& text = *other.texts_[i];
        if (index_.contains(text)) {
            continue;
        }
        // The node moves with its key, so the key's address stays valid.
        Index::node_type node = other.index_.extract(text);
        // Texts already known keep their index and new ones follow: merging B, C into A, B gives C
        // index 2, though it was 1 in `other`.
        node.mapped() = static_cast<std::uint32_t>(strings_.size());
        index_.insert(std::move(node));
        texts_.push_back(&text);
        strings_.push_back(std::move(other.strings_[i]));
    }
    other = SharedStringTable{};
}

std::uint32_t SharedStringTable::IndexOf(std::string_view text) const {
    auto it = index_.find(text);
    if (it == index_.end()) {
        throw std::logic_error("text missing from the shared string table");
    }
    return it->second;
}

std::size_t SharedStringTable::ByteBound() const {
    std::size_t bytes = 1024;
    for (const BiffString& s : strings_) {
        bytes += 4 + s.CharBytes();
    }
    // A CONTINUE record and a repeated flags byte every 8,224 bytes; EXTSST.
    return bytes + bytes / 1024 + 8 * (strings_.size() / 8 + 1);
}

void SharedStringTable::Write(RecordStream& out) const {
    // Strings per EXTSST bucket: at least 8, and no more than 128 buckets.
    const std::size_t perBucket = std::max<std::size_t>(8, strings_.size() / 128 + 1);
    struct Bucket {
        std::uint32_t streamPos;
        std::uint16_t recordOffset;
    };
    std::vector<Bucket> buckets;

    ByteWriter piece;
    std::uint16_t pieceId = record::kSst;
    piece.U32(total_);
    piece.U32(static_cast<std::uint32_t>(strings_.size()));
    auto flush = [&] {
        out.Add(pieceId, piece);
        piece = ByteWriter{};
        pieceId = record::kContinue;
    };

    for (std::size_t i = 0; i < strings_.size(); ++i) {
        const BiffString& s = strings_[i];
        const std::size_t unit = s.wide ? 2 : 1;
        const std::size_t firstAtom = 3 + (s.units.empty() ? 0 : unit);
        // Length, flags and first character need 5 bytes for a wide string, 4 for a narrow one and
        // 3 for an empty one; with less room left, the string starts in the next record.
        if (kMaxRecordData - piece.Size() < firstAtom) {
            flush();
        }
        if (i % perBucket == 0) {
            // Taken after the possible flush, so it names the record that really holds the string.
            // That record is not in `out` yet, hence the 4 bytes for its header.
            buckets.push_back({static_cast<std::uint32_t>(out.Position() + 4 + piece.Size()),
                               static_cast<std::uint16_t>(4 + piece.Size())});
        }
        piece.U16(static_cast<std::uint16_t>(s.units.size()));
        piece.U8(s.Flags());
        std::size_t done = 0;
        while (done < s.units.size()) {
            const std::size_t fit = (kMaxRecordData - piece.Size()) / unit;
            const std::size_t n = std::min(fit, s.units.size() - done);
            WriteChars(piece, s, done, n);
            done += n;
            if (done < s.units.size()) {
                flush();
                piece.U8(s.Flags());  // the rest of the string restarts with its flags
            }
        }
    }
    // Also writes an empty table, as an SST with just its two counts.
    flush();

    ByteWriter ext;
    ext.U16(static_cast<std::uint16_t>(perBucket));
    for (const Bucket& b : buckets) {
        ext.U32(b.streamPos);
        ext.U16(b.recordOffset);
        ext.U16(0);
    }
    out.Add(record::kExtSst, ext);
}

}  // namespace tarvo::sheet::xls::biff
