// tarvoreport-cli run as a user runs it: exit status, messages, files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

#include "measurement_text.h"
#include "tarvo/command/report_session.h"
#include "tarvo/platform/utf8_path.h"
#include "tarvo/sheet/spreadsheet.h"
#include "tarvo/testing/run_cli.h"
#include "tarvo/testing/temp_folder.h"

namespace tarvo::testing {
namespace {

namespace fs = std::filesystem;
using reports::ReportFormat;

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

class CliTest : public ::testing::Test {
  protected:
    // Names and paths are UTF-8 texts, as the tool takes them.
    std::string Write(const std::string& name, const std::string& content) {
        return folder_.Write(name, content);
    }
    std::string At(const std::string& name) const { return folder_.At(name); }
    fs::path PathAt(const std::string& name) const { return folder_ / name; }
    CliResult Cli(const std::vector<std::string>& args,
                  const std::vector<std::string>& environment = {}) {
        return RunCli(args, environment);
    }

    test_support::TempFolder folder_{"tarvo-cli"};
    const fs::path dir_ = folder_.Path();
};

// The text a cell of a report's sheet shows.
std::string CellText(const std::string& path, int sheetPosition, const char* cell) {
    sheet::Application app;
    sheet::StartApplication(app);
    sheet::Workbook book = app.GetWorkbooks().OpenWorkbook(platform::PathFromUtf8(path));
    sheet::Worksheet sheet = book.GetWorksheets().GetSheet(sheetPosition);
    const std::string text = sheet.GetRange(cell, cell).GetText();
    app.QuitApplication();
    return text;
}

TEST_F(CliTest, WritesTheRecordBookAndSaysWhere) {
    const std::string input = Write("day.tqr", RunText(12, 57) + RunText(57, 80));
    const CliResult result = Cli({"--format", "WK", "-o", At("report"), input});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(Has(result.out, "报表已写出：" + At("report.xls"))) << result.out;
    EXPECT_TRUE(Has(result.out, "报表生成完毕！")) << result.out;
    EXPECT_TRUE(result.err.empty()) << result.err;
    EXPECT_EQ(CellText(At("report.xls"), 2, "F2"), "57");
}

TEST_F(CliTest, RefusesToReplaceAnExistingReportWithoutForce) {
    const std::string input = Write("day.tqr", RunText(1, 2));
    const std::string existing = Write("day.xls", "keep me");
    const CliResult refused = Cli({input});  // beside the input by default
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(Has(refused.err, existing)) << refused.err;
    EXPECT_TRUE(Has(refused.err, "--force")) << refused.err;
    EXPECT_EQ(ReadAll(existing), "keep me");

    const CliResult forced = Cli({"--force", input});
    EXPECT_EQ(forced.status, 0) << forced.err;
    EXPECT_NE(ReadAll(existing), "keep me");
}

// A per-run report refused because its file exists is a run without its
// report: the end names it instead of announcing completion.
TEST_F(CliTest, RefusedPerRunReportIsNamedAtTheEnd) {
    const std::string input = Write("day.tqr", RunText(1, 2) + RunText(2, 3));
    for (const char* format : {"CW", "XA"}) {
        const std::string existing = Write("day-1.xls", "keep me");
        const CliResult refused = Cli({"--format", format, input});
        EXPECT_EQ(refused.status, 1) << format;
        EXPECT_FALSE(Has(refused.out + refused.err, "报表生成完毕！")) << format << refused.out;
        EXPECT_TRUE(Has(refused.err, "第[ 1 ]条线路的报表未生成")) << format << refused.err;
        EXPECT_EQ(ReadAll(existing), "keep me") << format;
        EXPECT_TRUE(std::filesystem::exists(At("day-2.xls"))) << format;
        std::filesystem::remove(At("day-2.xls"));
    }
}

TEST_F(CliTest, HeaderFromFileAndOptionsWithTheCommandLineWinning) {
    const std::string input = Write("day.tqr", RunText(1, 2));
    const std::string header = Write("header.txt",
                                     "grade=四等\nsectionDirection=往测\nweather=晴\n"
                                     "date=2025年3月9日\n");
    const CliResult result =
        Cli({"--header", header, "--section-direction", "返测", "-o", At("r.xls"), input});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(CellText(At("r.xls"), 1, "B2"), "四等");
    EXPECT_EQ(CellText(At("r.xls"), 1, "D2"), "返测");
    EXPECT_EQ(CellText(At("r.xls"), 1, "D3"), "晴");
    EXPECT_EQ(CellText(At("r.xls"), 1, "F3"), "清晰");  // the command's default
    EXPECT_EQ(CellText(At("r.xls"), 1, "I4"), "2025年3月9日");
}

TEST_F(CliTest, ExitStatusTellsFailuresApart) {
    const std::string input = Write("day.tqr", RunText(1, 2));
    const CliResult missing = Cli({At("nowhere.tqr")});
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(Has(missing.err, At("nowhere.tqr"))) << missing.err;

    const CliResult usage = Cli({"--format", "9", input});
    EXPECT_EQ(usage.status, 2);
    EXPECT_TRUE(Has(usage.err, "9")) << usage.err;

    const CliResult badHeader = Cli({"--header", Write("h.txt", "colour=红\n"), input});
    EXPECT_EQ(badHeader.status, 2);
    EXPECT_TRUE(Has(badHeader.err, "colour")) << badHeader.err;

    fs::create_directories(dir_ / "empty");
    const CliResult noTemplate = Cli({"--templates", At("empty"), "-o", At("t.xls"), input});
    EXPECT_EQ(noTemplate.status, 1);
    EXPECT_TRUE(Has(noTemplate.err, "报表格式1(WK).xls")) << noTemplate.err;
    EXPECT_FALSE(fs::exists(PathAt("t.xls")));

    Write("plain-file", "");
    const CliResult unwritable = Cli({"-o", At("plain-file") + "/r.xls", input});
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_FALSE(unwritable.err.empty());

    const CliResult help = Cli({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(Has(help.out, "--format")) << help.out;
}

// A run refused as too long for a sheet: the CLI says which run got no report,
// never that the reports are complete, and ends with status 1.
TEST_F(CliTest, ARefusedRunIsNamedAndNeverFollowedByTheCompletion) {
    std::string longRun = "410001+?......2 \n110001+00000000 83..0+00000000 \n";
    for (int point = 1; point <= 33000; ++point) {
        longRun += Station(point, point + 1);
    }
    const std::string input = Write("long.tqr", RunText(1, 2) + longRun);
    for (const char* format : {"2", "3"}) {
        SCOPED_TRACE(format);
        const CliResult result =
            Cli({"--format", format, "-o", At(std::string("f") + format + ".xls"), input});
        EXPECT_EQ(result.status, 1);
        EXPECT_FALSE(Has(result.out + result.err, "报表生成完毕")) << result.out << result.err;
        EXPECT_TRUE(Has(result.err, "报表生成结束，第[ 2 ]条线路的报表未生成。")) << result.err;
        EXPECT_TRUE(fs::exists(PathAt(std::string("f") + format + "-1.xls")));
    }
}

#ifndef _WIN32  // the opener is a shell script; Windows hands the file to the shell
TEST_F(CliTest, OpensTheReportWithTheDesktopOpener) {
    const std::string input = Write("day.tqr", RunText(1, 2));
    const std::string opener =
        Write("opener.sh", "#!/bin/sh\nprintf '%s' \"$1\" > \"$0.called\"\n");
    fs::permissions(opener, fs::perms::owner_all);
    const std::string awkward = At("a b;$(x).xls");
    const CliResult result =
        Cli({"--open", "-o", awkward, input}, {"TARVO_OPEN_COMMAND=" + opener});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(ReadAll(opener + ".called"), awkward);  // one argument, never through a shell
}
#endif

TEST_F(CliTest, PerRunLayoutsNumberTheirFilesAndRefuseEachExistingOne) {
    const std::string input = Write("day.tqr", RunText(1, 2) + RunText(2, 3) + RunText(3, 4));
    for (ReportFormat format : {ReportFormat::Cw, ReportFormat::Format3}) {
        const std::string number = format == ReportFormat::Cw ? "2" : "3";
        SCOPED_TRACE(number);
        const CliResult inserted = Cli({"--format", number, "-o", At("rep.xls"), input});
        EXPECT_EQ(inserted.status, 0) << inserted.err;
        for (const char* name : {"rep-1.xls", "rep-2.xls", "rep-3.xls"}) {
            EXPECT_TRUE(fs::exists(PathAt(name))) << name;
        }

        const CliResult placed = Cli({"--format", number, "-o", At("线路{run}"), input});
        EXPECT_EQ(placed.status, 0) << placed.err;
        EXPECT_TRUE(fs::exists(PathAt("线路2.xls")));

        fs::remove(PathAt("rep-1.xls"));
        fs::remove(PathAt("rep-3.xls"));
        const std::string kept = At("rep-2.xls");
        const auto before = fs::last_write_time(kept);
        const CliResult partly = Cli({"--format", number, "-o", At("rep.xls"), input});
        EXPECT_EQ(partly.status, 1);
        EXPECT_TRUE(Has(partly.err, kept)) << partly.err;
        EXPECT_TRUE(fs::exists(PathAt("rep-1.xls")));
        EXPECT_TRUE(fs::exists(PathAt("rep-3.xls")));
        EXPECT_EQ(fs::last_write_time(kept), before);
        for (const auto& entry : fs::directory_iterator(dir_)) {
            if (entry.path().extension() == ".xls") {
                fs::remove(entry.path());
            }
        }
    }
}

TEST_F(CliTest, BatchConvertsEachInputOnItsOwn) {
    const std::string a = Write("a.tqr", RunText(1, 2));
    const std::string b = Write("b.tqr", RunText(3, 4) + RunText(4, 5));
    fs::create_directories(dir_ / "out");
    Write("out/b.xls", "already here");
    const CliResult result = Cli({"--jobs", "2", "-o", At("out"), a, b, At("c.tqr")});
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(fs::exists(PathAt("out/a.xls")));
    EXPECT_EQ(ReadAll(PathAt("out/b.xls")), "already here");
    EXPECT_TRUE(Has(result.out, "a.tqr: 报表已写出：")) << result.out;
    EXPECT_TRUE(Has(result.err, "b.tqr: ")) << result.err;
    EXPECT_TRUE(Has(result.err, "c.tqr: ")) << result.err;
    EXPECT_TRUE(Has(result.err, "成功 1 个，失败 2 个")) << result.err;
    // Every line of every message carries its input's name.
    std::istringstream lines(result.out + result.err);
    for (std::string line; std::getline(lines, line);) {
        const bool prefixed = line.starts_with("a.tqr: ") || line.starts_with("b.tqr: ") ||
                              line.starts_with("c.tqr: ") || line.starts_with("共 ");
        EXPECT_TRUE(prefixed) << line;
    }

    const CliResult named = Cli({"--force", "-o", At("{name}-wk"), a, b});
    EXPECT_EQ(named.status, 0) << named.err;
    EXPECT_TRUE(fs::exists(PathAt("a-wk.xls")));
    EXPECT_TRUE(fs::exists(PathAt("b-wk.xls")));

    const CliResult beside = Cli({a, b});
    EXPECT_EQ(beside.status, 0) << beside.err;
    EXPECT_TRUE(fs::exists(PathAt("a.xls")));
    EXPECT_TRUE(fs::exists(PathAt("b.xls")));
}

TEST_F(CliTest, TwoInputsNeverWriteOneFile) {
    fs::create_directories(dir_ / "x");
    fs::create_directories(dir_ / "y");
    fs::create_directories(dir_ / "out");
    const std::string first = Write("x/day.tqr", RunText(1, 2));
    const std::string second = Write("y/day.tqr", RunText(3, 4));
    const CliResult result = Cli({"--force", "-o", At("out"), first, second});
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(fs::exists(PathAt("out/day.xls")));
    EXPECT_TRUE(Has(result.err, "同名")) << result.err;
}

#ifdef _WIN32
TEST_F(CliTest, NamesDifferingOnlyInCaseAreOneFileOnWindows) {
    fs::create_directories(dir_ / "x");
    fs::create_directories(dir_ / "y");
    fs::create_directories(dir_ / "out");
    const std::string first = Write("x/Day.tqr", RunText(1, 2));
    const std::string second = Write("y/dAY.tqr", RunText(3, 4));
    const CliResult result = Cli({"--force", "-o", At("out"), first, second});
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(Has(result.err, "同名")) << result.err;
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "out"), fs::directory_iterator()), 1);
}
#endif

}  // namespace
}  // namespace tarvo::testing
