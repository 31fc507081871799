// Reading a measurement file in chunks and cutting it into runs.
#include "tarvo/intake/run_cutting.h"

#include <fstream>
#include <system_error>

#include "line_splitter.h"
#include "run_cutter.h"

namespace tarvo::intake {
namespace {

constexpr std::size_t kChunkSize = 64 * 1024;

}  // namespace

CutResult CutRuns(const std::filesystem::path& path, const CutRunsCallbacks& callbacks) {
    std::error_code error;
    // Only a regular file is read: a folder cannot be, and a named pipe or a
    // device (/dev/zero) would block the program or never end.
    if (!std::filesystem::is_regular_file(path, error)) {
        return CutResult::FileNotOpened;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) {
        return CutResult::FileNotOpened;
    }
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    const std::uint64_t total = error ? 0 : static_cast<std::uint64_t>(size);

    RunCutter cutter(callbacks);
    LineSplitter splitter;
    auto onLine = [&cutter](std::string_view line) { cutter.TakeLine(line); };
    std::string buffer(kChunkSize, '\0');
    std::uint64_t bytesRead = 0;
    for (;;) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        const std::streamsize got = in.gcount();
        if (in.bad()) {
            return CutResult::ReadFailed;
        }
        if (got > 0) {
            splitter.Feed(std::string_view(buffer.data(), static_cast<std::size_t>(got)), onLine);
            bytesRead += static_cast<std::uint64_t>(got);
            if (callbacks.progress) {
                callbacks.progress(bytesRead, total);
            }
        }
        if (!in) {
            break;  // end of file
        }
    }
    splitter.Finish(onLine);
    return cutter.Finish();
}

CutResult CutRunsFromBytes(std::string_view bytes, const CutRunsCallbacks& callbacks) {
    RunCutter cutter(callbacks);
    LineSplitter splitter;
    auto onLine = [&cutter](std::string_view line) { cutter.TakeLine(line); };
    splitter.Feed(bytes, onLine);
    splitter.Finish(onLine);
    if (callbacks.progress) {
        callbacks.progress(bytes.size(), bytes.size());
    }
    return cutter.Finish();
}

}  // namespace tarvo::intake
