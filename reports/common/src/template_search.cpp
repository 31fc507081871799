// Where the template workbooks are looked for: beside the running program
// (the build tree and a portable copy), then the installed data folder.
#include <string>
#include <system_error>
#include <vector>

#include "tarvo/reports/writer_environment.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#endif

#ifndef TARVO_INSTALLED_DATA_DIR
#define TARVO_INSTALLED_DATA_DIR ""
#endif

namespace tarvo::reports {

namespace {

std::string SearchMessage(const std::string& templateName,
                          const std::vector<std::filesystem::path>& folders) {
    std::string message = "找不到模板文件“" + templateName + "”。查找过：";
    if (folders.empty()) {
        message += "（没有可查找的文件夹）";
    }
    for (std::size_t i = 0; i < folders.size(); ++i) {
        if (i > 0) {
            message += "；";
        }
        message += PathToUtf8(folders[i]);
    }
    return message;
}

bool HoldsFile(const std::filesystem::path& folder, const std::string& name) {
    std::error_code error;
    return std::filesystem::is_regular_file(folder / PathFromUtf8(name), error);
}

}  // namespace

TemplateNotFound::TemplateNotFound(const std::string& templateName,
                                   const std::vector<std::filesystem::path>& foldersSearched)
    : std::runtime_error(SearchMessage(templateName, foldersSearched)), folders_(foldersSearched) {}

std::filesystem::path PathFromUtf8(std::string_view text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::string PathToUtf8(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::filesystem::path ExecutableDir() {
#ifdef _WIN32
    // Grow the buffer until the whole path fits (long paths exceed MAX_PATH).
    std::wstring buffer(260, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) {
            return {};
        }
        if (length < buffer.size()) {
            buffer.resize(length);
            break;
        }
        buffer.resize(buffer.size() * 2);
    }
    return std::filesystem::path(buffer).parent_path();
#else
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return {};
    }
    return self.parent_path();
#endif
}

std::filesystem::path InstalledDataDir() {
    return PathFromUtf8(TARVO_INSTALLED_DATA_DIR);
}

std::filesystem::path FindTemplateDir(const std::string& templateName,
                                      const std::filesystem::path& preferredDir) {
    std::vector<std::filesystem::path> folders;
    if (!preferredDir.empty()) {
        folders.push_back(preferredDir);
    } else {
        for (const std::filesystem::path& folder : {ExecutableDir(), InstalledDataDir()}) {
            if (!folder.empty()) {
                folders.push_back(folder);
            }
        }
    }
    for (const std::filesystem::path& folder : folders) {
        if (HoldsFile(folder, templateName)) {
            return folder;
        }
    }
    throw TemplateNotFound(templateName, folders);
}

}  // namespace tarvo::reports
