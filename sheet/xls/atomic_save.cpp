#include "atomic_save.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string_view>
#include <system_error>

#include "tarvo/sheet/sheet_error.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tarvo::sheet::xls {
namespace fs = std::filesystem;
namespace {

long CurrentProcessId() {
#ifdef _WIN32
    return static_cast<long>(GetCurrentProcessId());
#else
    return static_cast<long>(getpid());
#endif
}

bool ProcessIsAlive(long pid) {
#ifdef _WIN32
    HANDLE h = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    if (h == nullptr) {
        return GetLastError() == ERROR_ACCESS_DENIED;
    }
    DWORD code = 0;
    const bool running = GetExitCodeProcess(h, &code) && code == STILL_ACTIVE;
    CloseHandle(h);
    return running;
#else
    return kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
#endif
}

// Why a save failed, in the user's words.
std::string ReasonText(std::error_code ec) {
    if (ec.category() == std::generic_category() || ec.category() == std::system_category()) {
#ifdef _WIN32
        // Windows reports its own codes; the portable codes below come from
        // the checks this file makes itself.
        if (ec.category() == std::system_category()) {
            switch (ec.value()) {
                case ERROR_DISK_FULL:
                case ERROR_HANDLE_DISK_FULL:
                    return "磁盘空间不足";
                case ERROR_ACCESS_DENIED:
                    return "没有写入权限，或文件为只读";
                case ERROR_SHARING_VIOLATION:
                case ERROR_LOCK_VIOLATION:
                    return "文件正被其他程序使用，请先在该程序中关闭它";
                case ERROR_PATH_NOT_FOUND:
                case ERROR_FILE_NOT_FOUND:
                    return "文件夹不存在";
                case ERROR_WRITE_PROTECT:
                    return "磁盘处于写保护状态";
                default:
                    break;
            }
            return "系统错误 " + std::to_string(ec.value());
        }
#endif
        switch (std::errc(ec.value())) {
            case std::errc::no_space_on_device:
                return "磁盘空间不足";
            case std::errc::permission_denied:
            case std::errc::operation_not_permitted:
                return "没有写入权限";
            case std::errc::no_such_file_or_directory:
            case std::errc::not_a_directory:
                return "文件夹不存在";
            case std::errc::read_only_file_system:
                return "磁盘是只读的";
            case std::errc::is_a_directory:
                return "同名的文件夹已存在";
            case std::errc::device_or_resource_busy:
            case std::errc::text_file_busy:
                return "文件正被其他程序使用";
            case std::errc::filename_too_long:
                return "文件名过长";
            case std::errc::io_error:
                return "磁盘读写错误";
            case std::errc::file_too_large:
                return "文件超过系统允许的大小";
            default:
                break;
        }
#ifdef EDQUOT
        if (ec.value() == EDQUOT) {
            return "磁盘配额已用完";
        }
#endif
    }
    return "系统错误 " + std::to_string(ec.value());
}

[[noreturn]] void Fail(const fs::path& target, std::error_code ec) {
    throw SheetError("无法保存文件“" + PathText(target) + "”：" + ReasonText(ec));
}

// The process number that ends a temporary file's name: decimal digits only,
// from 1 to the largest process id of the system (a 32-bit number on every
// system this program runs on). Anything else (a sign, other characters, a
// number beyond that range) is a name of someone else's, never an error.
std::optional<long> ProcessIdInName(std::string_view digits) {
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    std::int32_t pid = 0;
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
    if (result.ec != std::errc() || result.ptr != digits.data() + digits.size() || pid <= 0) {
        return std::nullopt;
    }
    return static_cast<long>(pid);
}

// Removes temporary files of earlier saves into `folder` whose process is gone.
void RemoveStaleTemporaries(const fs::path& folder) {
    std::error_code ec;
    fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec);
    if (ec) {
        return;
    }
    const long self = CurrentProcessId();
    for (const auto& entry : it) {
        const std::string name = PathText(entry.path().filename());
        const auto marker = name.rfind(kTemporaryMarker);
        if (name.empty() || name[0] != '.' || marker == std::string::npos) {
            continue;
        }
        const std::optional<long> pid = ProcessIdInName(
            std::string_view(name).substr(marker + std::size(kTemporaryMarker) - 1));
        if (!pid) {
            continue;  // not a name this program makes
        }
        if (*pid != self && !ProcessIsAlive(*pid)) {
            std::error_code ignored;
            fs::remove(entry.path(), ignored);
        }
    }
}

#ifdef _WIN32

// Windows refuses to replace a file that another program holds open (a
// spreadsheet program keeps the workbook it shows open) with "access
// denied", the same answer as for a missing permission. The two are told
// apart by asking for the file to ourselves: that fails with a sharing
// violation exactly when some other handle is open on it.
bool HeldOpenByAnother(const fs::path& target) {
    HANDLE h = CreateFileW(target.c_str(), DELETE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        return GetLastError() == ERROR_SHARING_VIOLATION;
    }
    CloseHandle(h);
    return false;
}

// Renames `temporary` over `target`. A virus scanner or an indexer may hold
// either file for a moment after it was written, so a refusal is tried again
// a few times before it counts.
std::error_code MoveOverTarget(const fs::path& temporary, const fs::path& target) {
    constexpr int kAttempts = 5;
    for (int attempt = 1;; ++attempt) {
        if (MoveFileExW(temporary.c_str(), target.c_str(),
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            return {};
        }
        DWORD error = GetLastError();
        const bool refused = error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION ||
                             error == ERROR_LOCK_VIOLATION;
        if (!refused || attempt == kAttempts) {
            if (error == ERROR_ACCESS_DENIED && HeldOpenByAnother(target)) {
                error = ERROR_SHARING_VIOLATION;
            }
            return std::error_code(static_cast<int>(error), std::system_category());
        }
        Sleep(100);
    }
}

std::error_code LastError() {
    return std::error_code(static_cast<int>(GetLastError()), std::system_category());
}

#else

std::error_code LastError() {
    return std::error_code(errno, std::generic_category());
}

void SyncFolder(const fs::path& folder) {
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);  // best effort: the rename itself has already happened
        ::close(fd);
    }
}

#endif

}  // namespace

std::string PathText(const fs::path& path) {
    const auto u8 = path.u8string();
    return std::string(u8.begin(), u8.end());
}

fs::path TemporaryPathFor(const fs::path& target, long pid) {
    // Appended piece by piece: GCC 12 at -O3 warns (-Wrestrict, wrongly) on a
    // literal prepended to a temporary string.
    std::string name = ".";
    name += PathText(target.filename());
    name += kTemporaryMarker;
    name += std::to_string(pid);
    return target.parent_path() / fs::u8path(name);
}

void WriteFileAtomically(const fs::path& target, std::span<const std::uint8_t> bytes) {
    const std::span<const std::uint8_t> one[] = {bytes};
    WriteFileAtomically(target, FilePieces(one));
}

void WriteFileAtomically(const fs::path& target, FilePieces pieces) {
    AtomicFile file(target);
    for (const auto& bytes : pieces) {
        file.Write(bytes);
    }
    file.Commit();
}

AtomicFile::AtomicFile(const fs::path& target) : shown_(target), real_(target) {
    if (target.filename().empty()) {
        Fail(std::make_error_code(std::errc::is_a_directory));
    }
    // Saving onto a symbolic link replaces the file it points to, not the link.
    std::error_code ec;
    if (fs::symlink_status(target, ec).type() == fs::file_type::symlink) {
        real_ = fs::weakly_canonical(target, ec);
        if (ec || real_.filename().empty()) {
            Fail(ec ? ec : std::make_error_code(std::errc::no_such_file_or_directory));
        }
    }
    RemoveStaleTemporaries(real_.parent_path());
    Open(TemporaryPathFor(real_, CurrentProcessId()));
}

AtomicFile::~AtomicFile() {
    Discard();
}

void AtomicFile::Fail(std::error_code ec) {
    Discard();
    xls::Fail(shown_, ec);
}

#ifdef _WIN32

void AtomicFile::Open(const fs::path& temporary) {
    std::error_code kind;
    if (fs::is_directory(real_, kind)) {
        Fail(std::make_error_code(std::errc::is_a_directory));
    }
    HANDLE h = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        Fail(LastError());
    }
    handle_ = reinterpret_cast<std::uintptr_t>(h);
    open_ = true;
    temporary_ = temporary;
}

void AtomicFile::Write(std::span<const std::uint8_t> bytes) {
    HANDLE h = reinterpret_cast<HANDLE>(handle_);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const DWORD chunk =
            static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 24));
        DWORD written = 0;
        if (!WriteFile(h, bytes.data() + done, chunk, &written, nullptr)) {
            Fail(LastError());
        }
        done += written;
    }
}

void AtomicFile::WriteAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) {
    HANDLE h = reinterpret_cast<HANDLE>(handle_);
    LARGE_INTEGER at;
    at.QuadPart = static_cast<LONGLONG>(offset);
    if (!SetFilePointerEx(h, at, nullptr, FILE_BEGIN)) {
        Fail(LastError());
    }
    Write(bytes);
    LARGE_INTEGER none;
    none.QuadPart = 0;
    if (!SetFilePointerEx(h, none, nullptr, FILE_END)) {
        Fail(LastError());
    }
}

void AtomicFile::Commit() {
    HANDLE h = reinterpret_cast<HANDLE>(handle_);
    if (!FlushFileBuffers(h)) {
        Fail(LastError());
    }
    open_ = false;
    CloseHandle(h);
    if (const std::error_code ec = MoveOverTarget(temporary_, real_)) {
        Fail(ec);
    }
    temporary_.clear();
}

void AtomicFile::Discard() noexcept {
    if (open_) {
        CloseHandle(reinterpret_cast<HANDLE>(handle_));
        open_ = false;
    }
    if (!temporary_.empty()) {
        DeleteFileW(temporary_.c_str());
        temporary_.clear();
    }
}

#else

void AtomicFile::Open(const fs::path& temporary) {
    struct stat existing {};
    replacing_ = ::stat(real_.c_str(), &existing) == 0;
    if (replacing_ && S_ISDIR(existing.st_mode)) {
        Fail(std::make_error_code(std::errc::is_a_directory));
    }
    mode_ = static_cast<unsigned>(existing.st_mode & 07777);
    // The temporary name is predictable: in a folder others can write to,
    // something planted there (a link to another file) must never be
    // written through. Whatever stands there is removed (a link, not its
    // target) and the file is made afresh; if something appears again in
    // between, the save fails rather than write into it.
    ::unlink(temporary.c_str());
    const int fd =
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        Fail(LastError());
    }
    handle_ = static_cast<std::uintptr_t>(fd);
    open_ = true;
    temporary_ = temporary;
}

void AtomicFile::Write(std::span<const std::uint8_t> bytes) {
    const int fd = static_cast<int>(handle_);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            Fail(LastError());
        }
        done += static_cast<std::size_t>(n);
    }
}

void AtomicFile::WriteAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) {
    const int fd = static_cast<int>(handle_);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done,
                                   static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            Fail(LastError());
        }
        done += static_cast<std::size_t>(n);
    }
}

void AtomicFile::Commit() {
    const int fd = static_cast<int>(handle_);
    if (replacing_) {
        ::fchmod(fd, static_cast<mode_t>(mode_));  // keep the permissions of the file replaced
    }
    if (::fsync(fd) != 0) {
        Fail(LastError());
    }
    open_ = false;
    if (::close(fd) != 0) {
        Fail(LastError());
    }
    if (::rename(temporary_.c_str(), real_.c_str()) != 0) {
        Fail(LastError());
    }
    temporary_.clear();
    SyncFolder(real_.parent_path());
}

void AtomicFile::Discard() noexcept {
    if (open_) {
        ::close(static_cast<int>(handle_));
        open_ = false;
    }
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
}

#endif

}  // namespace tarvo::sheet::xls
