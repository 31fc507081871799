#pragma once
// Reads the streams of a compound document (the container of an .xls file):
// header, DIFAT, FAT, directory and mini stream, for 512- and 4,096-byte
// sectors. The input is untrusted: every sector number is checked against the
// file, every chain against loops, every size against the bytes present.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo::sheet::xls::cfb {

// The eight bytes every compound document starts with.
inline constexpr std::uint8_t kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

class CompoundFileReader {
  public:
    // Parses the container structures. Throws ReadFailure.
    explicit CompoundFileReader(std::span<const std::uint8_t> file);

    // Names of the streams directly below the root storage.
    std::vector<std::u16string> RootStreamNames() const;
    // The stream of that name (ASCII case ignored) below the root, or nullopt.
    std::optional<std::vector<std::uint8_t>> ReadRootStream(std::u16string_view name) const;

  private:
    struct Entry {
        std::u16string name;
        std::uint8_t type = 0;  // 1 storage, 2 stream, 5 root
        std::uint32_t left = 0, right = 0, child = 0;
        std::uint32_t start = 0;
        std::uint64_t size = 0;
    };

    std::span<const std::uint8_t> Sector(std::uint32_t id) const;
    std::vector<std::uint32_t> Chain(std::uint32_t start, const std::vector<std::uint32_t>& table,
                                     std::size_t limit, const char* what) const;
    std::vector<std::uint8_t> ReadRegular(std::uint32_t start, std::uint64_t size,
                                          const char* what) const;
    std::vector<std::uint8_t> ReadMini(std::uint32_t start, std::uint64_t size) const;
    std::vector<std::uint8_t> ReadWholeChain(std::uint32_t start, const char* what) const;
    void ReadFat();
    void ReadDirectory();
    std::vector<std::uint32_t> RootChildren() const;

    std::span<const std::uint8_t> file_;
    std::size_t sectorSize_ = 512;
    std::uint32_t sectorCount_ = 0;  // sectors (wholly or partly) present after the header
    std::uint32_t miniCutoff_ = 4096;
    bool version3_ = true;
    std::vector<std::uint32_t> fat_;
    std::vector<std::uint32_t> miniFat_;
    std::vector<Entry> entries_;
    std::vector<std::uint8_t> miniStream_;
};

}  // namespace tarvo::sheet::xls::cfb
