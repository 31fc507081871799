#include "atomic_file.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <streambuf>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#include <process.h>
#include <sys/stat.h>
#else
#include <unistd.h>
#endif

#include "tarvo/platform/utf8_path.h"

namespace tarvo::tools {
namespace {

namespace fs = std::filesystem;

struct CloseFile {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, CloseFile>;

// A file created by this call alone: fails when anything (a file, a link)
// already has the name, so nobody else's file is ever written through it.
FileHandle CreateExclusively(const fs::path& path) {
#ifdef _WIN32
    const int fd =
        _wopen(path.c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY, _S_IREAD | _S_IWRITE);
    return FileHandle(fd < 0 ? nullptr : _fdopen(fd, "wb"));
#else
    const int fd = ::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644);
    if (fd < 0) {
        return nullptr;
    }
    FileHandle file(::fdopen(fd, "wb"));
    if (!file) {
        ::close(fd);
    }
    return file;
#endif
}

int ProcessNumber() {
#ifdef _WIN32
    return _getpid();
#else
    return static_cast<int>(::getpid());
#endif
}

// The stream's bytes go to a C file (which buffers them).
class FileBuffer : public std::streambuf {
  public:
    explicit FileBuffer(std::FILE* file) : file_(file) {}

  protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) {
            return traits_type::not_eof(c);
        }
        return std::fputc(traits_type::to_char_type(c), file_) == EOF ? traits_type::eof() : c;
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        return static_cast<std::streamsize>(std::fwrite(s, 1, static_cast<std::size_t>(n), file_));
    }
    int sync() override { return std::fflush(file_) == 0 ? 0 : -1; }

  private:
    std::FILE* file_;
};

// Removes the temporary on every way out unless it was renamed into place.
class TemporaryFile {
  public:
    explicit TemporaryFile(fs::path path) : path_(std::move(path)) {}
    ~TemporaryFile() {
        if (!path_.empty()) {
            std::error_code ignored;
            fs::remove(path_, ignored);
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    const fs::path& Path() const { return path_; }
    void Kept() { path_.clear(); }

  private:
    fs::path path_;
};

}  // namespace

fs::path TemporaryCandidate(const fs::path& target, int attempt) {
    fs::path temporary = target;
    temporary += ".partial-" + std::to_string(ProcessNumber()) + "-" + std::to_string(attempt);
    return temporary;
}

std::string WriteFileAtomically(const fs::path& target,
                                const std::function<void(std::ostream&)>& write) {
    const std::string cannotWrite = "无法写入文件：" + platform::Utf8FromPath(target);
    // A name in use (an earlier run's leftover, or someone else's) is passed by.
    constexpr int kAttempts = 100;
    FileHandle file;
    fs::path name;
    for (int attempt = 0; attempt < kAttempts && !file; ++attempt) {
        name = TemporaryCandidate(target, attempt);
        file = CreateExclusively(name);
        if (!file && errno != EEXIST) {
            return cannotWrite;
        }
    }
    if (!file) {
        return cannotWrite;
    }
    TemporaryFile temporary(name);
    FileHandle open = std::move(file);  // closed before the temporary is removed
    {
        FileBuffer buffer(open.get());
        std::ostream out(&buffer);
        write(out);
        out.flush();
        const bool closed = std::fclose(open.release()) == 0;
        if (!out || !closed) {
            return "写入文件时出错：" + platform::Utf8FromPath(target);
        }
    }
    std::error_code error;
    fs::rename(temporary.Path(), target, error);
    if (error) {
        return cannotWrite;
    }
    temporary.Kept();
    return {};
}

}  // namespace tarvo::tools
