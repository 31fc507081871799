#pragma once
// Writes a file through a temporary beside it, renamed into place only once
// everything is written, so that a failure never leaves a half-written file.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "tarvo/platform/utf8_path.h"

namespace tarvo::tools {

// Calls `write` with a stream on the temporary; returns "" on success or the
// reason of the failure (the temporary is removed then).
inline std::string WriteFileAtomically(const std::filesystem::path& target,
                                       const std::function<void(std::ostream&)>& write) {
    std::filesystem::path temporary = target;
    temporary += ".partial";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) {
            return "无法写入文件：" + platform::Utf8FromPath(target);
        }
        write(out);
        out.flush();
        if (!out) {
            out.close();
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return "写入文件时出错：" + platform::Utf8FromPath(target);
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, target, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return "无法写入文件：" + platform::Utf8FromPath(target);
    }
    return {};
}

}  // namespace tarvo::tools
