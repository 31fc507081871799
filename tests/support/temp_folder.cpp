#include "tarvo/testing/temp_folder.h"

#include "tarvo/platform/utf8_path.h"
#include "tarvo/testing/files.h"

#include <stdlib.h>

#include <chrono>
#include <random>
#include <stdexcept>
#include <thread>

namespace tarvo::test_support {

namespace fs = std::filesystem;

TempFolder::TempFolder(const std::string& prefix) {
#ifdef _WIN32
    // No mkdtemp: a random name, taken only if the folder did not exist.
    std::random_device random;
    for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
        const fs::path candidate =
            fs::temp_directory_path() / (prefix + "-" + std::to_string(random()));
        std::error_code ec;
        if (fs::create_directory(candidate, ec)) {
            path_ = candidate;
        }
    }
    if (path_.empty()) {
        throw std::runtime_error("cannot create a temporary folder for " + prefix);
    }
#else
    std::string pattern = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary folder for " + prefix);
    }
    path_ = pattern;
#endif
}

TempFolder::~TempFolder() {
    RemoveFolder(path_);
}

fs::path TempFolder::operator/(const std::string& name) const {
    return path_ / platform::PathFromUtf8(name);
}

std::string TempFolder::At(const std::string& name) const {
    return platform::Utf8FromPath(*this / name);
}

std::string TempFolder::Write(const std::string& name, const std::string& content) const {
    const fs::path path = *this / name;
    if (!WriteAll(path, content)) {
        throw std::runtime_error("cannot write the test file " + At(name));
    }
    return platform::Utf8FromPath(path);
}

bool RemoveFolder(const fs::path& folder) {
    for (int attempt = 0; attempt < 50; ++attempt) {
        std::error_code ec;
        // Tests take rights away from folders to make writes fail.
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ec);
        for (auto it = fs::recursive_directory_iterator(folder, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            std::error_code ignored;
            if (it->is_directory(ignored)) {
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
            }
        }
        std::error_code ignored;
        fs::remove_all(folder, ignored);
        if (!fs::exists(folder, ignored)) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

}  // namespace tarvo::test_support
