#pragma once
// A small, independent reader of what the writer produced: compound file
// streams and BIFF records, so tests can look at the bytes the file holds.
#include <cstdint>
#include <cstring>
#include <map>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace tarvo::sheet::xls::testing {

inline std::uint16_t Le16(std::span<const std::uint8_t> b, std::size_t at) {
    if (at + 2 > b.size())
        throw std::out_of_range("Le16");
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
inline std::uint32_t Le32(std::span<const std::uint8_t> b, std::size_t at) {
    return Le16(b, at) | (static_cast<std::uint32_t>(Le16(b, at + 2)) << 16);
}
inline double LeF64(std::span<const std::uint8_t> b, std::size_t at) {
    std::uint64_t v = Le32(b, at) | (static_cast<std::uint64_t>(Le32(b, at + 4)) << 32);
    double d;
    std::memcpy(&d, &v, 8);
    return d;
}

struct DirectoryEntryView {
    std::u16string name;
    int type = 0, colour = 0;
    std::uint32_t left = 0, right = 0, child = 0, start = 0, size = 0;
};

struct CompoundFileView {
    std::uint16_t majorVersion = 0, sectorShift = 0, miniSectorShift = 0;
    std::uint32_t fatSectorCount = 0, difatSectorCount = 0, firstDifat = 0, miniCutoff = 0;
    std::vector<std::uint32_t> fatSectors;  // from the header and DIFAT chain
    std::vector<std::uint32_t> fat, miniFat;
    std::vector<DirectoryEntryView> entries;
    std::map<std::u16string, std::vector<std::uint8_t>> streams;
};

// Parses a version 3 compound file; throws std::runtime_error on anything
// malformed (broken chains, cycles, sizes that do not fit).
CompoundFileView ParseCompoundFile(std::span<const std::uint8_t> file);

struct Record {
    std::uint16_t id;
    std::size_t offset;  // stream offset of the record header
    std::vector<std::uint8_t> data;
};
std::vector<Record> ParseRecords(std::span<const std::uint8_t> stream);

}  // namespace tarvo::sheet::xls::testing
