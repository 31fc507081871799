#pragma once
// What the fault and bad-input tests share: a scratch folder per test, files
// in and out of it, and mounts that only this test process sees.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tarvo/testing/files.h"
#include "tarvo/testing/run_cli.h"

namespace tarvo::testing {

namespace fs = std::filesystem;
using test_support::NamesIn;
using test_support::WriteAll;

inline std::vector<std::string> Sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

inline bool HoldsTemporaryFile(const fs::path& folder) {
    const auto names = NamesIn(folder);
    return std::any_of(names.begin(), names.end(), [](const std::string& name) {
        return name.find(".tarvo-tmp-") != std::string::npos;
    });
}

inline fs::path TemplatesDir() {
    const char* bin = std::getenv("TARVO_BIN_DIR");
    return fs::path(bin != nullptr ? bin : ".");
}

class ScratchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(test->test_suite_name()) + "-" + test->name();
        std::replace(name.begin(), name.end(), '/', '-');
        // A Chinese, blank-laden folder name: every path below goes through
        // the program as it would for a user's own folders.
        // The process id keeps runs of the suite side by side (other builds
        // on the same machine) out of each other's way.
        dir_ = fs::temp_directory_path() /
               ("tarvo 可靠性 " + name + " " + std::to_string(static_cast<long>(::getpid())));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        mounts_.clear();
        std::error_code error;
        fs::remove_all(dir_, error);
    }

    // Mounts a tmpfs of `bytes` bytes on a new folder `name` in the scratch
    // folder, in a mount namespace of this process alone, so that nothing
    // outside the test sees it and it goes when the process ends. Empty when
    // the system does not allow it (not root, no namespaces).
    fs::path MountSmallDisk(const std::string& name, std::size_t bytes) {
        if (!privateMounts_) {
            if (::unshare(CLONE_NEWNS) != 0 ||
                ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
                mountError_ = std::strerror(errno);
                return {};
            }
            privateMounts_ = true;
        }
        const fs::path folder = dir_ / name;
        fs::create_directories(folder);
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
        if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) != 0) {
            mountError_ = std::strerror(errno);
            return {};
        }
        mounts_.emplace_back(folder);
        return folder;
    }

    static bool RemountReadOnly(const fs::path& folder) {
        return ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

    std::string mountError_;
    fs::path dir_;

  private:
    // Unmounts on destruction (before the scratch folder is removed).
    struct Mount {
        explicit Mount(fs::path p) : path(std::move(p)) {}
        Mount(const Mount&) = delete;
        Mount(Mount&& other) noexcept : path(std::move(other.path)) { other.path.clear(); }
        ~Mount() {
            if (!path.empty()) {
                ::umount2(path.c_str(), MNT_DETACH);
            }
        }
        fs::path path;
    };
    bool privateMounts_ = false;
    std::vector<Mount> mounts_;
};

}  // namespace tarvo::testing
