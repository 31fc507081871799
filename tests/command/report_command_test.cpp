// The report command's flows for Format 1, with a scripted person.
#include <gtest/gtest.h>

#include "command_fixture.h"
#ifndef _WIN32
#include "office_template.h"  // LibreOffice of the Linux build machine
#endif
#include "tarvo/platform/utf8_path.h"
#include "tarvo/reports/writer_environment.h"
#include "tarvo/sheet/spreadsheet.h"
#include "tarvo/testing/files.h"

namespace tarvo::testing {
namespace {

using reports::MessageIcon;
using reports::ReportFormat;
using reports::ReportHeader;

constexpr const char* kDone = "报表生成完毕！";

std::vector<std::string> SheetNames(const std::string& path) {
    sheet::Application app;
    sheet::StartApplication(app);
    sheet::Workbook book = app.GetWorkbooks().OpenWorkbook(path);
    sheet::Worksheets sheets = book.GetWorksheets();
    std::vector<std::string> names;
    for (int i = 1; i <= sheets.Count(); ++i) {
        names.push_back(sheets.GetSheet(i).Name());
    }
    app.QuitApplication();
    return names;
}

bool ContextIsEmpty(const sheet::SpreadsheetContext& context) {
    return !context.application && !context.workbooks && !context.workbook && !context.worksheets &&
           !context.worksheet;
}

class RecordBookCommand : public CommandTest {
  protected:
    command::ReportOutcome RunCommand() {
        return session_.RunReportCommand(ReportFormat::RecordBook);
    }
    command::ReportSession session_{prompts_};
};

TEST_F(RecordBookCommand, WritesOneSheetPerRunAnnouncesOnceAndOpensTheReport) {
    session_.measurementPath =
        Write("day.tqr", RunText(12, 57) + RunText(57, 80) + RunText(80, 91));
    session_.openLastReport = true;
    prompts_.headerAnswers = {ReportHeader{}};
    prompts_.saveAnswers = {At("day")};

    const command::ReportOutcome outcome = RunCommand();

    EXPECT_TRUE(outcome.completed);
    EXPECT_EQ(outcome.reportsWritten, 1);
    EXPECT_EQ(session_.outputPath, At("day.xls"));
    EXPECT_EQ(SheetNames(At("day.xls")),
              (std::vector<std::string>{"(1)12-57", "(2)57-80", "(3)80-91"}));
    EXPECT_EQ(prompts_.Texts(), std::vector<std::string>{kDone});
    EXPECT_EQ(prompts_.messages[0].icon, MessageIcon::Information);
    EXPECT_EQ(prompts_.written, std::vector<std::string>{At("day.xls")});
    EXPECT_EQ(prompts_.opened, std::vector<std::string>{At("day.xls")});
    EXPECT_EQ(prompts_.cursorShown, 1);
    EXPECT_EQ(prompts_.cursorDepth, 0);
    EXPECT_TRUE(ContextIsEmpty(session_.context));
    ASSERT_EQ(prompts_.saveRequests.size(), 1u);
    EXPECT_FALSE(prompts_.saveRequests[0].perRun);
}

// Runs of different lengths, the second longer than a sheet holds when asked.
std::string RunsOfSeveralLengths(bool secondTooLong) {
    std::string text;
    for (int run = 1; run <= 6; ++run) {
        text += "410001+?......2 \n110001+00000000 83..0+00000000 \n";
        const int stations = run == 2 && secondTooLong ? 21841 : run * 7;
        for (int point = 1; point <= stations; ++point) {
            text += Station(run * 1000 + point, run * 1000 + point + 1);
        }
    }
    return text;
}

// The runs are built side by side on the command's workers: one worker or
// many, the same workbook byte for byte, and the same refusal of a run too
// long for its sheet, shown after the runs before it and saving nothing.
TEST_F(RecordBookCommand, OneWorkerOrManyWriteTheSameWorkbookAndRefuseTheSameRun) {
    const std::string runs = Write("runs.tqr", RunsOfSeveralLengths(false));
    const std::string refused = Write("refused.tqr", RunsOfSeveralLengths(true));
    std::vector<std::string> workbooks;
    std::vector<std::vector<std::string>> refusals;
    for (const unsigned workers : {1u, 6u}) {
        for (const std::string& input : {runs, refused}) {
            ScriptedPrompts prompts;
            command::ReportSession session(prompts);
            session.measurementPath = input;
            session.workerThreads = workers;
            prompts.headerAnswers = {ReportHeader{}};
            const std::string output = At("w" + std::to_string(workers) + ".xls");
            prompts.saveAnswers = {output};

            const command::ReportOutcome outcome =
                session.RunReportCommand(ReportFormat::RecordBook);

            if (input == runs) {
                EXPECT_TRUE(outcome.completed);
                workbooks.push_back(test_support::ReadAll(output));
                continue;
            }
            EXPECT_FALSE(outcome.completed);
            EXPECT_EQ(prompts.messages.back().icon, MessageIcon::Error);
            EXPECT_NE(prompts.Texts().back().find("第2段测线有21841个测站"), std::string::npos)
                << prompts.Texts().back();
            refusals.push_back(prompts.Texts());
        }
        fs::remove(At("w" + std::to_string(workers) + ".xls"));
    }
    ASSERT_EQ(workbooks.size(), 2u);
    EXPECT_FALSE(workbooks[0].empty());
    EXPECT_TRUE(workbooks[0] == workbooks[1]) << "one worker and six wrote different workbooks";
    EXPECT_EQ(refusals[0], refusals[1]);
    EXPECT_TRUE(Reports().empty());
}

TEST_F(RecordBookCommand, HeaderValuesGetDefaultsAfterOkAndCarryOverACancel) {
    session_.measurementPath = Write("day.tqr", RunText(1, 2));
    ReportHeader entered;
    entered.observer = "张三";
    entered.date = "2026年1月5日";
    entered.sectionDirection = "往测";
    // First command cancelled: every field stays empty, no defaults.
    prompts_.headerAnswers = {std::nullopt, entered, std::nullopt};
    prompts_.saveAnswers = {At("a.xls"), At("b.xls"), At("c.xls")};

    RunCommand();
    EXPECT_EQ(session_.header, ReportHeader{});
    EXPECT_EQ(prompts_.messages.front().text, "请核对测段信息是否齐全");
    EXPECT_EQ(prompts_.messages.front().caption, "");

    RunCommand();
    ReportHeader expected = entered;
    expected.grade = "二等";
    expected.weather = "多云";
    expected.imaging = "清晰";
    EXPECT_EQ(session_.header, expected);

    RunCommand();  // cancelled again: the last command's values stay
    EXPECT_EQ(session_.header, expected);
    EXPECT_EQ(prompts_.headerAsked, 3);
    EXPECT_EQ(Reports(), (std::vector<std::string>{"a.xls", "b.xls", "c.xls"}));
}

TEST_F(RecordBookCommand, CancelledSaveDialogEndsBeforeAnythingStarts) {
    session_.measurementPath = Write("day.tqr", RunText(1, 2));
    session_.openLastReport = true;
    session_.outputPath = At("earlier.xls");
    prompts_.headerAnswers = {ReportHeader{}};

    const command::ReportOutcome outcome = RunCommand();

    EXPECT_FALSE(outcome.completed);
    EXPECT_EQ(outcome.reportsWritten, 0);
    EXPECT_EQ(prompts_.Texts(), std::vector<std::string>{"不能打开此文件"});
    EXPECT_EQ(prompts_.cursorShown, 0);
    EXPECT_TRUE(prompts_.opened.empty());
    EXPECT_EQ(session_.outputPath, At("earlier.xls"));
    EXPECT_TRUE(Reports().empty());
}

TEST_F(RecordBookCommand, ChosenNamesFollowTheXlsRule) {
    session_.measurementPath = Write("day.tqr", RunText(1, 2));
    const struct {
        const char* chosen;
        const char* saved;
    } cases[] = {{"report", "report.xls"},
                 {"upper.XLS", "upper.XLS"},
                 {"new.xlsx", "new.xlsx.xls"},
                 {"报表", "报表.xls"}};
    for (const auto& c : cases) {
        prompts_.headerAnswers = {ReportHeader{}};
        prompts_.saveAnswers = {At(c.chosen)};
        RunCommand();
        EXPECT_EQ(session_.outputPath, At(c.saved)) << c.chosen;
        EXPECT_TRUE(fs::is_regular_file(platform::PathFromUtf8(At(c.saved)))) << c.saved;
    }
    EXPECT_EQ(Reports().size(), std::size(cases));
}

TEST_F(RecordBookCommand, UnreadableMeasurementFileIsNamedAndNothingIsSaved) {
    for (const std::string& path : {At("missing.tqr"), std::string()}) {
        ScriptedPrompts prompts;
        command::ReportSession session(prompts);
        session.measurementPath = path;
        session.openLastReport = true;
        prompts.headerAnswers = {ReportHeader{}};
        prompts.saveAnswers = {At("out.xls")};

        const command::ReportOutcome outcome = session.RunReportCommand(ReportFormat::RecordBook);

        EXPECT_FALSE(outcome.completed);
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_EQ(prompts.messages[0].icon, MessageIcon::Error);
        if (!path.empty()) {
            EXPECT_NE(prompts.messages[0].text.find(path), std::string::npos)
                << prompts.messages[0].text;
        }
        EXPECT_TRUE(prompts.opened.empty());
        EXPECT_EQ(prompts.cursorDepth, 0);
        EXPECT_TRUE(ContextIsEmpty(session.context));
        EXPECT_TRUE(session.outputPath.empty());
        EXPECT_TRUE(Reports().empty());
    }
}

TEST_F(RecordBookCommand, MissingTemplateNamesWhereItLooked) {
    session_.measurementPath = Write("day.tqr", RunText(1, 2));
    const fs::path empty = dir_ / "no-templates";
    fs::create_directories(empty);
    session_.templateDir = empty;
    prompts_.headerAnswers = {ReportHeader{}};
    prompts_.saveAnswers = {At("out.xls")};

    const command::ReportOutcome outcome = RunCommand();

    EXPECT_FALSE(outcome.completed);
    ASSERT_EQ(prompts_.messages.size(), 1u);
    const std::string& text = prompts_.messages[0].text;
    EXPECT_NE(text.find(reports::kRecordBookTemplate), std::string::npos) << text;
    EXPECT_NE(text.find(empty.string()), std::string::npos) << text;
    EXPECT_EQ(prompts_.cursorDepth, 0);
    EXPECT_TRUE(ContextIsEmpty(session_.context));
    EXPECT_FALSE(fs::exists(At("out.xls")));
}

TEST_F(RecordBookCommand, UnwritableOutputFolderEndsWithTheErrorAndNoFile) {
    session_.measurementPath = Write("day.tqr", RunText(1, 2) + RunText(2, 3));
    session_.openLastReport = true;
    session_.outputPath = At("earlier.xls");
    Write("plain-file", "not a folder");
    const std::string target = At("plain-file") + "/report.xls";
    prompts_.headerAnswers = {ReportHeader{}};
    prompts_.saveAnswers = {target};

    const command::ReportOutcome outcome = RunCommand();

    EXPECT_FALSE(outcome.completed);
    EXPECT_EQ(outcome.reportsWritten, 0);
    ASSERT_EQ(prompts_.messages.size(), 1u);  // the error only, no completion message
    EXPECT_EQ(prompts_.messages[0].icon, MessageIcon::Error);
    EXPECT_FALSE(prompts_.messages[0].text.empty());
    EXPECT_TRUE(prompts_.opened.empty());
    EXPECT_EQ(session_.outputPath, At("earlier.xls"));  // names no file that was not written
    EXPECT_EQ(prompts_.cursorDepth, 0);
    EXPECT_TRUE(ContextIsEmpty(session_.context));
    EXPECT_EQ(Reports(), std::vector<std::string>{"plain-file"});
}

TEST_F(RecordBookCommand, EmptyFileSavesTheUntouchedTemplateWithoutAnnouncing) {
    session_.measurementPath = Write("empty.tqr", "");
    session_.openLastReport = true;
    prompts_.headerAnswers = {ReportHeader{}};
    prompts_.saveAnswers = {At("empty.xls")};

    const command::ReportOutcome outcome = RunCommand();

    EXPECT_TRUE(outcome.completed);
    EXPECT_EQ(outcome.reportsWritten, 1);
    EXPECT_TRUE(prompts_.messages.empty());
    EXPECT_EQ(SheetNames(At("empty.xls")), std::vector<std::string>{"sheet1"});
    EXPECT_EQ(prompts_.opened, std::vector<std::string>{At("empty.xls")});
}

TEST_F(RecordBookCommand, DroppedLinesAreReportedWithRunAndLine) {
    // Line 9 (in run 2) is 300 characters long: it and the 2 lines after it are dropped.
    const std::string text = std::string("410001+?......1 \n") +
                             "110001+00000000 83..0+00000000 \n" + Station(1, 2) +
                             "410001+?......2 \n" + std::string(300, '1') + "\nx\ny\n";
    session_.measurementPath = Write("long.tqr", text);
    prompts_.headerAnswers = {ReportHeader{}};
    prompts_.saveAnswers = {At("long.xls")};

    RunCommand();

    ASSERT_EQ(prompts_.messages.size(), 2u);
    EXPECT_EQ(prompts_.messages[0].icon, MessageIcon::Warning);
    const std::string& warning = prompts_.messages[0].text;
    EXPECT_NE(warning.find("第 9 行"), std::string::npos) << warning;
    EXPECT_NE(warning.find("第[ 2 ]条线路"), std::string::npos) << warning;
    EXPECT_NE(warning.find("3 行"), std::string::npos) << warning;
    EXPECT_EQ(prompts_.messages[1].text, kDone);
}

#ifndef _WIN32
TEST_F(RecordBookCommand, TemplatePartsNotCarriedOverAreWarnedOf) {
    const fs::path templates = dir_ / "office";
    fs::create_directories(templates);
    ASSERT_TRUE(MakeOfficeTemplate(templates, reports::kRecordBookTemplate));
    session_.templateDir = templates;
    session_.measurementPath = Write("day.tqr", "410001+?......2 \n");
    prompts_.headerAnswers = {ReportHeader{}};
    prompts_.saveAnswers = {At("out.xls")};

    const command::ReportOutcome outcome = RunCommand();

    EXPECT_TRUE(outcome.completed);
    ASSERT_EQ(prompts_.messages.size(), 2u);
    EXPECT_EQ(prompts_.messages[0].icon, MessageIcon::Warning);
    const std::string& warning = prompts_.messages[0].text;
    EXPECT_NE(warning.find(reports::kRecordBookTemplate), std::string::npos) << warning;
    EXPECT_NE(warning.find("批注"), std::string::npos) << warning;
    EXPECT_NE(warning.find("备用"), std::string::npos) << warning;
    EXPECT_EQ(prompts_.messages[1].text, kDone);
}
#endif

TEST_F(RecordBookCommand, NoLayoutChosenDoesNothing) {
    session_.measurementPath = Write("day.tqr", RunText(1, 2));
    session_.sheetNumber = 7;
    const command::ReportOutcome outcome = session_.RunReportCommand(ReportFormat::None);
    EXPECT_FALSE(outcome.completed);
    EXPECT_EQ(prompts_.headerAsked, 0);
    EXPECT_TRUE(prompts_.messages.empty());
    EXPECT_EQ(session_.sheetNumber, 1);
}

}  // namespace
}  // namespace tarvo::testing
