#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "tarvo/cli/chinese_date.h"
#include "tarvo/cli/command_line.h"
#include "tarvo/cli/header_fields.h"
#include "tarvo/cli/output_names.h"
#include "tarvo/platform/utf8_path.h"

namespace tarvo::cli {
namespace {

using reports::ReportFormat;

TEST(ChineseDate, HasNoLeadingZeros) {
    EXPECT_EQ(FormatChineseDate(2026, 1, 5), "2026年1月5日");
    EXPECT_EQ(FormatChineseDate(2025, 12, 31), "2025年12月31日");
    const std::string today = TodayChineseDate();
    EXPECT_NE(today.find("年"), std::string::npos);
    EXPECT_TRUE(today.ends_with("日"));
}

TEST(HeaderFile, ReadsEveryFieldByItsName) {
    const std::string text =
        "\xEF\xBB\xBF# 测段表头\r\n"
        "grade=三等\r\n"
        "observer = 张三 \n"
        "recorder=李四\n\n"
        "weather=晴\nimaging=模糊\ninstrumentNumber=A-1\ntemperature=25\nstaffOne=S1\n"
        "staffTwo=S2\nchecker=王五\ndate=2025年3月9日\nsectionNumber=7\n"
        "instrumentModel=DL-07\nsectionDirection=往测\n"
        "note=a=b\n";
    // The last line names no field: an error naming the line.
    try {
        ParseHeaderFile(text, "h.txt");
        FAIL() << "unknown key accepted";
    } catch (const HeaderFileError& e) {
        EXPECT_NE(std::string(e.what()).find("第 17 行"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("note"), std::string::npos) << e.what();
    }
    const PartialHeader values = ParseHeaderFile(text.substr(0, text.rfind("note")), "h.txt");
    const reports::ReportHeader header = MergeHeader(values, {}, "今天");
    const reports::ReportHeader expected{"三等",         "张三", "李四",  "晴",  "模糊",
                                         "A-1",          "25",   "S1",    "S2",  "王五",
                                         "2025年3月9日", "7",    "DL-07", "往测"};
    EXPECT_EQ(header, expected);
}

TEST(HeaderFile, RefusesLinesItCannotUse) {
    for (const char* text : {"grade\n", "grade=\xC3\x28\n", "Grade=二等\n", "=x\n"}) {
        EXPECT_THROW(ParseHeaderFile(text, "h.txt"), HeaderFileError) << text;
    }
    EXPECT_THROW(ReadHeaderFile("/nonexistent/header.txt"), HeaderFileError);
}

TEST(HeaderMerge, CommandLineWinsAndOnlyTheDateGetsADefault) {
    PartialHeader file;
    PartialHeader commandLine;
    file[0] = "三等";        // grade
    file[1] = "文件观测者";  // observer
    commandLine[1] = "命令行观测者";
    commandLine[3] = "";  // weather given empty stays empty
    const reports::ReportHeader header = MergeHeader(file, commandLine, "2026年1月5日");
    EXPECT_EQ(header.grade, "三等");
    EXPECT_EQ(header.observer, "命令行观测者");
    EXPECT_EQ(header.weather, "");
    EXPECT_EQ(header.imaging, "");
    EXPECT_EQ(header.date, "2026年1月5日");
    PartialHeader dated;
    dated[10] = "";
    EXPECT_EQ(MergeHeader({}, dated, "2026年1月5日").date, "");
}

TEST(Utf8Check, AcceptsTextAndRefusesBrokenSequences) {
    EXPECT_TRUE(IsValidUtf8("二等 abc 😀"));
    EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));          // overlong
    EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));      // surrogate
    EXPECT_FALSE(IsValidUtf8("\xE4\xBA"));          // cut short
    EXPECT_FALSE(IsValidUtf8("\xB6\xFE\xB5\xC8"));  // GBK "二等"
}

TEST(OutputNames, FollowTheSaveDialogRuleAndThePerRunPattern) {
    const struct {
        const char* pattern;
        int run;  // 0 here: Format 1's single workbook
        const char* expected;
    } cases[] = {
        {"report", -1, "report.xls"},           {"report.XLS", -1, "report.XLS"},
        {"report.xlsx", -1, "report.xlsx.xls"}, {"out/{name}.xls", -1, "out/day1.xls"},
        {"report.xls", 1, "report-1.xls"},      {"report.xls", 12, "report-12.xls"},
        {"report", 2, "report-2.xls"},          {"report.XLS", 3, "report-3.XLS"},
        {"a.b/report", 1, "a.b/report-1.xls"},  {"dir/.xls", 1, "dir/.xls-1.xls"},
        {"线路{run}.xls", 4, "线路4.xls"},      {"{run}/{run}.xls", 5, "5/5.xls"},
        {"out/{name}", 1, "out/day1-1.xls"},    {"out/{name}.xls", 2, "out/day1-2.xls"},
        {"{name}-{run}", 0, "day1-0.xls"},
    };
    for (const auto& c : cases) {
        const std::string got = c.run < 0 ? SingleReportPath(c.pattern, "data/day1.tqr")
                                          : RunReportPath(c.pattern, "data/day1.tqr", c.run);
        EXPECT_EQ(got, c.expected) << c.pattern << " run " << c.run;
    }
    // An input named like a placeholder is taken literally.
    EXPECT_EQ(RunReportPath("{name}.xls", "{run}.tqr", 2), "{run}-2.xls");
}

TEST(OutputNames, DefaultIsBesideTheInputAndAFolderTakesTheInputsName) {
    EXPECT_EQ(SingleReportPath(OutputPatternFor("", "data/day1.tqr"), "data/day1.tqr"),
              "data/day1.xls");
    EXPECT_EQ(RunReportPath(OutputPatternFor("", "day1.tqr"), "day1.tqr", 3), "day1-3.xls");
    // Windows gives the temporary folder with a trailing backslash, which
    // takes no second separator.
    const std::filesystem::path temp = std::filesystem::temp_directory_path();
    const std::string withSeparator = tarvo::platform::Utf8FromPath(temp / "");
    const std::string folder = withSeparator.substr(0, withSeparator.size() - 1);
    EXPECT_EQ(SingleReportPath(OutputPatternFor(folder, "x/day1.tqr"), "x/day1.tqr"),
              folder + "/day1.xls");
    EXPECT_EQ(SingleReportPath(OutputPatternFor(withSeparator, "x/day1.tqr"), "x/day1.tqr"),
              withSeparator + "day1.xls");
    EXPECT_EQ(OutputPatternFor("report.xls", "day1.tqr"), "report.xls");
}

struct Parsed {
    std::optional<int> status;
    CliOptions options;
    std::string out;
    std::string err;
};

Parsed Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "tarvoreport-cli");
    Parsed parsed;
    std::ostringstream out;
    std::ostringstream err;
    parsed.status =
        ParseCommandLine(static_cast<int>(args.size()), args.data(), parsed.options, out, err);
    parsed.out = out.str();
    parsed.err = err.str();
    return parsed;
}

TEST(CommandLine, TakesFormatsByNumberOrLetters) {
    const struct {
        const char* text;
        ReportFormat format;
    } cases[] = {{"1", ReportFormat::RecordBook}, {"wk", ReportFormat::RecordBook},
                 {"2", ReportFormat::Cw},         {"CW", ReportFormat::Cw},
                 {"3", ReportFormat::Format3},    {"Xa", ReportFormat::Format3}};
    for (const auto& c : cases) {
        const Parsed parsed = Parse({"--format", c.text, "a.tqr"});
        EXPECT_FALSE(parsed.status) << c.text << parsed.err;
        EXPECT_EQ(parsed.options.format, c.format) << c.text;
    }
    EXPECT_EQ(Parse({"a.tqr"}).options.format, ReportFormat::RecordBook);
    EXPECT_EQ(Parse({"--format", "4", "a.tqr"}).status, kExitUsage);
}

TEST(CommandLine, TakesEveryHeaderFieldAsAnOption) {
    std::vector<std::string> texts;
    std::vector<const char*> args;
    for (const auto& field : HeaderFields()) {
        texts.push_back(std::string("--") + field.option);
        texts.push_back(std::string("值") + field.key);
    }
    for (const auto& t : texts) {
        args.push_back(t.c_str());
    }
    args.push_back("a.tqr");
    const Parsed parsed = Parse(args);
    ASSERT_FALSE(parsed.status) << parsed.err;
    const reports::ReportHeader header = MergeHeader({}, parsed.options.headerFields, "");
    EXPECT_EQ(header.instrumentNumber, "值instrumentNumber");
    EXPECT_EQ(header.sectionDirection, "值sectionDirection");
    EXPECT_EQ(header.date, "值date");
}

TEST(CommandLine, RefusesWhatCannotWork) {
    const struct {
        std::vector<const char*> args;
        const char* says;
    } cases[] = {
        {{}, "FILE"},
        {{"-o", "r.xls", "a.tqr", "b.tqr"}, "{name}"},
        {{"-o", "{run}.xls", "a.tqr"}, "{run}"},
        {{"--jobs", "0", "a.tqr"}, "jobs"},
        {{"--observer", "\xB6\xFE", "a.tqr"}, "UTF-8"},
        {{"--no-such-option", "a.tqr"}, "no-such-option"},
        {{"-o", "/nonexistent-folder/", "a.tqr"}, "不存在"},
    };
    for (const auto& c : cases) {
        const Parsed parsed = Parse(c.args);
        EXPECT_EQ(parsed.status, kExitUsage) << c.says;
        EXPECT_NE(parsed.err.find(c.says), std::string::npos) << parsed.err;
    }
    EXPECT_FALSE(Parse({"-o", "{name}.xls", "a.tqr", "b.tqr"}).status);
    EXPECT_FALSE(Parse({"--format", "2", "-o", "{name}-{run}.xls", "a.tqr", "b.tqr"}).status);
}

TEST(CommandLine, ParserRefusalsAreInChinese) {
    const struct {
        std::vector<const char*> args;
        const char* says;
    } cases[] = {
        {{}, "缺少必需的参数 FILE"},
        {{"--no-such-option", "a.tqr"}, "未知的选项：--no-such-option"},
        {{"-x", "a.tqr"}, "未知的选项：-x"},
        {{"--jobs", "many", "a.tqr"}, "选项 --jobs 的值“many”无效"},
        {{"--jobs", "0", "a.tqr"}, "选项 --jobs 的值“0”无效"},
        {{"--force=perhaps", "a.tqr"}, "选项 --force 的值"},
        {{"a.tqr", "-o"}, "选项 --output 缺少值"},
        {{"a.tqr", "--observer"}, "选项 --observer 缺少值"},
        {{"-o", "a.xls", "-o", "b.xls", "a.tqr"}, "选项 --output 只能给出一个值"},
    };
    for (const auto& c : cases) {
        const Parsed parsed = Parse(c.args);
        EXPECT_EQ(parsed.status, kExitUsage) << c.says;
        EXPECT_NE(parsed.err.find(c.says), std::string::npos) << parsed.err;
        // None of the parser's own English words.
        for (const char* english :
             {"required", "expected", "convert", "range", "Value", "missing", "argument"}) {
            EXPECT_EQ(parsed.err.find(english), std::string::npos) << parsed.err;
        }
    }
}

TEST(CommandLine, VersionNamesTheProgramAndTheProjectVersion) {
    const Parsed parsed = Parse({"--version"});
    EXPECT_EQ(parsed.status, kExitSuccess);
    EXPECT_EQ(parsed.out, std::string("tarvoreport-cli ") + TARVO_PROJECT_VERSION + "\n");
    EXPECT_EQ(parsed.err, "");
    EXPECT_NE(Parse({"--help"}).out.find("--version"), std::string::npos);
}

TEST(CommandLine, HelpExplainsOptionsAndPatterns) {
    const Parsed parsed = Parse({"--help"});
    EXPECT_EQ(parsed.status, kExitSuccess);
    for (const char* text :
         {"--format", "--header", "--templates", "--force", "--open", "--jobs",
          "--section-direction", "{run}", "{name}", "report-1.xls", "退出状态"}) {
        EXPECT_NE(parsed.out.find(text), std::string::npos) << text;
    }
}

}  // namespace
}  // namespace tarvo::cli
