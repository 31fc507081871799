// tarvoreport-cli's limit checks: what is listed, the table, the exit statuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "check_lines.h"
#include "tarvo/platform/utf8_path.h"
#include "tarvo/testing/run_cli.h"
#include "tarvo/testing/temp_folder.h"

namespace tarvo::testing {
namespace {

namespace fs = std::filesystem;
using checks::test::kClosing;
using checks::test::kMarker;
using checks::test::kStartPoint;
using checks::test::Reading;

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// A run of two double-read stations with 20 m sights, the first station's
// fore sights `foreSight` m long.
std::string RunText(const std::string& from, const std::string& to, double foreSight = 20) {
    const auto fore = static_cast<long long>(foreSight * 100000 + 0.5);
    std::string text = kMarker + "\n" + kStartPoint + "\n";
    const auto station = [&](const std::string& back, const std::string& forePoint,
                             long long foreDistance) {
        text += Reading(back, "331", 2000000, 150000) + "\n";
        text += Reading(forePoint, "332", foreDistance, 100000) + "\n";
        text += Reading(forePoint, "336", foreDistance, 100000) + "\n";
        text += Reading(back, "335", 2000000, 150000) + "\n";
        text += kClosing + "\n";
    };
    station(from, "T", fore);
    station("T", to, 2000000);
    return text;
}

class CliCheckTest : public ::testing::Test {
  protected:
    std::string Write(const std::string& name, const std::string& content) {
        return folder_.Write(name, content);
    }
    std::string At(const std::string& name) const { return folder_.At(name); }
    fs::path PathAt(const std::string& name) const { return folder_ / name; }
    bool Exists(const std::string& name) const { return fs::exists(PathAt(name)); }
    CliResult Cli(const std::vector<std::string>& args) { return RunCli(args); }

    test_support::TempFolder folder_{"tarvo-cli-check"};
    const fs::path dir_ = folder_.Path();
};

TEST_F(CliCheckTest, CheckOnlyListsTheOverLimitItemsAndWritesNoReport) {
    const std::string input = Write("over.tqr", RunText("A", "B", 52.5));
    const CliResult result = Cli({"--grade", "二等", "--check-only", input});
    EXPECT_EQ(result.status, 3) << result.err;
    EXPECT_TRUE(Has(result.out, "超限  第1段测线 第1站：视线长度（前视1） 52.500 m，限差 3–50 m"))
        << result.out;
    EXPECT_TRUE(Has(result.out, "第1段测线 第1站：前后视距差 -32.500 m，限差 ±1.5 m"));
    EXPECT_TRUE(Has(result.out, "限差检查（二等，GB/T 12897-2006）：共检查 "));
    // The two fore sights, the difference, and the running sum at both stations.
    EXPECT_TRUE(Has(result.out, "超限 5 项。")) << result.out;
    EXPECT_FALSE(Exists("over.xls"));

    const std::string clean = Write("clean.tqr", RunText("A", "B"));
    // Without --grade the reports are 二等, and so are the checks.
    const CliResult passed = Cli({"--check-only", clean});
    EXPECT_EQ(passed.status, 0) << passed.out << passed.err;
    EXPECT_TRUE(Has(passed.out, "限差检查（二等，GB/T 12897-2006）：共检查 23 项，超限 0 项。"))
        << passed.out;
    EXPECT_FALSE(Has(passed.out, "超限  "));
}

TEST_F(CliCheckTest, CheckListsAfterTheReportsAndExitsThreeWhenTheyWereWritten) {
    const std::string input = Write("day.tqr", RunText("A", "B", 52.5) + RunText("B", "A"));
    const CliResult result = Cli({"--grade", "二等", "--check", "-o", At("day.xls"), input});
    EXPECT_EQ(result.status, 3) << result.err;
    EXPECT_TRUE(Exists("day.xls"));
    const std::size_t written = result.out.find("报表生成完毕");
    const std::size_t listed = result.out.find("超限  ");
    ASSERT_NE(written, std::string::npos) << result.out;
    ASSERT_NE(listed, std::string::npos) << result.out;
    EXPECT_LT(written, listed);

    // A report not written wins over the limits: status 1.
    const CliResult refused = Cli({"--grade", "二等", "--check", "-o", At("day.xls"), input});
    EXPECT_EQ(refused.status, 1) << refused.out;
    EXPECT_TRUE(Has(refused.out, "超限  ")) << refused.out;
}

TEST_F(CliCheckTest, ALimitsFileOverridesAndABadOneStopsBeforeAnyReport) {
    const std::string input = Write("long.tqr", RunText("A", "B", 52.5));
    const std::string loose = Write("loose.txt",
                                    "# 本工程放宽\n"
                                    "sight_length_max = 60\n"
                                    "[二等]\n"
                                    "distance_diff_max =\n"
                                    "distance_diff_sum_max = 40\n");
    const CliResult passed = Cli({"--grade", "二等", "--check-only", "--limits", loose, input});
    EXPECT_EQ(passed.status, 0) << passed.out << passed.err;

    // Another grade: no defaults, the file's common keys only.
    const CliResult other = Cli({"--grade", "等外", "--check-only", "--limits", loose, input});
    EXPECT_EQ(other.status, 0) << other.out;
    EXPECT_TRUE(Has(other.out, "限差检查（等外）：共检查 8 项，超限 0 项。")) << other.out;
    const CliResult none = Cli({"--grade", "等外", "--check-only", input});
    EXPECT_EQ(none.status, 0);
    EXPECT_TRUE(Has(none.out, "没有内置限差")) << none.out;

    const std::string bad = Write("bad.txt", "sight_length_max = 六十\n");
    const CliResult refused =
        Cli({"--grade", "二等", "--check", "--limits", bad, "-o", At("long.xls"), input});
    EXPECT_EQ(refused.status, 2);
    EXPECT_TRUE(Has(refused.err, "第1行：sight_length_max 的值应为不小于0的数")) << refused.err;
    EXPECT_FALSE(Exists("long.xls"));
}

TEST_F(CliCheckTest, TheCheckReportHoldsEveryItem) {
    const std::string input = Write("table.tqr", RunText("A", "B", 52.5) + RunText("B", "A"));
    const CliResult result =
        Cli({"--grade", "二等", "--check-report", At("检查.csv"), "-o", At("table.xls"), input});
    EXPECT_EQ(result.status, 3) << result.err;
    EXPECT_TRUE(Exists("table.xls"));
    EXPECT_FALSE(Has(result.out, "超限  "));  // the table alone lists nothing
    // The five of the long sight, and the pair: both runs climb 1 m.
    EXPECT_TRUE(Has(result.out, "超限 6 项。")) << result.out;
    const std::string csv = ReadAll(PathAt("检查.csv"));
    ASSERT_EQ(csv.rfind("\xEF\xBB\xBF文件,线路,测站,项目,数值,限差,单位,结果\r\n", 0), 0u);
    // Per run: two stations of 4 sights, 4 readings, 3 differences; the count.
    // Then the pair of the two runs.
    const auto lines = std::count(csv.begin(), csv.end(), '\n');
    EXPECT_EQ(lines, 1 + 2 * (2 * 11 + 1) + 1);
    EXPECT_TRUE(Has(csv, ",1/2,A-B,往返测高差不符值,")) << csv;
    EXPECT_TRUE(Has(csv, ",1,1,视线长度（前视1）,52.500,3–50,m,超限\r\n")) << csv;

    // An existing table is replaced with --force only; a measurement file never.
    const CliResult kept =
        Cli({"--grade", "二等", "--check-only", "--check-report", At("检查.csv"), input});
    EXPECT_EQ(kept.status, 1);
    EXPECT_TRUE(Has(kept.err, "已存在，未覆盖")) << kept.err;
    EXPECT_EQ(ReadAll(PathAt("检查.csv")), csv);
    EXPECT_EQ(
        Cli({"--grade", "二等", "--check-only", "--force", "--check-report", At("检查.csv"), input})
            .status,
        3);
    const std::string before = ReadAll(PathAt("table.tqr"));
    const CliResult onInput = Cli({"--check-only", "--force", "--check-report", input, input});
    EXPECT_EQ(onInput.status, 2);
    EXPECT_TRUE(Has(onInput.err, "检查结果文件不能是测量文件")) << onInput.err;
    EXPECT_EQ(ReadAll(PathAt("table.tqr")), before);

    const CliResult unwritable = Cli({"--grade", "二等", "--check-only", "--check-report",
                                      At("no-such-folder/检查.csv"), input});
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_TRUE(Has(unwritable.err, "无法写入检查结果文件")) << unwritable.err;
}

TEST_F(CliCheckTest, AnUnreadableInputIsNotWritten) {
    const CliResult result = Cli({"--grade", "二等", "--check-only", At("missing.tqr")});
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(Has(result.err, "读不到测量文件")) << result.err;
}

}  // namespace
}  // namespace tarvo::testing
