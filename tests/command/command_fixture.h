#pragma once
// A scratch folder per test and small measurement files written into it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "measurement_text.h"
#include "tarvo/command/report_session.h"
#include "tarvo/platform/utf8_path.h"
#include "tarvo/testing/scripted_prompts.h"
#include "tarvo/testing/temp_folder.h"

namespace tarvo::testing {

namespace fs = std::filesystem;
using test_support::ScriptedPrompts;
using test_support::ShownMessage;

class CommandTest : public ::testing::Test {
  protected:
    // Names and paths are UTF-8 texts, as the command takes them.
    std::string Write(const std::string& name, const std::string& content) {
        return folder_.Write(name, content);
    }
    std::string At(const std::string& name) const { return folder_.At(name); }
    // Files in the scratch folder, the measurement files excepted.
    std::vector<std::string> Reports() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            if (entry.path().extension() != ".tqr") {
                names.push_back(platform::Utf8FromPath(entry.path().filename()));
            }
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    test_support::TempFolder folder_{"tarvo-command"};
    const fs::path dir_ = folder_.Path();
    ScriptedPrompts prompts_;
};

}  // namespace tarvo::testing
