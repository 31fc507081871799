#include "file_inspector.h"

#include <set>

namespace tarvo::sheet::xls::testing {
namespace {

constexpr std::uint32_t kEnd = 0xFFFFFFFE;

std::vector<std::uint32_t> Chain(const std::vector<std::uint32_t>& table, std::uint32_t start) {
    std::vector<std::uint32_t> out;
    std::set<std::uint32_t> seen;
    for (std::uint32_t s = start; s != kEnd;) {
        if (s >= table.size() || !seen.insert(s).second) {
            throw std::runtime_error("broken sector chain");
        }
        out.push_back(s);
        s = table[s];
    }
    return out;
}

}  // namespace

CompoundFileView ParseCompoundFile(std::span<const std::uint8_t> file) {
    static const std::uint8_t kSig[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    if (file.size() < 512 || std::memcmp(file.data(), kSig, 8) != 0) {
        throw std::runtime_error("not a compound file");
    }
    if ((file.size() % 512) != 0) {
        throw std::runtime_error("file is not a whole number of sectors");
    }
    CompoundFileView v;
    v.majorVersion = Le16(file, 26);
    v.sectorShift = Le16(file, 30);
    v.miniSectorShift = Le16(file, 32);
    v.fatSectorCount = Le32(file, 44);
    const std::uint32_t dirStart = Le32(file, 48);
    v.miniCutoff = Le32(file, 56);
    const std::uint32_t miniFatStart = Le32(file, 60);
    v.firstDifat = Le32(file, 68);
    v.difatSectorCount = Le32(file, 72);
    auto sector = [&](std::uint32_t s) {
        const std::size_t at = 512 + static_cast<std::size_t>(s) * 512;
        if (at + 512 > file.size())
            throw std::runtime_error("sector past the end");
        return file.subspan(at, 512);
    };
    for (int i = 0; i < 109 && v.fatSectors.size() < v.fatSectorCount; ++i) {
        v.fatSectors.push_back(Le32(file, 76 + 4 * i));
    }
    std::uint32_t difat = v.firstDifat;
    for (std::uint32_t d = 0; d < v.difatSectorCount; ++d) {
        auto s = sector(difat);
        for (int i = 0; i < 127 && v.fatSectors.size() < v.fatSectorCount; ++i) {
            v.fatSectors.push_back(Le32(s, 4 * i));
        }
        difat = Le32(s, 508);
    }
    if (v.fatSectors.size() != v.fatSectorCount)
        throw std::runtime_error("FAT sectors missing");
    for (std::uint32_t fs : v.fatSectors) {
        auto s = sector(fs);
        for (int i = 0; i < 128; ++i)
            v.fat.push_back(Le32(s, 4 * i));
    }
    auto readChain = [&](std::uint32_t start, std::size_t size) {
        std::vector<std::uint8_t> out;
        for (std::uint32_t s : Chain(v.fat, start)) {
            auto d = sector(s);
            out.insert(out.end(), d.begin(), d.end());
        }
        if (out.size() < size)
            throw std::runtime_error("stream shorter than its size");
        out.resize(size);
        return out;
    };
    const auto dir = readChain(dirStart, Chain(v.fat, dirStart).size() * 512);
    for (std::size_t at = 0; at + 128 <= dir.size(); at += 128) {
        DirectoryEntryView e;
        const std::uint16_t nameBytes = Le16(dir, at + 64);
        for (std::size_t k = 0; k + 2 < nameBytes; k += 2)
            e.name.push_back(static_cast<char16_t>(Le16(dir, at + k)));
        e.type = dir[at + 66];
        e.colour = dir[at + 67];
        e.left = Le32(dir, at + 68);
        e.right = Le32(dir, at + 72);
        e.child = Le32(dir, at + 76);
        e.start = Le32(dir, at + 116);
        e.size = Le32(dir, at + 120);
        v.entries.push_back(e);
    }
    if (v.entries.empty() || v.entries[0].type != 5)
        throw std::runtime_error("no root entry");
    std::vector<std::uint8_t> miniStream;
    if (v.entries[0].size > 0)
        miniStream = readChain(v.entries[0].start, v.entries[0].size);
    if (miniFatStart != kEnd) {
        for (std::uint32_t s : Chain(v.fat, miniFatStart)) {
            auto d = sector(s);
            for (int i = 0; i < 128; ++i)
                v.miniFat.push_back(Le32(d, 4 * i));
        }
    }
    for (const auto& e : v.entries) {
        if (e.type != 2)
            continue;
        if (e.size >= v.miniCutoff) {
            v.streams[e.name] = readChain(e.start, e.size);
        } else {
            std::vector<std::uint8_t> out;
            if (e.size > 0) {
                for (std::uint32_t s : Chain(v.miniFat, e.start)) {
                    const std::size_t at = static_cast<std::size_t>(s) * 64;
                    if (at + 64 > miniStream.size())
                        throw std::runtime_error("mini sector past the end");
                    out.insert(out.end(), miniStream.begin() + at, miniStream.begin() + at + 64);
                }
            }
            if (out.size() < e.size)
                throw std::runtime_error("mini stream shorter than its size");
            out.resize(e.size);
            v.streams[e.name] = out;
        }
    }
    return v;
}

std::vector<Record> ParseRecords(std::span<const std::uint8_t> stream) {
    std::vector<Record> out;
    std::size_t at = 0;
    while (at + 4 <= stream.size()) {
        const std::uint16_t id = Le16(stream, at);
        const std::uint16_t len = Le16(stream, at + 2);
        if (at + 4 + len > stream.size())
            throw std::runtime_error("record past the end");
        out.push_back(
            {id, at,
             std::vector<std::uint8_t>(stream.begin() + at + 4, stream.begin() + at + 4 + len)});
        at += 4 + len;
    }
    return out;
}

}  // namespace tarvo::sheet::xls::testing
