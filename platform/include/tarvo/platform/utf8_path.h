#pragma once
// The program's texts are UTF-8; these convert to and from paths on every
// system (on Windows a narrow path would be read in the ANSI code page).
#include <filesystem>
#include <string>

namespace tarvo::platform {

std::filesystem::path PathFromUtf8(const std::string& text);
std::string Utf8FromPath(const std::filesystem::path& path);

}  // namespace tarvo::platform
