#pragma once
// A fresh folder per test, removed afterwards; small file helpers.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tarvo/testing/temp_folder.h"

namespace tarvo::sheet::xls::testing {

using test_support::TempFolder;

inline std::string ReadText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteText(const std::filesystem::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
}

}  // namespace tarvo::sheet::xls::testing
