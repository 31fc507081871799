#pragma once
// Replacing a file so that it is never seen half-written.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace tarvo::sheet::xls {

// Marker in the names of temporary files: ".<name>.tarvo-tmp-<process id>".
inline constexpr char kTemporaryMarker[] = ".tarvo-tmp-";

// The temporary file a save of `target` by process `pid` writes first.
std::filesystem::path TemporaryPathFor(const std::filesystem::path& target, long pid);

// Writes `bytes` to a temporary file beside `target`, flushes it to disk and
// renames it over `target`. On failure the temporary file is removed, an
// existing `target` is untouched, and SheetError names the path. Temporary
// files left in the folder by saves whose process has ended are removed first.
void WriteFileAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes);

// The same for a file given as pieces written one after the other.
using FilePieces = std::span<const std::span<const std::uint8_t>>;
void WriteFileAtomically(const std::filesystem::path& target, FilePieces pieces);

// The path as UTF-8 text for messages.
std::string PathText(const std::filesystem::path& path);

}  // namespace tarvo::sheet::xls
