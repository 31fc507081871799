#include "compound_file_writer.h"

#include <algorithm>
#include <stdexcept>

#include "../byte_writer.h"

namespace tarvo::sheet::xls::cfb {
namespace {

constexpr std::size_t kDirectoryEntrySize = 128;
constexpr std::size_t kEntriesPerSector = kSectorSize / kDirectoryEntrySize;
constexpr std::size_t kIdsPerSector = kSectorSize / 4;

std::size_t SectorsFor(std::size_t bytes, std::size_t unit) {
    return (bytes + unit - 1) / unit;
}

// Directory siblings are ordered by name length first, then by the upper-case
// names, as the container's readers search them.
bool NameLess(const std::u16string& a, const std::u16string& b) {
    if (a.size() != b.size()) {
        return a.size() < b.size();
    }
    auto upper = [](char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; };
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (upper(a[i]) != upper(b[i])) {
            return upper(a[i]) < upper(b[i]);
        }
    }
    return false;
}

struct DirectoryEntry {
    std::u16string name;
    std::uint8_t type = 0;    // 2 stream, 5 root
    std::uint8_t colour = 1;  // 0 red, 1 black
    std::uint32_t left = kNoStream, right = kNoStream, child = kNoStream;
    std::uint32_t start = kEndOfChain;
    std::uint32_t size = 0;
    ClassId classId{};
};

// Builds a balanced search tree over entries[order[lo..hi)] and returns its
// root. Nodes on the deepest level are red and all others black, which keeps
// the red-black rules for any count.
std::uint32_t BuildTree(std::vector<DirectoryEntry>& entries,
                        const std::vector<std::uint32_t>& order, std::size_t lo, std::size_t hi,
                        int depth, int deepest) {
    if (lo >= hi) {
        return kNoStream;
    }
    const std::size_t mid = lo + (hi - lo) / 2;
    DirectoryEntry& node = entries[order[mid]];
    node.colour = (depth == deepest && depth > 0) ? 0 : 1;
    node.left = BuildTree(entries, order, lo, mid, depth + 1, deepest);
    node.right = BuildTree(entries, order, mid + 1, hi, depth + 1, deepest);
    return order[mid];
}

int TreeDepth(std::size_t count) {
    int depth = -1;
    while (count > 0) {
        count /= 2;
        ++depth;
    }
    return depth;  // depth of the deepest node of a midpoint-built tree
}

void WriteEntry(ByteWriter& out, const DirectoryEntry& e) {
    for (char16_t c : e.name) {
        out.U16(c);
    }
    out.Zeros(64 - 2 * e.name.size());
    out.U16(e.name.empty() ? 0 : static_cast<std::uint16_t>(2 * (e.name.size() + 1)));
    out.U8(e.type);
    out.U8(e.colour);
    out.U32(e.left);
    out.U32(e.right);
    out.U32(e.child);
    out.Bytes(e.classId);
    out.U32(0);  // state bits
    out.U64(0);  // creation time
    out.U64(0);  // modification time
    out.U32(e.start);
    out.U32(e.size);
    out.U32(0);  // high half of the size: always 0 in version 3
}

void WriteChain(std::vector<std::uint32_t>& table, std::uint32_t first, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        table[first + i] = i + 1 < count ? static_cast<std::uint32_t>(first + i + 1) : kEndOfChain;
    }
}

void PadToSector(ByteWriter& out) {
    const std::size_t rest = out.Size() % kSectorSize;
    if (rest != 0) {
        out.Zeros(kSectorSize - rest);
    }
}

void CheckStreams(std::span<const StreamSource> streams) {
    for (const auto& s : streams) {
        if (s.name.empty() || s.name.size() > 31) {
            throw std::invalid_argument("compound file stream name must have 1 to 31 characters");
        }
        if (s.Size() > 0x7FFFFFFF) {
            throw std::length_error("compound file stream too large");
        }
    }
}

bool InMiniStream(const StreamSource& s) {
    return s.Size() < kMiniStreamCutoff;
}

// How many sectors of each kind the file takes.
struct SectorCounts {
    std::size_t bigStreams = 0;   // sectors of the streams outside the mini stream
    std::size_t miniSectors = 0;  // 64-byte sectors of the mini stream
    std::size_t miniStreamBytes = 0;
    std::size_t miniStream = 0;
    std::size_t miniFat = 0;
    std::size_t directory = 0;
    std::size_t fat = 0;
    std::size_t difat = 0;
    std::size_t total = 0;  // every sector after the header
};

SectorCounts CountSectors(std::span<const StreamSource> streams) {
    SectorCounts n;
    // Small streams are packed into the mini stream, 64-byte mini sectors each.
    for (const auto& s : streams) {
        if (InMiniStream(s)) {
            n.miniSectors += SectorsFor(s.Size(), kMiniSectorSize);
        } else {
            n.bigStreams += SectorsFor(s.Size(), kSectorSize);
        }
    }
    n.miniStreamBytes = n.miniSectors * kMiniSectorSize;
    n.miniStream = SectorsFor(n.miniStreamBytes, kSectorSize);
    n.miniFat = SectorsFor(n.miniSectors * 4, kSectorSize);
    n.directory = SectorsFor(streams.size() + 1, kEntriesPerSector);
    const std::size_t content = n.bigStreams + n.miniStream + n.miniFat + n.directory;

    // The FAT describes itself and the DIFAT sectors too: grow both until stable.
    for (;;) {
        const std::size_t total = content + n.fat + n.difat;
        const std::size_t needFat = SectorsFor(total, kIdsPerSector);
        const std::size_t needDifat =
            needFat > kHeaderDifatEntries
                ? SectorsFor(needFat - kHeaderDifatEntries, kIdsPerSector - 1)
                : 0;
        if (needFat == n.fat && needDifat == n.difat) {
            break;
        }
        n.fat = needFat;
        n.difat = needDifat;
    }
    n.total = content + n.fat + n.difat;
    return n;
}

// Where everything lies: the allocation tables, the directory entries
// (root first, then the streams in order) and the first sector of each part.
struct Layout {
    std::vector<std::uint32_t> fat, miniFat;
    std::vector<DirectoryEntry> entries;
    std::uint32_t miniFatStart = kEndOfChain;
    std::uint32_t directoryStart = 0;
    std::uint32_t fatStart = 0;
    std::uint32_t difatStart = kEndOfChain;
};

// Sector layout: big streams, mini stream, mini FAT, directory, FAT, DIFAT.
Layout AllocateSectors(std::span<const StreamSource> streams, const SectorCounts& n,
                       const ClassId& rootClass) {
    Layout l;
    l.fat.assign(n.fat * kIdsPerSector, kFreeSector);
    l.miniFat.assign(n.miniFat * kIdsPerSector, kFreeSector);
    l.entries.resize(1);
    l.entries[0].name = u"Root Entry";
    l.entries[0].type = 5;
    l.entries[0].classId = rootClass;

    std::uint32_t nextSector = 0;
    std::uint32_t nextMini = 0;
    for (const auto& s : streams) {
        DirectoryEntry e;
        e.name = s.name;
        e.type = 2;
        e.size = static_cast<std::uint32_t>(s.Size());
        if (InMiniStream(s)) {
            const std::size_t count = SectorsFor(s.Size(), kMiniSectorSize);
            if (count > 0) {
                e.start = nextMini;
                WriteChain(l.miniFat, nextMini, count);
                nextMini += static_cast<std::uint32_t>(count);
            }
        } else {
            const std::size_t count = SectorsFor(s.Size(), kSectorSize);
            e.start = nextSector;
            WriteChain(l.fat, nextSector, count);
            nextSector += static_cast<std::uint32_t>(count);
        }
        l.entries.push_back(std::move(e));
    }
    if (n.miniStream > 0) {
        l.entries[0].start = nextSector;
        l.entries[0].size = static_cast<std::uint32_t>(n.miniStreamBytes);
        WriteChain(l.fat, nextSector, n.miniStream);
        nextSector += static_cast<std::uint32_t>(n.miniStream);
    }
    l.miniFatStart = n.miniFat > 0 ? nextSector : kEndOfChain;
    WriteChain(l.fat, nextSector, n.miniFat);
    nextSector += static_cast<std::uint32_t>(n.miniFat);
    l.directoryStart = nextSector;
    WriteChain(l.fat, nextSector, n.directory);
    nextSector += static_cast<std::uint32_t>(n.directory);
    l.fatStart = nextSector;
    for (std::size_t i = 0; i < n.fat; ++i) {
        l.fat[l.fatStart + i] = kFatSector;
    }
    nextSector += static_cast<std::uint32_t>(n.fat);
    l.difatStart = n.difat > 0 ? nextSector : kEndOfChain;
    for (std::size_t i = 0; i < n.difat; ++i) {
        l.fat[nextSector + i] = kDifatSector;
    }
    return l;
}

// The streams (entries 1 onwards) form the root's child tree.
void LinkStreamsUnderRoot(std::vector<DirectoryEntry>& entries) {
    if (entries.size() < 2) {
        return;
    }
    std::vector<std::uint32_t> order(entries.size() - 1);
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = static_cast<std::uint32_t>(i + 1);
    }
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        return NameLess(entries[a].name, entries[b].name);
    });
    for (std::size_t i = 1; i < order.size(); ++i) {
        if (!NameLess(entries[order[i - 1]].name, entries[order[i]].name)) {
            throw std::invalid_argument("compound file stream names must be unique");
        }
    }
    entries[0].child = BuildTree(entries, order, 0, order.size(), 0, TreeDepth(order.size()));
}

std::vector<std::uint8_t> HeaderSector(const SectorCounts& n, const Layout& l) {
    ByteWriter out;
    out.Reserve(kSectorSize);
    static constexpr std::uint8_t kSignature[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    out.Bytes(kSignature);
    out.Zeros(16);    // header class id
    out.U16(0x003E);  // minor version
    out.U16(0x0003);  // major version 3
    out.U16(0xFFFE);  // little-endian
    out.U16(9);       // 2^9 = 512-byte sectors
    out.U16(6);       // 2^6 = 64-byte mini sectors
    out.Zeros(6);
    out.U32(0);  // directory sector count: unused in version 3
    out.U32(static_cast<std::uint32_t>(n.fat));
    out.U32(l.directoryStart);
    out.U32(0);  // transaction signature
    out.U32(kMiniStreamCutoff);
    out.U32(l.miniFatStart);
    out.U32(static_cast<std::uint32_t>(n.miniFat));
    out.U32(l.difatStart);
    out.U32(static_cast<std::uint32_t>(n.difat));
    for (std::size_t i = 0; i < kHeaderDifatEntries; ++i) {
        out.U32(i < n.fat ? static_cast<std::uint32_t>(l.fatStart + i) : kFreeSector);
    }
    return out.Take();
}

// The small streams one after the other, each to a whole mini sector, then
// to the sector's end.
void WriteMiniStream(ByteWriter& out, std::span<const StreamSource> streams) {
    for (const auto& s : streams) {
        if (InMiniStream(s)) {
            out.Bytes(s.data);
            const std::size_t rest = s.Size() % kMiniSectorSize;
            if (rest != 0) {
                out.Zeros(kMiniSectorSize - rest);
            }
        }
    }
    PadToSector(out);
}

// The directory entries, the rest of the last directory sector unused.
void WriteDirectory(ByteWriter& out, const std::vector<DirectoryEntry>& entries,
                    std::size_t directorySectors) {
    for (const auto& e : entries) {
        WriteEntry(out, e);
    }
    for (std::size_t i = entries.size(); i < directorySectors * kEntriesPerSector; ++i) {
        DirectoryEntry unused;
        unused.colour = 0;
        unused.start = 0;
        WriteEntry(out, unused);
    }
}

// DIFAT sectors: 127 FAT sector ids each, then the next DIFAT sector.
void WriteDifat(ByteWriter& out, const SectorCounts& n, const Layout& l) {
    std::size_t fatListed = kHeaderDifatEntries;
    for (std::size_t d = 0; d < n.difat; ++d) {
        for (std::size_t k = 0; k < kIdsPerSector - 1; ++k, ++fatListed) {
            out.U32(fatListed < n.fat ? static_cast<std::uint32_t>(l.fatStart + fatListed)
                                      : kFreeSector);
        }
        out.U32(d + 1 < n.difat ? static_cast<std::uint32_t>(l.difatStart + d + 1) : kEndOfChain);
    }
}

}  // namespace

CompoundFileParts LayOutCompoundFile(std::span<const StreamSource> streams,
                                     const ClassId& rootClass) {
    CheckStreams(streams);
    const SectorCounts n = CountSectors(streams);
    Layout layout = AllocateSectors(streams, n, rootClass);
    LinkStreamsUnderRoot(layout.entries);

    CompoundFileParts parts;
    parts.header = HeaderSector(n, layout);

    // Big streams (left in place: the caller's bytes), then the rest.
    std::size_t bigBytes = 0;
    for (const auto& s : streams) {
        if (!InMiniStream(s)) {
            parts.bigStreams.push_back(s.data);  // empty for a stream given by its size
            bigBytes += SectorsFor(s.Size(), kSectorSize) * kSectorSize;
        }
    }
    ByteWriter out;
    out.Reserve((n.total + 1) * kSectorSize - kSectorSize - bigBytes);
    WriteMiniStream(out, streams);
    for (std::uint32_t id : layout.miniFat) {
        out.U32(id);
    }
    WriteDirectory(out, layout.entries, n.directory);
    for (std::uint32_t id : layout.fat) {
        out.U32(id);
    }
    WriteDifat(out, n, layout);
    if (parts.header.size() + bigBytes + out.Size() != (n.total + 1) * kSectorSize) {
        throw std::logic_error("compound file layout mismatch");
    }
    parts.rest = out.Take();
    return parts;
}

std::vector<std::span<const std::uint8_t>> CompoundFileParts::Pieces() const {
    static constexpr std::array<std::uint8_t, kSectorSize> kZeros{};
    std::vector<std::span<const std::uint8_t>> pieces{header};
    for (const auto& data : bigStreams) {
        pieces.push_back(data);
        if (const std::size_t rest = data.size() % kSectorSize; rest != 0) {
            pieces.emplace_back(kZeros.data(), kSectorSize - rest);
        }
    }
    pieces.push_back(rest);
    return pieces;
}

std::vector<std::uint8_t> CompoundFileParts::Joined() const {
    const auto pieces = Pieces();
    std::size_t size = 0;
    for (const auto& piece : pieces) {
        size += piece.size();
    }
    std::vector<std::uint8_t> file;
    file.reserve(size);
    for (const auto& piece : pieces) {
        file.insert(file.end(), piece.begin(), piece.end());
    }
    return file;
}

std::vector<std::uint8_t> WriteCompoundFile(std::span<const StreamSource> streams,
                                            const ClassId& rootClass) {
    return LayOutCompoundFile(streams, rootClass).Joined();
}

}  // namespace tarvo::sheet::xls::cfb
