#pragma once
// A settings file of the test's own in a fresh temporary folder.
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tarvo/header/settings_store.h"
#include "tarvo/platform/utf8_path.h"

class TempSettings {
  public:
    TempSettings() {
        dir_ = std::filesystem::temp_directory_path() /
               ("tarvo-gui-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    ~TempSettings() {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    std::filesystem::path Dir() const { return dir_; }
    std::string File() const { return tarvo::platform::Utf8FromPath(dir_ / "settings.ini"); }
    std::unique_ptr<tarvo::header::SettingsStore> Open() const {
        return tarvo::header::OpenProgramSettings(File());
    }

  private:
    static inline int counter_ = 0;
    std::filesystem::path dir_;
};
