// The generator and run summary programs as a user runs them.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tarvo/testing/temp_folder.h"

namespace {

namespace fs = std::filesystem;

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

std::string Quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

struct Outcome {
    int exitCode = -1;
    std::string output;  // standard output and standard error
};

Outcome RunCommand(const std::string& command) {
    Outcome outcome;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        return outcome;
    }
    std::array<char, 4096> buffer{};
    std::size_t got = 0;
    while ((got = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        outcome.output.append(buffer.data(), got);
    }
    const int status = pclose(pipe);
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class ToolsProgram : public ::testing::Test {
  protected:
    void SetUp() override {
        bin_ = Env("TARVO_BIN_DIR");
        examples_ = Env("TARVO_EXAMPLES_DIR");
        ASSERT_FALSE(bin_.empty());
    }
    std::string Generate() const { return Quoted(bin_ / "tarvo-generate"); }
    std::string Runs() const { return Quoted(bin_ / "tarvo-runs"); }

    fs::path bin_, examples_;
    tarvo::test_support::TempFolder folder_{"tarvo-tools"};
    const fs::path scratch_ = folder_.Path();
};

TEST_F(ToolsProgram, RegenerateScriptReproducesTheExamples) {
    const Outcome made = RunCommand("bash " + Quoted(examples_ / "regenerate.sh") + " " +
                                    Generate() + " " + Quoted(scratch_));
    ASSERT_EQ(made.exitCode, 0) << made.output;
    for (const char* name : {"several-runs.tqr", "sixteen-digit.tqr", "intermediate-sights.tqr"}) {
        SCOPED_TRACE(name);
        const std::string checkedIn = ReadBytes(examples_ / name);
        ASSERT_FALSE(checkedIn.empty());
        EXPECT_EQ(ReadBytes(scratch_ / name), checkedIn);
        EXPECT_NE(checkedIn.find("\r\n"), std::string::npos);
    }
}

TEST_F(ToolsProgram, RunsSummarisesTheExample) {
    const Outcome out = RunCommand(Runs() + " " + Quoted(examples_ / "several-runs.tqr"));
    ASSERT_EQ(out.exitCode, 0) << out.output;
    EXPECT_NE(
        out.output.find("测段 1：52 行，10 站（B1 10，F1 10，B2 10，F2 10，中间点 0），8 位数据"),
        std::string::npos)
        << out.output;
    EXPECT_NE(out.output.find("共 3 个测段，30 站。"), std::string::npos) << out.output;
}

TEST_F(ToolsProgram, RunsReadsAPathWithChineseCharactersAndBlanks) {
    const fs::path file = scratch_ / fs::path(u8"外业 数据") / fs::path(u8"二等 水准.tqr");
    fs::create_directories(file.parent_path());
    const Outcome made =
        RunCommand(Generate() + " --runs 2 --stations 4 --form 16 -o " + Quoted(file));
    ASSERT_EQ(made.exitCode, 0) << made.output;
    const Outcome out = RunCommand(Runs() + " " + Quoted(file));
    ASSERT_EQ(out.exitCode, 0) << out.output;
    EXPECT_NE(out.output.find("共 2 个测段，8 站。"), std::string::npos) << out.output;
    EXPECT_NE(out.output.find("16 位数据"), std::string::npos) << out.output;
}

TEST_F(ToolsProgram, RunsReportsAMissingFileAndDroppedLines) {
    const Outcome missing = RunCommand(Runs() + " " + Quoted(scratch_ / "missing.tqr"));
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.output.find("无法打开测量文件"), std::string::npos) << missing.output;

    const fs::path file = scratch_ / "long.tqr";
    std::ofstream(file, std::ios::binary) << "?1\r\nstart\r\n"
                                          << std::string(300, 'x') << "\r\na\r\nb\r\n";
    const Outcome dropped = RunCommand(Runs() + " " + Quoted(file));
    EXPECT_EQ(dropped.exitCode, 0);
    EXPECT_NE(dropped.output.find(
                  "警告：测段 1 第 3 行长度达到 256 个字符，自该行起共 3 行未计入该测段。"),
              std::string::npos)
        << dropped.output;
}

TEST_F(ToolsProgram, GenerateIsDeterministicAndWritesItsValues) {
    const std::string options = " --seed 11 --runs 2 --stations 5 --extra-505 0.5 --line-end lf";
    const fs::path a = scratch_ / "a.tqr";
    const fs::path b = scratch_ / "b.tqr";
    const fs::path truth = scratch_ / "values.tsv";
    ASSERT_EQ(RunCommand(Generate() + options + " -o " + Quoted(a) + " --truth " + Quoted(truth))
                  .exitCode,
              0);
    ASSERT_EQ(RunCommand(Generate() + options + " -o " + Quoted(b)).exitCode, 0);
    EXPECT_EQ(ReadBytes(a), ReadBytes(b));
    EXPECT_EQ(ReadBytes(a).find('\r'), std::string::npos);

    std::istringstream table(ReadBytes(truth));
    std::string line;
    std::getline(table, line);
    EXPECT_EQ(line.rfind("run\tkind\tstation\tline\t", 0), 0u) << line;
    int stations = 0;
    int starts = 0;
    while (std::getline(table, line)) {
        EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 17) << line;
        stations += line.find("\tstation\t") != std::string::npos;
        starts += line.find("\tstart\t") != std::string::npos;
    }
    EXPECT_EQ(stations, 10);
    EXPECT_EQ(starts, 2);
}

TEST_F(ToolsProgram, GenerateRefusesBadOptionsWithoutLeavingAFile) {
    const fs::path out = scratch_ / "bad.tqr";
    for (const char* bad : {" --unit 5", " --order BFBB", " --intermediates 2", " --form 12"}) {
        const Outcome outcome = RunCommand(Generate() + bad + " -o " + Quoted(out));
        EXPECT_NE(outcome.exitCode, 0) << bad;
        EXPECT_FALSE(fs::exists(out)) << bad;
    }
    EXPECT_TRUE(fs::is_empty(scratch_));
}

}  // namespace
