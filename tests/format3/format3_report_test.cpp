// The Format 3 writer end to end: template built by BuildTemplate, a run
// written through the engine, the saved .xls read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "format3_lines.h"
#include "tarvo/platform/utf8_path.h"
#include "tarvo/reports/format3/format3_report.h"
#include "tarvo/reports/format3/format3_template.h"
#include "tarvo/reports/writer_environment.h"
#include "tarvo/sheet/xls_file.h"
#include "tarvo/testing/office_conversion.h"
#include "tarvo/testing/run_program.h"
#include "tarvo/testing/scripted_prompts.h"
#include "tarvo/testing/temp_folder.h"

namespace tarvo::reports::format3 {
namespace {

namespace fs = std::filesystem;
using namespace tarvo::format3_test;
using test_support::ScriptedPrompts;
using test_support::TempFolder;

void SaveTemplate(const fs::path& dir) {
    sheet::Application app;
    ASSERT_TRUE(sheet::StartApplication(app));
    sheet::Workbooks books = app.GetWorkbooks();
    sheet::Workbook book = BuildTemplate(books);
    book.GetWorksheets().GetSheet(1).SaveSheetAs(dir / platform::PathFromUtf8(kFormat3Template));
    app.QuitApplication();
}

#ifndef _WIN32  // for the readers of the Linux build machine
// The lines of a text, without their ends.
std::set<std::string> LinesOf(const std::string& text) {
    std::set<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.insert(line);
    }
    return lines;
}
#endif

intake::RunLines WorkedExample() {
    return {MarkerLine(),
            StartLine("00125000"),
            ReadingLine("331.", "00000012", "01437190"),
            ReadingLine("332.", "00000013", "01296350"),
            ReadingLine("336.", "00000013", "01296330"),
            ReadingLine("335.", "00000012", "01437170"),
            ClosingLine("00265840")};
}

ReportHeader SomeHeader() {
    ReportHeader header;
    header.date = "2026年1月5日";
    header.weather = "晴";
    header.observer = "王五";
    header.recorder = "赵六";
    header.instrumentModel = "TL-20";
    header.grade = "二等";  // not shown by this layout
    return header;
}

class Format3Report : public ::testing::Test {
  protected:
    void SetUp() override { SaveTemplate(dir.Path()); }

    void Write(const intake::RunLines& lines, int runNumber) {
        WriterEnvironment env{header, prompts, dir.Path(),
                              [this](const std::string& path) { outputPath = path; }};
        WriteFormat3Report(env, lines, runNumber);
    }

    static const sheet::Cell* CellOf(const sheet::WorksheetModel& sheet, int row, int column) {
        return sheet.FindCell(row, column);
    }
    static sheet::Value ValueOf(const sheet::WorksheetModel& sheet, int row, int column) {
        const sheet::Cell* cell = sheet.FindCell(row, column);
        return cell ? cell->GetValue() : sheet::Value{};
    }
    static bool HasMerge(const sheet::WorksheetModel& sheet, int row, int column) {
        const sheet::CellArea pair{row, column, row + 1, column};
        for (const auto& area : sheet.merges) {
            if (area == pair) {
                return true;
            }
        }
        return false;
    }

    TempFolder dir{"tarvo-format3"};
    ReportHeader header = SomeHeader();
    ScriptedPrompts prompts;
    std::string outputPath;
};

TEST_F(Format3Report, WorkedExampleIsSavedWithValuesMergesAndHeader) {
    const fs::path chosen = dir.Path() / "第一段";
    prompts.saveAnswers.push_back(platform::Utf8FromPath(chosen));
    Write(WorkedExample(), 1);

    ASSERT_EQ(prompts.saveRequests.size(), 1u);
    EXPECT_TRUE(prompts.saveRequests[0].perRun);
    EXPECT_EQ(prompts.saveRequests[0].runNumber, 1);
    EXPECT_EQ(outputPath, platform::Utf8FromPath(chosen) + ".xls");
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(prompts.cursorDepth, 0);

    sheet::WorkbookModel book = sheet::xls::ReadWorkbookFile(platform::PathFromUtf8(outputPath));
    ASSERT_EQ(book.sheets.size(), 1u);
    const sheet::WorksheetModel& s = *book.sheets[0];
    EXPECT_EQ(s.name, "Sheet1");
    struct Expected {
        int row, column;
        sheet::Value value;
    };
    for (const Expected& e :
         {Expected{9, 1, 1.0}, Expected{7, 2, 12.0}, Expected{7, 3, 14.3719},
          Expected{8, 3, 14.3717}, Expected{7, 4, 14.3718}, Expected{9, 2, 13.0},
          Expected{9, 7, 12.9635}, Expected{10, 7, 12.9633}, Expected{9, 8, 12.9634},
          Expected{9, 9, 1.4084}, Expected{9, 11, 2.6584}, Expected{7, 11, 1.25},
          Expected{1, 2, std::string("2026年1月5日")}, Expected{1, 5, std::string("晴")},
          Expected{1, 7, std::string("王五")}, Expected{1, 9, std::string("赵六")},
          Expected{1, 12, std::string("TL-20")},
          // The closing row moved down by one pair.
          Expected{11, 1, std::string("以下空白")}}) {
        SCOPED_TRACE(testing::Message() << "row " << e.row << " column " << e.column);
        const sheet::Value got = ValueOf(s, e.row, e.column);
        if (const double* expected = std::get_if<double>(&e.value)) {
            ASSERT_TRUE(std::holds_alternative<double>(got));
            EXPECT_NEAR(std::get<double>(got), *expected, 1e-9);
        } else {
            EXPECT_EQ(got, e.value);
        }
    }
    EXPECT_EQ(ValueOf(s, 9, 1 + 11), sheet::Value{});  // L9 is never written
    for (const int column : {1, 2, 4, 6, 8, 9, 10, 11, 12}) {
        EXPECT_TRUE(HasMerge(s, 7, column)) << column;
        EXPECT_TRUE(HasMerge(s, 9, column)) << column;
    }
    for (const int column : {3, 5, 7}) {
        EXPECT_FALSE(HasMerge(s, 9, column)) << column;
    }
    // The added pair looks like the start point's pair.
    const sheet::Cell* g10 = CellOf(s, 10, 7);
    ASSERT_NE(g10, nullptr);
    EXPECT_EQ(book.formats.Get(g10->format).numberFormat, "0.00000");
    EXPECT_NE(book.formats.Get(g10->format).bottom.style, sheet::LineStyle::None);
}

#ifndef _WIN32  // xlrd and LibreOffice of the Linux build machine
TEST_F(Format3Report, IndependentReaderSeesValuesFormatsAndMerges) {
    prompts.saveAnswers.push_back(platform::Utf8FromPath(dir.Path() / "xlrd.xls"));
    Write(WorkedExample(), 1);
    const char* source = std::getenv("TARVO_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const test_support::ProgramResult read =
        test_support::RunPython(fs::path(source) / "tests" / "format3" / "read_back_xls.py",
                                {(dir.Path() / "xlrd.xls").string()});
    ASSERT_EQ(read.status, 0) << read.out << read.err;
    const auto seen = LinesOf(read.out);
    for (const char* expected :
         {"sheet Sheet1", "cell A9 1.0", "cell B7 12.0", "cell C8 14.3717", "cell D7 14.3718",
          "cell G10 12.9633", "cell K7 1.25", "cell B1 text:2026年1月5日", "cell A11 text:以下空白",
          "merge A9:A10", "merge K9:K10", "merge L7:L8", "format C7 0.00000", "format G10 0.00000",
          "format K9 0.00000"}) {
        EXPECT_EQ(seen.count(expected), 1u) << expected;
    }
    EXPECT_EQ(seen.count("merge C9:C10"), 0u);
}

TEST_F(Format3Report, LibreOfficeConvertsItShowingFiveDecimals) {
    prompts.saveAnswers.push_back(platform::Utf8FromPath(dir.Path() / "lo.xls"));
    Write(WorkedExample(), 1);
    const fs::path out = dir.Path() / "csv";
    const auto conversion = test_support::ConvertWithOffice(
        dir.Path() / "lo.xls", "csv:Text - txt - csv (StarCalc):44,34,76", out);
    ASSERT_TRUE(conversion.ok) << conversion.log;
    std::ifstream csv(out / "lo.csv");
    ASSERT_TRUE(csv.good());
    std::vector<std::string> rows;
    for (std::string line; std::getline(csv, line);) {
        rows.push_back(line);
    }
    ASSERT_GE(rows.size(), 11u);
    EXPECT_EQ(rows[6], ",12,14.37190,14.37180,,,,,,,1.25000,");
    EXPECT_EQ(rows[7], ",,14.37170,,,,,,,,,");
    EXPECT_EQ(rows[8], "1,13,,,,,12.96350,12.96340,1.40840,,2.65840,");
    EXPECT_EQ(rows[9], ",,,,,,12.96330,,,,,");
    EXPECT_EQ(rows[10].rfind("以下空白", 0), 0u) << rows[10];
}
#endif

TEST_F(Format3Report, EachRunAsksForItsFileAndACancelSkipsOnlyThatRun) {
    prompts.saveAnswers = {platform::Utf8FromPath(dir.Path() / "a.xls"), std::nullopt,
                           platform::Utf8FromPath(dir.Path() / "c.XLS")};
    for (int run = 1; run <= 3; ++run) {
        Write(WorkedExample(), run);
    }
    EXPECT_EQ(prompts.saveRequests.size(), 3u);
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_TRUE(fs::exists(dir.Path() / "a.xls"));
    EXPECT_TRUE(fs::exists(dir.Path() / "c.XLS"));
    EXPECT_FALSE(fs::exists(dir.Path() / "c.XLS.xls"));
    EXPECT_EQ(outputPath, platform::Utf8FromPath(dir.Path() / "c.XLS"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 3);
}

TEST_F(Format3Report, RunWithoutHeightLineStillGetsTheHeaderRow) {
    prompts.saveAnswers.push_back(platform::Utf8FromPath(dir.Path() / "empty.xls"));
    Write({MarkerLine(), StartLine("00125000"), ReadingLine("331.", "00000012", "01437190")}, 0);
    const auto book = sheet::xls::ReadWorkbookFile(dir.Path() / "empty.xls");
    const auto& s = *book.sheets[0];
    EXPECT_EQ(ValueOf(s, 1, 2), sheet::Value{std::string("2026年1月5日")});
    EXPECT_EQ(ValueOf(s, 1, 12), sheet::Value{std::string("TL-20")});
    EXPECT_EQ(ValueOf(s, 9, 1), sheet::Value{std::string("以下空白")});
    EXPECT_EQ(ValueOf(s, 7, 2), sheet::Value{});
}

TEST_F(Format3Report, RunTooLongForASheetIsRefusedBeforeAFileIsAsked) {
    intake::RunLines lines = {MarkerLine(), StartLine("00125000")};
    lines.insert(lines.end(), 32765, IntermediateHeightLine("00100000"));
    prompts.saveAnswers.push_back(platform::Utf8FromPath(dir.Path() / "long.xls"));
    Write(lines, 4);
    EXPECT_TRUE(prompts.saveRequests.empty());
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_NE(prompts.messages[0].text.find("第[ 4 ]条线路"), std::string::npos);
    EXPECT_NE(prompts.messages[0].text.find("65536"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir.Path() / "long.xls"));
}

TEST_F(Format3Report, MissingTemplateWritesNothing) {
    fs::remove(dir.Path() / platform::PathFromUtf8(kFormat3Template));
    prompts.saveAnswers.push_back(platform::Utf8FromPath(dir.Path() / "x.xls"));
    EXPECT_THROW(Write(WorkedExample(), 1), TemplateNotFound);
    EXPECT_FALSE(fs::exists(dir.Path() / "x.xls"));
    EXPECT_TRUE(outputPath.empty());
    EXPECT_EQ(prompts.cursorDepth, 0);
}

TEST(Format3Template, TheBuiltTemplateReadsBackWhole) {
    const char* binDir = std::getenv("TARVO_BIN_DIR");
    ASSERT_NE(binDir, nullptr);
    const sheet::WorkbookModel book =
        sheet::xls::ReadWorkbookFile(fs::path(binDir) / platform::PathFromUtf8(kFormat3Template));
    EXPECT_TRUE(book.notCarriedOver.empty());
    ASSERT_EQ(book.sheets.size(), 1u);
    const sheet::WorksheetModel& s = *book.sheets[0];
    EXPECT_EQ(s.name, "Sheet1");
    EXPECT_EQ(s.pageSetup.paperSize, 9);
    EXPECT_TRUE(s.pageSetup.fitToPage);
    EXPECT_EQ(s.printTitleRows, std::make_pair(1, 6));
    for (const int column : {1, 2, 4, 6, 8, 9, 10, 11, 12}) {
        EXPECT_NE(
            std::find(s.merges.begin(), s.merges.end(), sheet::CellArea{7, column, 8, column}),
            s.merges.end())
            << column;
    }
    const sheet::Cell* heading = s.FindCell(5, 11);
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->GetValue(), sheet::Value{std::string("高程")});
    EXPECT_EQ(book.formats.Get(s.FindCell(8, 7)->format).numberFormat, "0.00000");
}

}  // namespace
}  // namespace tarvo::reports::format3
