// The generator and run summary programs as a user runs them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tarvo/testing/files.h"
#include "tarvo/testing/run_program.h"
#include "tarvo/testing/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using tarvo::test_support::ReadAll;

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

// Runs one of the programs without a shell; standard error joins its output.
tarvo::test_support::ProgramResult RunTool(const fs::path& program,
                                           const std::vector<std::string>& arguments) {
    tarvo::test_support::ProgramOptions options;
    options.errorsIntoOutput = true;
    return tarvo::test_support::RunProgram(program, arguments, options);
}

class ToolsProgram : public ::testing::Test {
  protected:
    void SetUp() override {
        bin_ = Env("TARVO_BIN_DIR");
        examples_ = Env("TARVO_EXAMPLES_DIR");
        ASSERT_FALSE(bin_.empty());
    }
    fs::path Generate() const { return bin_ / "tarvo-generate"; }
    fs::path Runs() const { return bin_ / "tarvo-runs"; }

    fs::path bin_, examples_;
    tarvo::test_support::TempFolder folder_{"tarvo-tools"};
    const fs::path scratch_ = folder_.Path();
};

TEST_F(ToolsProgram, RegenerateScriptReproducesTheExamples) {
    const auto made = RunTool("/bin/bash", {(examples_ / "regenerate.sh").string(),
                                            Generate().string(), scratch_.string()});
    ASSERT_EQ(made.status, 0) << made.out;
    for (const char* name : {"several-runs.tqr", "sixteen-digit.tqr", "intermediate-sights.tqr"}) {
        SCOPED_TRACE(name);
        const std::string checkedIn = ReadAll(examples_ / name);
        ASSERT_FALSE(checkedIn.empty());
        EXPECT_EQ(ReadAll(scratch_ / name), checkedIn);
        EXPECT_NE(checkedIn.find("\r\n"), std::string::npos);
    }
}

TEST_F(ToolsProgram, RunsSummarisesTheExample) {
    const auto out = RunTool(Runs(), {(examples_ / "several-runs.tqr").string()});
    ASSERT_EQ(out.status, 0) << out.out;
    EXPECT_NE(
        out.out.find("测段 1：52 行，10 站（B1 10，F1 10，B2 10，F2 10，中间点 0），8 位数据"),
        std::string::npos)
        << out.out;
    EXPECT_NE(out.out.find("共 3 个测段，30 站。"), std::string::npos) << out.out;
}

TEST_F(ToolsProgram, RunsReadsAPathWithChineseCharactersAndBlanks) {
    const fs::path file = scratch_ / fs::path(u8"外业 数据") / fs::path(u8"二等 水准.tqr");
    fs::create_directories(file.parent_path());
    const auto made = RunTool(
        Generate(), {"--runs", "2", "--stations", "4", "--form", "16", "-o", file.string()});
    ASSERT_EQ(made.status, 0) << made.out;
    const auto out = RunTool(Runs(), {file.string()});
    ASSERT_EQ(out.status, 0) << out.out;
    EXPECT_NE(out.out.find("共 2 个测段，8 站。"), std::string::npos) << out.out;
    EXPECT_NE(out.out.find("16 位数据"), std::string::npos) << out.out;
}

TEST_F(ToolsProgram, RunsReportsAMissingFileAndDroppedLines) {
    const auto missing = RunTool(Runs(), {(scratch_ / "missing.tqr").string()});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.out.find("无法打开测量文件"), std::string::npos) << missing.out;

    const fs::path file = scratch_ / "long.tqr";
    tarvo::test_support::WriteAll(file,
                                  "?1\r\nstart\r\n" + std::string(300, 'x') + "\r\na\r\nb\r\n");
    const auto dropped = RunTool(Runs(), {file.string()});
    EXPECT_EQ(dropped.status, 0);
    EXPECT_NE(
        dropped.out.find("警告：测段 1 第 3 行长度达到 256 个字符，自该行起共 3 行未计入该测段。"),
        std::string::npos)
        << dropped.out;
}

TEST_F(ToolsProgram, GenerateIsDeterministicAndWritesItsValues) {
    const std::vector<std::string> options = {
        "--seed", "11", "--runs", "2", "--stations", "5", "--extra-505", "0.5", "--line-end", "lf"};
    const auto with = [&options](std::vector<std::string> more) {
        more.insert(more.begin(), options.begin(), options.end());
        return more;
    };
    const fs::path a = scratch_ / "a.tqr";
    const fs::path b = scratch_ / "b.tqr";
    const fs::path truth = scratch_ / "values.tsv";
    ASSERT_EQ(RunTool(Generate(), with({"-o", a.string(), "--truth", truth.string()})).status, 0);
    ASSERT_EQ(RunTool(Generate(), with({"-o", b.string()})).status, 0);
    EXPECT_EQ(ReadAll(a), ReadAll(b));
    EXPECT_EQ(ReadAll(a).find('\r'), std::string::npos);

    std::istringstream table(ReadAll(truth));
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
    const std::vector<std::string> bad[] = {
        {"--unit", "5"}, {"--order", "BFBB"}, {"--intermediates", "2"}, {"--form", "12"}};
    for (const auto& option : bad) {
        std::vector<std::string> arguments = option;
        arguments.insert(arguments.end(), {"-o", out.string()});
        EXPECT_NE(RunTool(Generate(), arguments).status, 0) << option[0];
        EXPECT_FALSE(fs::exists(out)) << option[0];
    }
    EXPECT_TRUE(fs::is_empty(scratch_));
}

// Memory runs out while the file is being written: the program says so and
// leaves neither the file nor its temporary (an exception left uncaught would
// end it on the spot, the temporary still there).
TEST_F(ToolsProgram, GenerateThatFailsPartWayLeavesNoTemporary) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer needs more address space than the limit leaves";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "AddressSanitizer needs more address space than the limit leaves";
#endif
#endif
    const fs::path out = scratch_ / "big.tqr";
    // The values of a run are kept for the values table while its lines are
    // written, so a long run needs more memory than the limit allows.
    const auto made =
        RunTool("/bin/sh", {"-c", "ulimit -v 150000 && exec \"$0\" \"$@\"", Generate().string(),
                            "--runs", "1", "--stations", "3000000", "-o", out.string()});
    EXPECT_EQ(made.status, 1) << made.out;
    EXPECT_NE(made.out.find("写入文件时出错"), std::string::npos) << made.out;
    EXPECT_TRUE(fs::is_empty(scratch_));
}

}  // namespace
