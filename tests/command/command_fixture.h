#pragma once
// A scratch folder per test and small measurement files written into it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "measurement_text.h"
#include "scripted_prompts.h"
#include "tarvo/intake/report_session.h"
#include "tarvo/reports/writer_environment.h"

namespace tarvo::testing {

namespace fs = std::filesystem;

class CommandTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps apart copies of the suite run at the same time;
        // a LibreOffice child may still be tidying its profile when a folder
        // is removed, so removal does not fail on files that vanish meanwhile.
        // Parameterised names hold '/': one folder per test, not a tree.
        std::string name = std::string(test->test_suite_name()) + "-" + test->name();
        std::replace(name.begin(), name.end(), '/', '_');
        dir_ = fs::temp_directory_path() /
               ("tarvo-command-" + std::to_string(::getpid()) + "-" + name);
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    // Names and paths are UTF-8 texts, as the command takes them.
    std::string Write(const std::string& name, const std::string& content) {
        const fs::path path = dir_ / reports::PathFromUtf8(name);
        std::ofstream(path, std::ios::binary) << content;
        return reports::Utf8FromPath(path);
    }
    std::string At(const std::string& name) const {
        return reports::Utf8FromPath(dir_ / reports::PathFromUtf8(name));
    }
    // Files in the scratch folder, the measurement files excepted.
    std::vector<std::string> Reports() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            if (entry.path().extension() != ".tqr") {
                names.push_back(reports::Utf8FromPath(entry.path().filename()));
            }
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir_;
    ScriptedPrompts prompts_;
};

}  // namespace tarvo::testing
