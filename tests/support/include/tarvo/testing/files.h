#pragma once
// Whole files read and written at once, byte for byte, for test fixtures and
// the checks on what a program left behind.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo::test_support {

// The bytes of a file; "" when it cannot be read.
std::string ReadAll(const std::filesystem::path& path);
// The same bytes as numbers, for the decoders.
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path);
// Makes `content` the whole file (an existing one is replaced); false when it
// cannot be written.
bool WriteAll(const std::filesystem::path& path, std::string_view content);
// The names of what a folder holds, as UTF-8 texts, sorted.
std::vector<std::string> NamesIn(const std::filesystem::path& folder);

}  // namespace tarvo::test_support
