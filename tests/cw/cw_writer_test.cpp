// One workbook per run: dialogs and messages in order, files from fresh
// template copies, the refusals that leave no file behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cw_fixture.h"
#include "cw_sheet_helpers.h"
#include "cw_test_files.h"
#include "tarvo/intake/run_cutting.h"
#include "tarvo/platform/utf8_path.h"
#include "tarvo/reports/cw/cw_writer.h"
#include "tarvo/sheet/xls_file.h"
#include "tarvo/testing/files.h"

namespace tarvo::reports::cw {
namespace {

using testing::NumberAt;
using testing::ScratchFolder;
using testing::ScriptedPrompts;
using testing::TextAt;

constexpr int A = 1;

std::string Joined(const intake::RunLines& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\r\n";
    }
    return text;
}

// A file of runs with 1, 2, 3 ... example stations.
std::string FileOfRuns(int runs) {
    std::string text;
    for (int k = 1; k <= runs; ++k) {
        text += Joined(testing::RunOfExampleStations(k));
    }
    return text;
}

class CwWriter : public ::testing::Test {
  protected:
    void SetUp() override {
        testing::SaveTemplateInto(folder_.Path());
        header_.weather = "多云";
        header_.imaging = "清晰";
        header_.observer = "张三";
    }

    WriterEnvironment Env() {
        return WriterEnvironment{header_, prompts_, folder_.Path(),
                                 [this](const std::string& path) { outputPath_ = path; }};
    }

    void WriteFile(const std::string& text) {
        WriterEnvironment env = Env();
        intake::CutRunsCallbacks callbacks;
        callbacks.consumeRun = [&](intake::RunLines& lines, int runNumber, bool) {
            WriteCwReport(env, lines, runNumber);
        };
        intake::CutRunsFromBytes(text, callbacks);
    }

    static int StationCountIn(const std::string& path) {
        const sheet::WorkbookModel book =
            sheet::xls::ReadWorkbookFile(platform::PathFromUtf8(path));
        return static_cast<int>(NumberAt(*book.sheets.at(2), 10, A));
    }

    ScratchFolder folder_;
    ReportHeader header_;
    ScriptedPrompts prompts_;
    std::string outputPath_;
};

TEST_F(CwWriter, ThreeRunsGiveThreeWorkbooksWithMessagesInOrder) {
    const std::string one = folder_.File("one.xls"), two = folder_.File("two"),
                      three = folder_.File("three.XLS");
    prompts_.saveAnswers = {one, two, three};
    WriteFile(FileOfRuns(3));

    const std::vector<std::string> expected = {
        "save 1",     "cursor on",
        "cursor off", "message 此数据有多条线路，接下来生成第[ 2 ]条线路报表数据！",
        "save 2",     "cursor on",
        "cursor off", "message 此数据有多条线路，接下来生成第[ 3 ]条线路报表数据！",
        "save 3",     "cursor on",
        "cursor off",
    };
    EXPECT_EQ(prompts_.events, expected);
    for (const SaveFileRequest& request : prompts_.saveRequests) {
        EXPECT_TRUE(request.perRun);
    }
    EXPECT_EQ(prompts_.messages.at(0).icon, MessageIcon::None);

    // Each from a fresh template copy: its own station count and rows.
    EXPECT_EQ(StationCountIn(one), 1);
    EXPECT_EQ(StationCountIn(two + ".xls"), 2);
    EXPECT_EQ(StationCountIn(three), 3);
    EXPECT_EQ(outputPath_, three);
    const sheet::WorkbookModel first = sheet::xls::ReadWorkbookFile(platform::PathFromUtf8(one));
    EXPECT_EQ(TextAt(*first.sheets.at(1), 16, A), "以下空白");
    EXPECT_EQ(TextAt(*first.sheets.at(1), 2, 5), "多云");
    EXPECT_EQ(TextAt(*first.sheets.at(0), 15, 3), "张三");
}

TEST_F(CwWriter, CancelledDialogSkipsOnlyItsRun) {
    const std::string one = folder_.File("one.xls"), three = folder_.File("three.xls");
    prompts_.saveAnswers = {one, std::nullopt, three};
    WriteFile(FileOfRuns(3));

    const std::vector<std::string> expected = {
        "save 1",
        "cursor on",
        "cursor off",
        "message 此数据有多条线路，接下来生成第[ 2 ]条线路报表数据！",
        "save 2",
        "message 不能打开此文件",
        "message 此数据有多条线路，接下来生成第[ 3 ]条线路报表数据！",
        "save 3",
        "cursor on",
        "cursor off",
    };
    EXPECT_EQ(prompts_.events, expected);
    EXPECT_EQ(StationCountIn(one), 1);
    EXPECT_EQ(StationCountIn(three), 3);
    EXPECT_EQ(outputPath_, three);
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder_.Path())) {
        ++files;
    }
    EXPECT_EQ(files, 3);  // the template and two reports
}

TEST_F(CwWriter, RunWithoutStationStillGetsItsSummary) {
    const std::string path = folder_.File("empty.xls");
    prompts_.saveAnswers = {path};
    WriterEnvironment env = Env();
    WriteCwReport(env, testing::RunOf({}), 1);

    const sheet::WorkbookModel book = sheet::xls::ReadWorkbookFile(platform::PathFromUtf8(path));
    const auto& record = *book.sheets.at(1);
    EXPECT_EQ(TextAt(record, 12, A), "以下空白");
    EXPECT_TRUE(testing::IsEmptyAt(record, 2, 5));  // E2 as the template has it
    EXPECT_EQ(NumberAt(*book.sheets.at(2), 10, A), 0.0);
    EXPECT_EQ(NumberAt(*book.sheets.at(2), 12, 2), 0.0);
    EXPECT_EQ(TextAt(*book.sheets.at(0), 15, 3), "张三");

    // Even a run handed over without any line gets its workbook.
    prompts_.saveAnswers = {folder_.File("no-lines.xls")};
    WriteCwReport(env, {}, 2);
    EXPECT_EQ(StationCountIn(folder_.File("no-lines.xls")), 0);
}

TEST_F(CwWriter, RunTooLongForASheetIsRefusedBeforeItsFileIsAsked) {
    outputPath_ = "earlier.xls";
    prompts_.saveAnswers = {folder_.File("long.xls")};
    WriterEnvironment env = Env();
    WriteCwReport(env, testing::RunOfExampleStations(15000), 4);

    const std::vector<std::string> expected = {
        "message 此数据有多条线路，接下来生成第[ 4 ]条线路报表数据！",
        "message 第[ 4 ]条线路有 15000 个测站，记录表需要 66011 行，超出工作表最多 65536 "
        "行的限制，此线路的报表未生成。",
    };
    EXPECT_EQ(prompts_.events, expected);
    EXPECT_EQ(prompts_.messages.back().icon, MessageIcon::Error);
    EXPECT_EQ(outputPath_, "earlier.xls");
}

// The template's own rows below the station blocks count too: a run that
// fits beside the blocks alone is still refused once the template shows it
// would push a row of its own off the sheet.
TEST_F(CwWriter, RunTooLongForTheTemplateIsRefusedBeforeAnyStationIsWritten) {
    testing::SaveTemplateInto(folder_.Path(), 2000);
    outputPath_ = "earlier.xls";
    const std::string path = folder_.File("long.xls");
    prompts_.saveAnswers = {path};
    WriterEnvironment env = Env();
    WriteCwReport(env, testing::RunOfExampleStations(14600), 0);

    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(prompts_.messages[0].text,
              "此线路有 14600 个测站，记录表需要 66240 行，超出工作表最多 65536 行的限制，"
              "此线路的报表未生成。");
    EXPECT_FALSE(std::filesystem::exists(platform::PathFromUtf8(path)));
    EXPECT_EQ(outputPath_, "earlier.xls");
    EXPECT_EQ(prompts_.cursorDepth, 0);
}

TEST_F(CwWriter, FailingSpreadsheetOperationLeavesNoFileAndEndsTheCursor) {
    outputPath_ = "earlier.xls";
    std::filesystem::remove(folder_.Path() / platform::PathFromUtf8(kCwTemplate));
    const std::string path = folder_.File("report.xls");
    prompts_.saveAnswers = {path};
    WriterEnvironment env = Env();
    EXPECT_THROW(WriteCwReport(env, testing::RunOfExampleStations(1), 1), sheet::SheetError);
    EXPECT_FALSE(std::filesystem::exists(platform::PathFromUtf8(path)));
    EXPECT_EQ(outputPath_, "earlier.xls");
    EXPECT_EQ(prompts_.cursorDepth, 0);
}

#ifndef _WIN32  // LibreOffice of the Linux build machine
// A template made by another spreadsheet program, with a comment our reader
// cannot carry over.
constexpr const char* kOfficeTemplateFods = R"FODS(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:dc="http://purl.org/dc/elements/1.1/" office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:body><office:spreadsheet>
<table:table table:name="封面"><table:table-row><table:table-cell/></table:table-row></table:table>
<table:table table:name="line_go"><table:table-row><table:table-cell office:value-type="string"><office:annotation><dc:creator>x</dc:creator><text:p>备注</text:p></office:annotation><text:p>水准测量记录手簿</text:p></table:table-cell></table:table-row></table:table>
<table:table table:name="汇总"><table:table-row><table:table-cell/></table:table-row></table:table>
</office:spreadsheet></office:body></office:document>
)FODS";

TEST_F(CwWriter, TemplatePartsNotCarriedOverAreWarnedOfAndTheRunGoesOn) {
    const std::filesystem::path fods = folder_.Path() / "office.fods";
    tarvo::test_support::WriteAll(fods, kOfficeTemplateFods);
    const auto converted = testing::ConvertWithOffice(fods, "xls", folder_.Path());
    ASSERT_TRUE(converted.ok) << converted.log;
    std::filesystem::rename(folder_.Path() / "office.xls",
                            folder_.Path() / platform::PathFromUtf8(kCwTemplate));

    const std::string path = folder_.File("report.xls");
    prompts_.saveAnswers = {path};
    WriterEnvironment env = Env();
    WriteCwReport(env, testing::RunOfExampleStations(2), 1);

    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(prompts_.messages[0].icon, MessageIcon::Warning);
    EXPECT_NE(prompts_.messages[0].text.find(kCwTemplate), std::string::npos);
    EXPECT_NE(prompts_.messages[0].text.find("批注"), std::string::npos)
        << prompts_.messages[0].text;
    EXPECT_EQ(StationCountIn(path), 2);
    EXPECT_EQ(outputPath_, path);
}
#endif

}  // namespace
}  // namespace tarvo::reports::cw
