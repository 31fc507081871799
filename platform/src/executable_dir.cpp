// The folder of the running executable, where the build and the install put
// the template workbooks.
#include <system_error>

#include "tarvo/platform/executable_dir.h"

#ifdef _WIN32
#include <windows.h>

#include <vector>
#endif

namespace tarvo::platform {

std::filesystem::path ExecutableDir() {
#ifdef _WIN32
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) {
            return {};
        }
        if (length < buffer.size()) {
            return std::filesystem::path(std::wstring(buffer.data(), length)).parent_path();
        }
        buffer.resize(buffer.size() * 2);
    }
#else
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path{} : exe.parent_path();
#endif
}

}  // namespace tarvo::platform
