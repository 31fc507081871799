#pragma once
// The temporary files an atomic save left in a folder (none, after any save
// that ended, whether it succeeded or failed).
#include <filesystem>
#include <string>
#include <vector>

#include "atomic_save.h"

namespace tarvo::sheet::xls::testing {

inline std::vector<std::string> TemporariesIn(const std::filesystem::path& folder) {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        const std::string name = PathText(e.path().filename());
        if (name.find(kTemporaryMarker) != std::string::npos) {
            out.push_back(name);
        }
    }
    return out;
}

}  // namespace tarvo::sheet::xls::testing
