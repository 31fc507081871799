#pragma once
// Writer of the compound document container (version 3, 512-byte sectors)
// that holds the streams of an .xls file. It knows nothing of their content.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tarvo::sheet::xls::cfb {

inline constexpr std::size_t kSectorSize = 512;
inline constexpr std::size_t kMiniSectorSize = 64;
inline constexpr std::size_t kMiniStreamCutoff = 4096;  // smaller streams live in the mini stream

inline constexpr std::uint32_t kFreeSector = 0xFFFFFFFF;
inline constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
inline constexpr std::uint32_t kFatSector = 0xFFFFFFFD;
inline constexpr std::uint32_t kDifatSector = 0xFFFFFFFC;
inline constexpr std::uint32_t kNoStream = 0xFFFFFFFF;
inline constexpr std::size_t kHeaderDifatEntries = 109;

using ClassId = std::array<std::uint8_t, 16>;

// One stream in the root storage; `name` is at most 31 UTF-16 units. A
// large stream that the caller writes into the file itself (after the first
// sector, see below) may be given by its size alone, with `data` empty.
struct StreamSource {
    std::u16string name;
    std::span<const std::uint8_t> data;
    std::size_t sizeOnly = 0;

    std::size_t Size() const { return data.empty() ? sizeOnly : data.size(); }
};

// A compound file laid out around its large streams, which stay where the
// caller holds them: the first sector, each stream of 4,096 bytes or more in
// order (zeros to its sector's end follow it), then the rest (mini stream,
// mini FAT, directory, FAT, DIFAT). Saving writes these pieces one after
// the other, so a large workbook stream is never copied into a second buffer.
struct CompoundFileParts {
    std::vector<std::uint8_t> header;
    std::vector<std::span<const std::uint8_t>> bigStreams;
    std::vector<std::uint8_t> rest;

    // The file in order, the padding taken from a block of zeros. The spans
    // point into this object and the streams: they live as long as both.
    // Only for streams given with their data.
    std::vector<std::span<const std::uint8_t>> Pieces() const;
    // The pieces in one buffer.
    std::vector<std::uint8_t> Joined() const;
};

CompoundFileParts LayOutCompoundFile(std::span<const StreamSource> streams,
                                     const ClassId& rootClass = {});

// The whole compound file holding `streams` in its root storage, which gets
// the class id `rootClass`: the pieces above in one buffer.
std::vector<std::uint8_t> WriteCompoundFile(std::span<const StreamSource> streams,
                                            const ClassId& rootClass = {});

}  // namespace tarvo::sheet::xls::cfb
