#pragma once
// The per-user settings store: integers and texts by section and entry. The
// dialogs read and write it; a failing store is ignored (defaults apply).
#include <memory>
#include <optional>
#include <string>

namespace tarvo::header {

class SettingsStore {
  public:
    virtual ~SettingsStore() = default;
    virtual int ReadInt(const std::string& section, const std::string& entry, int fallback) = 0;
    // nullopt when the entry is absent (an empty stored text is returned as "").
    virtual std::optional<std::string> ReadText(const std::string& section,
                                                const std::string& entry) = 0;
    virtual void WriteInt(const std::string& section, const std::string& entry, int value) = 0;
    virtual void WriteText(const std::string& section, const std::string& entry,
                           const std::string& value) = 0;
};

// The program's store: on Windows the registry key
// HKCU\Software\Local AppWizard-Generated Applications\TarvoReport, elsewhere a
// per-user file. `localFile` (tests) selects a file of our own instead.
std::unique_ptr<SettingsStore> OpenProgramSettings(const std::string& localFile = {});

inline constexpr const char* kSettingsVendor = "Local AppWizard-Generated Applications";
inline constexpr const char* kSettingsApplication = "TarvoReport";

}  // namespace tarvo::header
