#include "office_conversion.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <thread>

namespace tarvo::test {

TempFolder::TempFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tarvo-xls-reader-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder");
    path_ = pattern;
}

TempFolder::~TempFolder() {
    // LibreOffice may still be finishing its profile for a moment after the
    // converter returned: try again until the folder is gone.
    for (int attempt = 0; attempt < 50; ++attempt) {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
        if (!std::filesystem::exists(path_, ec))
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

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
    const auto profile = folder.Path() / "profile";
    const std::string command = "soffice -env:UserInstallation=file://" + profile.string() +
                                " --headless --norestore --convert-to xls --outdir " +
                                ShellQuoted(folder.Path()) + " " + ShellQuoted(source);
    const auto target = folder.Path() / (stem + ".xls");
    // A first start on a fresh profile under heavy load now and then ends
    // without converting; a second start finds the profile made.
    int status = 0;
    std::string output;
    for (int attempt = 0; attempt < 3 && !std::filesystem::exists(target); ++attempt) {
        output = RunCommand(command, status);
    }
    EXPECT_TRUE(status == 0 && std::filesystem::exists(target)) << command << "\n" << output;
    return target;
}

}  // namespace tarvo::test
