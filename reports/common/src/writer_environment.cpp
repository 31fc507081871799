#include "tarvo/reports/writer_environment.h"

#include <algorithm>
#include <system_error>

#include "tarvo/platform/executable_dir.h"
#include "tarvo/platform/utf8_path.h"

namespace tarvo::reports {

namespace {

std::string DescribeSearch(const std::string& templateName,
                           const std::vector<std::filesystem::path>& folders) {
    std::string message = "找不到模板文件“" + templateName + "”。已查找的文件夹：";
    if (folders.empty()) {
        message += "（无）";
    }
    for (std::size_t i = 0; i < folders.size(); ++i) {
        message += (i == 0 ? "" : "；") + platform::Utf8FromPath(folders[i]);
    }
    return message;
}

bool HoldsFile(const std::filesystem::path& folder, const std::string& name) {
    std::error_code error;
    return std::filesystem::is_regular_file(folder / platform::PathFromUtf8(name), error);
}

}  // namespace

TemplateNotFound::TemplateNotFound(const std::string& templateName,
                                   const std::vector<std::filesystem::path>& foldersSearched)
    : std::runtime_error(DescribeSearch(templateName, foldersSearched)) {}

std::vector<std::filesystem::path> DefaultTemplateDirs() {
    std::vector<std::filesystem::path> folders;
    const std::filesystem::path exeDir = platform::ExecutableDir();
#ifdef _WIN32
    // A Windows program is installed as one folder, its templates beside the .exe.
    if (!exeDir.empty()) {
        folders.push_back(exeDir);
    }
#else
    if (!exeDir.empty()) {
        folders.push_back(exeDir);
        // An installed tree moved elsewhere as a whole: <prefix>/bin and its data folder.
        folders.push_back((exeDir / ".." / TARVO_RELATIVE_DATA_DIR).lexically_normal());
    }
    const std::filesystem::path installed = TARVO_INSTALLED_DATA_DIR;
    if (std::find(folders.begin(), folders.end(), installed) == folders.end()) {
        folders.push_back(installed);
    }
#endif
    return folders;
}

std::filesystem::path FindTemplateDir(const std::string& templateName,
                                      const std::filesystem::path& preferredDir) {
    const std::vector<std::filesystem::path> folders =
        preferredDir.empty() ? DefaultTemplateDirs()
                             : std::vector<std::filesystem::path>{preferredDir};
    for (const auto& folder : folders) {
        if (HoldsFile(folder, templateName)) {
            return folder;
        }
    }
    throw TemplateNotFound(templateName, folders);
}

}  // namespace tarvo::reports
