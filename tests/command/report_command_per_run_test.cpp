// The report command with the layouts that write one workbook per run.
#include <gtest/gtest.h>

#include <algorithm>

#include "command_fixture.h"
#include "tarvo/reports/writer_environment.h"
#include "tarvo/testing/files.h"

namespace tarvo::testing {
namespace {

using reports::MessageIcon;
using reports::ReportFormat;
using reports::ReportHeader;

std::vector<ReportFormat> PerRunFormats() {
    std::vector<ReportFormat> formats;
    for (ReportFormat format : command::AvailableFormats()) {
        if (format != ReportFormat::RecordBook) {
            formats.push_back(format);
        }
    }
    return formats;
}

class PerRunCommand : public CommandTest, public ::testing::WithParamInterface<ReportFormat> {
  protected:
    command::ReportOutcome RunCommand() { return session_.RunReportCommand(GetParam()); }
    command::ReportSession session_{prompts_};
};

TEST_P(PerRunCommand, EachRunAsksForItsFileAndTheLastWrittenIsOpened) {
    session_.measurementPath =
        Write("day.tqr", RunText(12, 57) + RunText(57, 80) + RunText(80, 91));
    session_.openLastReport = true;
    prompts_.headerAnswers = {ReportHeader{}};
    prompts_.saveAnswers = {At("r1"), At("r3.xls"), std::nullopt};

    const command::ReportOutcome outcome = RunCommand();

    EXPECT_TRUE(outcome.completed);
    EXPECT_EQ(outcome.reportsWritten, 2);
    ASSERT_EQ(prompts_.saveRequests.size(), 3u);
    for (int run = 1; run <= 3; ++run) {
        EXPECT_TRUE(prompts_.saveRequests[run - 1].perRun);
        EXPECT_EQ(prompts_.saveRequests[run - 1].runNumber, run);
    }
    EXPECT_EQ(Reports(), (std::vector<std::string>{"r1.xls", "r3.xls"}));
    // The third run's dialog was cancelled: the last report is the second run's.
    EXPECT_EQ(session_.outputPath, At("r3.xls"));
    EXPECT_EQ(prompts_.written, (std::vector<std::string>{At("r1.xls"), At("r3.xls")}));
    EXPECT_EQ(prompts_.opened, std::vector<std::string>{At("r3.xls")});
    const auto texts = prompts_.Texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "报表生成完毕！"), 1);
    EXPECT_EQ(texts.back(), "报表生成完毕！");
    EXPECT_EQ(prompts_.messages.back().icon, MessageIcon::Information);
    EXPECT_EQ(prompts_.cursorDepth, 0);
}

// A run of 33000 stations: too long for one sheet in either layout.
std::string RunTooLongForASheet() {
    std::string text = "410001+?......2 \n110001+00000000 83..0+00000000 \n";
    for (int point = 1; point <= 33000; ++point) {
        text += Station(point, point + 1);
    }
    return text;
}

// A refused run gets no report, so the end names it instead of announcing
// completion; the runs around it are written and the last one opened.
TEST_P(PerRunCommand, ARefusedRunIsNamedAtTheEndInsteadOfTheCompletion) {
    session_.measurementPath =
        Write("day.tqr", RunText(12, 57) + RunTooLongForASheet() + RunText(80, 91));
    session_.openLastReport = true;
    prompts_.headerAnswers = {ReportHeader{}};
    prompts_.saveAnswers = {At("r1.xls"), At("r3.xls")};

    const command::ReportOutcome outcome = RunCommand();

    EXPECT_TRUE(outcome.completed);
    EXPECT_EQ(outcome.reportsWritten, 2);
    EXPECT_EQ(outcome.runsNotWritten, 1);
    ASSERT_EQ(prompts_.saveRequests.size(), 2u) << "the refused run asks for no file";
    EXPECT_EQ(prompts_.saveRequests[1].runNumber, 3);
    EXPECT_EQ(Reports(), (std::vector<std::string>{"r1.xls", "r3.xls"}));
    EXPECT_EQ(prompts_.opened, std::vector<std::string>{At("r3.xls")});
    const auto texts = prompts_.Texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "报表生成完毕！"), 0);
    const auto refusal = std::find_if(texts.begin(), texts.end(), [](const std::string& text) {
        return text.find("65536") != std::string::npos;
    });
    ASSERT_NE(refusal, texts.end());
    EXPECT_EQ(refusal->rfind("第[ 2 ]条线路有 33000 个", 0), 0u) << *refusal;
    EXPECT_EQ(prompts_.messages[refusal - texts.begin()].icon, MessageIcon::Error);
    EXPECT_EQ(texts.back(), "报表生成结束，第[ 2 ]条线路的报表未生成。");
    EXPECT_EQ(prompts_.messages.back().icon, MessageIcon::Warning);
    EXPECT_EQ(prompts_.cursorDepth, 0);
}

// The only run refused: nothing is written and nothing is announced as done.
TEST_P(PerRunCommand, AFileWhoseOnlyRunIsRefusedEndsWithoutTheCompletion) {
    session_.measurementPath = Write("day.tqr", RunTooLongForASheet());
    session_.openLastReport = true;
    prompts_.headerAnswers = {ReportHeader{}};
    prompts_.saveAnswers = {At("r1.xls")};

    const command::ReportOutcome outcome = RunCommand();

    EXPECT_EQ(outcome.reportsWritten, 0);
    EXPECT_EQ(outcome.runsNotWritten, 1);
    EXPECT_TRUE(prompts_.saveRequests.empty());
    EXPECT_TRUE(Reports().empty());
    EXPECT_TRUE(prompts_.opened.empty());
    ASSERT_EQ(prompts_.messages.size(), 2u);
    EXPECT_EQ(prompts_.messages[0].icon, MessageIcon::Error);
    EXPECT_EQ(prompts_.messages[1].text, "报表生成结束，第[ 1 ]条线路的报表未生成。");
}

TEST_P(PerRunCommand, NothingIsOpenedWhenNoReportWasEverWritten) {
    session_.measurementPath = Write("day.tqr", RunText(1, 2) + RunText(2, 3));
    session_.openLastReport = true;
    prompts_.headerAnswers = {ReportHeader{}};

    const command::ReportOutcome outcome = RunCommand();

    EXPECT_TRUE(outcome.completed);
    EXPECT_EQ(outcome.reportsWritten, 0);
    EXPECT_EQ(prompts_.saveRequests.size(), 2u);
    EXPECT_TRUE(session_.outputPath.empty());
    EXPECT_TRUE(prompts_.opened.empty());
    EXPECT_TRUE(Reports().empty());
}

TEST_P(PerRunCommand, AFailingRunEndsTheCommandAndKeepsTheReportsBefore) {
    session_.measurementPath = Write("day.tqr", RunText(1, 2) + RunText(2, 3) + RunText(3, 4));
    session_.openLastReport = true;
    Write("plain-file", "not a folder");
    prompts_.headerAnswers = {ReportHeader{}};
    prompts_.saveAnswers = {At("r1.xls"), At("plain-file") + "/r2.xls", At("r3.xls")};

    const command::ReportOutcome outcome = RunCommand();

    EXPECT_FALSE(outcome.completed);
    EXPECT_EQ(outcome.reportsWritten, 1);
    EXPECT_EQ(prompts_.saveRequests.size(), 2u);  // the third run is not reached
    EXPECT_EQ(prompts_.messages.back().icon, MessageIcon::Error);
    EXPECT_EQ(session_.outputPath, At("r1.xls"));
    EXPECT_TRUE(prompts_.opened.empty());
    EXPECT_EQ(Reports(), (std::vector<std::string>{"plain-file", "r1.xls"}));
    EXPECT_EQ(prompts_.cursorDepth, 0);
}

// However many threads build the runs ahead, the person sees the same
// prompts in the same order and gets the same workbooks, byte for byte: here
// with a cancelled dialog and a refused run between built runs.
TEST_P(PerRunCommand, PromptsAndWorkbooksDoNotDependOnTheWorkerThreads) {
    const std::string input =
        Write("day.tqr", RunText(12, 57) + RunText(57, 80) + RunTooLongForASheet() +
                             RunText(80, 91) + RunText(91, 95));
    struct Result {
        std::vector<std::string> events;
        std::vector<std::string> files;  // the names in the output folder
        std::vector<std::string> bytes;  // of the files, in their order
        bool operator==(const Result&) const = default;
    };
    auto convert = [&](unsigned workers) {
        test_support::TempFolder out("tarvo-workers");
        ScriptedPrompts prompts;
        prompts.headerAnswers = {ReportHeader{}};
        prompts.saveAnswers = {out.At("r1"), std::nullopt, out.At("r4"), out.At("r5")};
        command::ReportSession session(prompts);
        session.measurementPath = input;
        session.workerThreads = workers;
        const command::ReportOutcome outcome = session.RunReportCommand(GetParam());
        EXPECT_TRUE(outcome.completed);
        EXPECT_EQ(outcome.reportsWritten, 3);
        Result result{prompts.events, test_support::NamesIn(out.Path()), {}};
        for (const std::string& name : result.files) {
            result.bytes.push_back(test_support::ReadAll(out / name));
        }
        return result;
    };
    const Result one = convert(1);
    EXPECT_EQ(one.files, (std::vector<std::string>{"r1.xls", "r4.xls", "r5.xls"}));
    for (const unsigned workers : {2u, 8u}) {
        EXPECT_TRUE(convert(workers) == one) << workers << " workers";
    }
}

// The file is read ahead of the runs taken, but a warning about dropped
// lines still comes between the runs where the cut met it: after the first
// run's report, before the second run's dialog.
TEST_P(PerRunCommand, DroppedLinesAreToldInFileOrderAmongTheRuns) {
    session_.measurementPath =
        Write("day.tqr", RunText(12, 57) + RunText(57, 80) + std::string(300, '1') + "\n" +
                             RunText(80, 91) + RunText(91, 95));
    prompts_.headerAnswers = {ReportHeader{}};
    prompts_.saveAnswers = {At("r1"), At("r2"), At("r3"), At("r4")};

    EXPECT_TRUE(RunCommand().completed);

    const std::vector<std::string>& events = prompts_.events;
    auto at = [&](auto matches) {
        return std::find_if(events.begin(), events.end(), matches) - events.begin();
    };
    const auto warning = at([](const std::string& e) { return e.find("长达256个字符") != e.npos; });
    const auto firstSave = at([](const std::string& e) { return e == "save 1"; });
    const auto secondSave = at([](const std::string& e) { return e == "save 2"; });
    ASSERT_LT(warning, static_cast<std::ptrdiff_t>(events.size()));
    EXPECT_NE(events[static_cast<std::size_t>(warning)].find("第[ 2 ]条线路"), std::string::npos);
    EXPECT_GT(warning, firstSave);
    EXPECT_LT(warning, secondSave);
}

TEST_P(PerRunCommand, MissingTemplateIsToldBeforeAnyDialog) {
    session_.measurementPath = Write("day.tqr", RunText(1, 2));
    session_.templateDir = dir_;
    prompts_.headerAnswers = {ReportHeader{}};

    const command::ReportOutcome outcome = RunCommand();

    EXPECT_FALSE(outcome.completed);
    EXPECT_TRUE(prompts_.saveRequests.empty());
    ASSERT_EQ(prompts_.messages.size(), 1u);
    const std::string name =
        GetParam() == ReportFormat::Cw ? reports::kCwTemplate : reports::kFormat3Template;
    EXPECT_NE(prompts_.messages[0].text.find(name), std::string::npos);
}

TEST_P(PerRunCommand, UnreadableMeasurementFileIsNamed) {
    session_.measurementPath = At("missing.tqr");
    prompts_.headerAnswers = {ReportHeader{}};
    const command::ReportOutcome outcome = RunCommand();
    EXPECT_FALSE(outcome.completed);
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_NE(prompts_.messages[0].text.find(At("missing.tqr")), std::string::npos);
    EXPECT_TRUE(prompts_.saveRequests.empty());
}

INSTANTIATE_TEST_SUITE_P(Layouts, PerRunCommand, ::testing::ValuesIn(PerRunFormats()),
                         [](const auto& info) {
                             return info.param == ReportFormat::Cw ? std::string("Cw")
                                                                   : std::string("Format3");
                         });

}  // namespace
}  // namespace tarvo::testing
