// The settings store over wxWidgets' configuration: the registry on Windows
// (the same key as the program always used), a per-user file elsewhere.
#include <wx/config.h>
#include <wx/fileconf.h>

#include <memory>

#include "tarvo/header/settings_store.h"

namespace tarvo::header {
namespace {

wxString Key(const std::string& section, const std::string& entry) {
    return "/" + wxString::FromUTF8(section) + "/" + wxString::FromUTF8(entry);
}

class WxSettingsStore final : public SettingsStore {
  public:
    explicit WxSettingsStore(std::unique_ptr<wxConfigBase> config) : config_(std::move(config)) {}

    int ReadInt(const std::string& section, const std::string& entry, int fallback) override {
        long value = fallback;
        if (!config_ || !config_->Read(Key(section, entry), &value)) {
            return fallback;
        }
        return static_cast<int>(value);
    }

    std::optional<std::string> ReadText(const std::string& section,
                                        const std::string& entry) override {
        wxString value;
        if (!config_ || !config_->Read(Key(section, entry), &value)) {
            return std::nullopt;
        }
        return std::string(value.utf8_str());
    }

    void WriteInt(const std::string& section, const std::string& entry, int value) override {
        if (config_) {
            config_->Write(Key(section, entry), static_cast<long>(value));
            config_->Flush();
        }
    }

    void WriteText(const std::string& section, const std::string& entry,
                   const std::string& value) override {
        if (config_) {
            config_->Write(Key(section, entry), wxString::FromUTF8(value));
            config_->Flush();
        }
    }

  private:
    std::unique_ptr<wxConfigBase> config_;
};

}  // namespace

std::unique_ptr<SettingsStore> OpenProgramSettings(const std::string& localFile) {
    std::unique_ptr<wxConfigBase> config;
    if (!localFile.empty()) {
        config = std::make_unique<wxFileConfig>(kSettingsApplication, kSettingsVendor,
                                                wxString::FromUTF8(localFile), wxString(),
                                                wxCONFIG_USE_LOCAL_FILE);
    } else {
        config = std::make_unique<wxConfig>(kSettingsApplication, kSettingsVendor);
    }
    return std::make_unique<WxSettingsStore>(std::move(config));
}

}  // namespace tarvo::header
