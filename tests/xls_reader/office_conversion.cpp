#include "office_conversion.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <memory>

#include "tarvo/testing/office_conversion.h"

namespace tarvo::test {

std::string ShellQuoted(const std::filesystem::path& path) {
    std::string out = "'";
    for (char c : path.string())
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string RunCommand(const std::string& command, int& exitCode) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen((command + " 2>&1").c_str(), "r"), pclose);
    std::string output;
    if (!pipe) {
        exitCode = -1;
        return output;
    }
    std::array<char, 4096> buffer;
    std::size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0)
        output.append(buffer.data(), n);
    exitCode = pclose(pipe.release());
    return output;
}

std::filesystem::path ConvertToXls(const TempFolder& folder, const std::string& stem,
                                   const std::string& fods) {
    const auto source = folder.Path() / (stem + ".fods");
    std::ofstream(source, std::ios::binary) << fods;
    const auto conversion = test_support::ConvertWithOffice(source, "xls", folder.Path());
    EXPECT_TRUE(conversion.ok) << conversion.log;
    return conversion.output;
}

}  // namespace tarvo::test
