#pragma once
// Replacing a file so that it is never seen half-written.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <system_error>

namespace tarvo::sheet::xls {

// Marker in the names of temporary files: ".<name>.tarvo-tmp-<process id>".
inline constexpr char kTemporaryMarker[] = ".tarvo-tmp-";

// The temporary file a save of `target` by process `pid` writes first.
std::filesystem::path TemporaryPathFor(const std::filesystem::path& target, long pid);

// A file written under a temporary name beside `target`: in order, with
// bytes already written rewritten in place where needed. Commit() flushes it
// to disk and renames it over `target`; until then an existing `target` is
// untouched, and a file dropped without Commit() (a failure while it was
// being written) is removed. Failures throw SheetError naming the path.
// Opening it first removes the temporary files of ended saves, as below.
class AtomicFile {
  public:
    explicit AtomicFile(const std::filesystem::path& target);
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    ~AtomicFile();

    // Appends `bytes`.
    void Write(std::span<const std::uint8_t> bytes);
    // Rewrites bytes already written, from `offset` on.
    void WriteAt(std::uint64_t offset, std::span<const std::uint8_t> bytes);
    void Commit();

  private:
    void Open(const std::filesystem::path& temporary);
    // Removes the temporary file and throws.
    [[noreturn]] void Fail(std::error_code ec);
    void Discard() noexcept;

    std::filesystem::path shown_, real_, temporary_;
    std::uintptr_t handle_ = 0;  // the open temporary file (a descriptor or a handle)
    bool open_ = false;
    bool replacing_ = false;  // `real_` exists and is replaced
    unsigned mode_ = 0;       // its permissions, kept
};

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
