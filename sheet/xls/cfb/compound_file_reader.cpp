/*
 * Opens a compound file, a container whose named streams lie in sectors linked into chains, and
 * copies out streams of the root storage by name. The constructor checks the header, loads the
 * FAT, then loads the directory and the mini stream; the order matters because the directory's own
 * chain is followed through the FAT. A lookup walks the directory tree under the root, then reads
 * the match through the FAT or, below the header's size cutoff, through the mini FAT. Broken
 * structures end in a throw, never in a partial result.
 */
#include "compound_file_reader.h"

#include <algorithm>
#include <cstring>

#include "../byte_reader.h"
#include "../read_failure.h"

namespace tarvo::sheet::xls::cfb {
namespace {

constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kFreeSector = 0xFFFFFFFF;
constexpr std::uint32_t kMaxRegularSector = 0xFFFFFFFA;
constexpr std::uint32_t kNoEntry = 0xFFFFFFFF;
constexpr std::size_t kHeaderBytes = 512;
constexpr std::size_t kEntryBytes = 128;
constexpr std::size_t kMiniSectorSize = 64;
constexpr int kHeaderDifatEntries = 109;

// Folds only a to z; other letters must match exactly for two names to be the same.
char16_t AsciiUpper(char16_t c) {
    return (c >= u'a' && c <= u'z') ? c - (u'a' - u'A') : c;
}

bool SameName(std::u16string_view a, std::u16string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](char16_t x, char16_t y) { return AsciiUpper(x) == AsciiUpper(y); });
}

}  // namespace

// Keeps a view of the file, not a copy: streams are read from it later, so the bytes must outlive
// the reader.
CompoundFileReader::CompoundFileReader(std::span<const std::uint8_t> file) : file_(file) {
    if (file.size() < kHeaderBytes)
        ThrowTruncated("文件头不完整");
    if (std::memcmp(file.data(), kSignature, sizeof kSignature) != 0)
        ThrowCorrupt("不是复合文档");
    ByteReader h(file.first(kHeaderBytes), "文件头");
    h.Skip(24);
    h.U16();  // minor version
    std::uint16_t major = h.U16();
    std::uint16_t byteOrder = h.U16();
    std::uint16_t sectorShift = h.U16();
    std::uint16_t miniShift = h.U16();
    if (byteOrder != 0xFFFE)
        ThrowCorrupt("文件头的字节序标记不对");
    if (sectorShift != 9 && sectorShift != 12)
        ThrowCorrupt("扇区大小不受支持");
    if (miniShift != 6)
        ThrowCorrupt("小扇区大小不受支持");
    if (major != 3 && major != 4)
        ThrowCorrupt("复合文档版本不受支持");
    version3_ = major == 3;
    sectorSize_ = std::size_t{1} << sectorShift;
    if (file.size() < sectorSize_)
        ThrowTruncated("文件头扇区不完整");
    // The header takes up one whole sector and is not counted. A partial sector at the end is:
    // with 512-byte sectors, a file of 1,300 bytes gives 1,299 / 512 = 2, and the second holds
    // only 276 bytes.
    sectorCount_ = static_cast<std::uint32_t>(std::min<std::size_t>(
        (file.size() - sectorSize_ + sectorSize_ - 1) / sectorSize_, kMaxRegularSector));
    ReadFat();
    ReadDirectory();
}

// Sector 0 starts right after the header's sector, hence id + 1. The last sector of the file may
// come back short, so callers compare its size with what they need before indexing into it.
std::span<const std::uint8_t> CompoundFileReader::Sector(std::uint32_t id) const {
    if (id >= sectorCount_)
        ThrowTruncated("扇区位于文件末尾之后");
    std::size_t offset = (std::size_t{id} + 1) * sectorSize_;
    std::size_t n = std::min(sectorSize_, file_.size() - offset);
    return file_.subspan(offset, n);
}

// Collects the ids of the FAT sectors, first from the header's 109 slots and then, only if there
// are more, from the DIFAT chain. Joining those sectors in that order makes fat_[id] the successor
// of sector id.
void CompoundFileReader::ReadFat() {
    ByteReader h(file_.first(kHeaderBytes), "文件头");
    h.Skip(44);
    std::uint32_t fatSectors = h.U32();
    h.U32();  // first directory sector, read again in ReadDirectory
    h.U32();  // transaction signature
    miniCutoff_ = h.U32();
    h.U32();  // first mini FAT sector
    h.U32();  // mini FAT sector count
    std::uint32_t difatStart = h.U32();
    h.U32();  // DIFAT sector count: the chain itself is followed instead

    // A FAT sector is a sector of the file: there cannot be more of them.
    if (fatSectors > sectorCount_)
        ThrowCorrupt("FAT 扇区数超过文件的扇区数");
    std::vector<std::uint32_t> fatIds;
    fatIds.reserve(fatSectors);
    for (int i = 0; i < kHeaderDifatEntries && fatIds.size() < fatSectors; ++i) {
        fatIds.push_back(h.U32());
    }
    // Marks the DIFAT sectors already visited, so that a chain that loops back is rejected instead
    // of supplying the same ids again.
    std::vector<bool> seen(sectorCount_, false);
    std::uint32_t next = difatStart;
    // The last 4-byte slot links to the next DIFAT sector, so a 512-byte sector holds 512 / 4 - 1
    // = 127 ids.
    const std::size_t perSector = sectorSize_ / 4 - 1;
    while (fatIds.size() < fatSectors) {
        if (next == kEndOfChain || next == kFreeSector)
            ThrowCorrupt("DIFAT 链过早结束");
        if (next >= sectorCount_)
            ThrowTruncated("DIFAT 扇区位于文件末尾之后");
        if (seen[next])
            ThrowCorrupt("DIFAT 链出现循环");
        seen[next] = true;
        auto s = Sector(next);
        if (s.size() < sectorSize_)
            ThrowTruncated("DIFAT 扇区不完整");
        for (std::size_t i = 0; i < perSector && fatIds.size() < fatSectors; ++i) {
            fatIds.push_back(LoadU32(s, i * 4));
        }
        next = LoadU32(s, perSector * 4);
    }

    const std::size_t perFat = sectorSize_ / 4;
    fat_.reserve(fatIds.size() * perFat);
    for (std::uint32_t id : fatIds) {
        auto s = Sector(id);
        if (s.size() < sectorSize_)
            ThrowTruncated("FAT 扇区不完整");
        for (std::size_t i = 0; i < perFat; ++i)
            fat_.push_back(LoadU32(s, i * 4));
    }
}

// Follows the links from start until the end mark or until limit ids are collected. A chain longer
// than limit is cut without complaint, while a shorter one is returned as it is, so callers that
// need an exact length check for it. Ids are checked against the table only; whether the sector
// exists in the file is left to Sector.
std::vector<std::uint32_t> CompoundFileReader::Chain(std::uint32_t start,
                                                     const std::vector<std::uint32_t>& table,
                                                     std::size_t limit, const char* what) const {
    std::vector<std::uint32_t> chain;
    std::vector<bool> seen(table.size(), false);
    std::uint32_t id = start;
    while (id != kEndOfChain && chain.size() < limit) {
        if (id >= table.size())
            ThrowCorrupt(std::string(what) + "的扇区链指向不存在的扇区");
        if (seen[id])
            ThrowCorrupt(std::string(what) + "的扇区链出现循环");
        seen[id] = true;
        chain.push_back(id);
        id = table[id];
    }
    return chain;
}

std::vector<std::uint8_t> CompoundFileReader::ReadRegular(std::uint32_t start, std::uint64_t size,
                                                          const char* what) const {
    // Every byte of a stream lies in a sector of the file.
    if (size > std::uint64_t{sectorCount_} * sectorSize_)
        ThrowTruncated(std::string(what) + "的长度超出文件");
    // Rounds up: 1,000 bytes in 512-byte sectors need 1,511 / 512 = 2. The check above keeps this
    // sum from overflowing and the reservation below within the file's own scale. A size of 0
    // needs no sector, so start is then never looked at.
    const std::size_t needed = static_cast<std::size_t>((size + sectorSize_ - 1) / sectorSize_);
    auto chain = Chain(start, fat_, needed, what);
    if (chain.size() < needed)
        ThrowCorrupt(std::string(what) + "的扇区链比其长度短");
    std::vector<std::uint8_t> out;
    out.reserve(static_cast<std::size_t>(size));
    for (std::uint32_t id : chain) {
        auto s = Sector(id);
        // Full sectors except for the last, which gives the rest: 488 of 1,000 bytes. A short
        // sector at the end of the file is accepted if it still holds that many.
        std::size_t take = std::min<std::size_t>(sectorSize_, size - out.size());
        if (s.size() < take)
            ThrowTruncated(std::string(what) + "的最后一个扇区不完整");
        out.insert(out.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(take));
    }
    return out;
}

// For structures whose byte length is not passed in, the directory and the mini FAT: the chain
// alone decides where they end, so every sector must be complete. A start that marks no chain
// gives an empty result, which is how a file without a mini FAT loads.
std::vector<std::uint8_t> CompoundFileReader::ReadWholeChain(std::uint32_t start,
                                                             const char* what) const {
    if (start == kEndOfChain || start == kFreeSector)
        return {};
    auto chain = Chain(start, fat_, fat_.size(), what);
    std::vector<std::uint8_t> out;
    out.reserve(chain.size() * sectorSize_);
    for (std::uint32_t id : chain) {
        auto s = Sector(id);
        if (s.size() < sectorSize_)
            ThrowTruncated(std::string(what) + "的扇区不完整");
        out.insert(out.end(), s.begin(), s.end());
    }
    return out;
}

void CompoundFileReader::ReadDirectory() {
    ByteReader h(file_.first(kHeaderBytes), "文件头");
    h.Skip(48);
    std::uint32_t dirStart = h.U32();
    h.Skip(8);
    std::uint32_t miniFatStart = h.U32();

    auto dir = ReadWholeChain(dirStart, "目录");
    const std::size_t count = dir.size() / kEntryBytes;
    if (count == 0)
        ThrowCorrupt("目录为空");
    entries_.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Each entry gets its own 128-byte reader, so a wrong field cannot shift the entries after
        // it.
        ByteReader r(std::span<const std::uint8_t>(dir).subspan(i * kEntryBytes, kEntryBytes),
                     "目录项");
        auto nameBytes = r.Bytes(64);
        std::uint16_t nameLen = r.U16();
        Entry e;
        e.type = r.U8();
        r.U8();  // colour
        e.left = r.U32();
        e.right = r.U32();
        e.child = r.U32();
        r.Skip(16 + 4 + 16);  // class id, state bits, times
        e.start = r.U32();
        e.size = r.U64();
        if (version3_)
            e.size &= 0xFFFFFFFFu;  // the high half is undefined in version 3
        // The length is in bytes and includes the terminator: 10 gives 5 units, less one, so 4
        // characters. It is capped at the 64-byte field, and 0 leaves the name empty.
        std::size_t chars = std::min<std::size_t>(nameLen, 64) / 2;
        if (chars > 0)
            --chars;  // the terminating zero
        for (std::size_t c = 0; c < chars; ++c)
            e.name.push_back(LoadU16(nameBytes, c * 2));
        entries_.push_back(std::move(e));
    }
    // Entry 0 is the root. Its own start and size describe the mini stream, the ordinary chain
    // that holds all small streams.
    const Entry& root = entries_[0];
    if (root.type != 5)
        ThrowCorrupt("缺少根目录项");

    miniStream_ = ReadRegular(root.start, root.size, "小扇区流");
    auto miniFatBytes = ReadWholeChain(miniFatStart, "小扇区分配表");
    miniFat_.reserve(miniFatBytes.size() / 4);
    for (std::size_t i = 0; i + 4 <= miniFatBytes.size(); i += 4)
        miniFat_.push_back(LoadU32(miniFatBytes, i));
}

// Walks the tree with an explicit stack, so a deep or one-sided tree cannot exhaust the call
// stack. Only the root's child link is followed, so entries inside nested storages are not listed.
// The order is that of the walk, right links before left, not sorted by name.
std::vector<std::uint32_t> CompoundFileReader::RootChildren() const {
    // The children of a storage form a binary tree through left/right links.
    std::vector<std::uint32_t> out;
    std::vector<bool> seen(entries_.size(), false);
    std::vector<std::uint32_t> stack;
    if (entries_[0].child != kNoEntry)
        stack.push_back(entries_[0].child);
    while (!stack.empty()) {
        std::uint32_t id = stack.back();
        stack.pop_back();
        if (id >= entries_.size())
            ThrowCorrupt("目录树指向不存在的目录项");
        // The root cannot be its own descendant, and an entry reached twice means the links do not
        // form a tree.
        if (seen[id] || id == 0)
            ThrowCorrupt("目录树出现循环");
        seen[id] = true;
        out.push_back(id);
        if (entries_[id].left != kNoEntry)
            stack.push_back(entries_[id].left);
        if (entries_[id].right != kNoEntry)
            stack.push_back(entries_[id].right);
    }
    return out;
}

std::vector<std::u16string> CompoundFileReader::RootStreamNames() const {
    std::vector<std::u16string> names;
    for (std::uint32_t id : RootChildren()) {
        if (entries_[id].type == 2)
            names.push_back(entries_[id].name);
    }
    return names;
}

// The counterpart of ReadRegular for small streams: ids come from the mini FAT and count 64-byte
// pieces of the mini stream, which is already in memory. Mini sector 3 starts at byte 192, as no
// header precedes it.
std::vector<std::uint8_t> CompoundFileReader::ReadMini(std::uint32_t start,
                                                       std::uint64_t size) const {
    if (size > miniStream_.size())
        ThrowCorrupt("小流的长度超出小扇区流");
    const std::size_t needed =
        static_cast<std::size_t>((size + kMiniSectorSize - 1) / kMiniSectorSize);
    auto chain = Chain(start, miniFat_, needed, "小流");
    if (chain.size() < needed)
        ThrowCorrupt("小流的扇区链比其长度短");
    std::vector<std::uint8_t> out;
    out.reserve(static_cast<std::size_t>(size));
    for (std::uint32_t id : chain) {
        std::size_t offset = std::size_t{id} * kMiniSectorSize;
        std::size_t take = std::min<std::size_t>(kMiniSectorSize, size - out.size());
        // The mini FAT may have entries beyond the end of the mini stream, so a valid link alone
        // does not prove that the bytes exist.
        if (offset + take > miniStream_.size())
            ThrowCorrupt("小流的扇区位于小扇区流之外");
        out.insert(out.end(), miniStream_.begin() + static_cast<std::ptrdiff_t>(offset),
                   miniStream_.begin() + static_cast<std::ptrdiff_t>(offset + take));
    }
    return out;
}

std::optional<std::vector<std::uint8_t>> CompoundFileReader::ReadRootStream(
    std::u16string_view name) const {
    for (std::uint32_t id : RootChildren()) {
        const Entry& e = entries_[id];
        if (e.type != 2 || !SameName(e.name, name))
            continue;
        // The size alone decides which table start refers to; the same number means a different
        // place in each. A stream of exactly the cutoff size is a regular one.
        if (e.size < miniCutoff_)
            return ReadMini(e.start, e.size);
        return ReadRegular(e.start, e.size, "数据流");
    }
    // A missing name is an ordinary answer, distinct from a stream that exists but is empty.
    return std::nullopt;
}

}  // namespace tarvo::sheet::xls::cfb
