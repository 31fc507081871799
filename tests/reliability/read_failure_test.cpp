// A measurement file whose reading breaks off with an I/O error: the command
// names the file, saves nothing, announces nothing and leaves an existing
// report as it was, in every layout.
#include <gtest/gtest.h>

#include "command_fixture.h"
#include "tarvo/testing/files.h"

namespace tarvo::testing {
namespace {

using reports::MessageIcon;
using reports::ReportFormat;
using reports::ReportHeader;

// Opening the process's own memory succeeds, and reading it from offset 0
// fails with an I/O error (nothing is mapped there): a file that opens and
// then cannot be read, without special hardware or privileges.
constexpr const char* kUnreadableContent = "/proc/self/mem";

using test_support::ReadAll;

class ReadFailure : public CommandTest, public ::testing::WithParamInterface<ReportFormat> {};

TEST_P(ReadFailure, IsNamedNothingIsSavedAndTheExistingReportStays) {
    ASSERT_TRUE(command::IsFormatAvailable(GetParam()));
    const std::string existing = "an earlier report";
    Write("out.xls", existing);
    command::ReportSession session(prompts_);
    session.measurementPath = kUnreadableContent;
    session.openLastReport = true;
    session.outputPath = At("out.xls");
    prompts_.headerAnswers = {ReportHeader{}};
    prompts_.saveAnswers = {At("out.xls"), At("out.xls")};

    const command::ReportOutcome outcome = session.RunReportCommand(GetParam());

    EXPECT_FALSE(outcome.completed);
    EXPECT_EQ(outcome.reportsWritten, 0);
    ASSERT_EQ(prompts_.Texts().size(), 1u) << ::testing::PrintToString(prompts_.Texts());
    EXPECT_EQ(prompts_.messages[0].icon, MessageIcon::Error);
    const std::string& text = prompts_.messages[0].text;
    EXPECT_NE(text.find(kUnreadableContent), std::string::npos) << text;
    EXPECT_NE(text.find("出错"), std::string::npos) << text;
    EXPECT_TRUE(prompts_.opened.empty());
    EXPECT_TRUE(prompts_.written.empty());
    EXPECT_EQ(prompts_.cursorDepth, 0);
    EXPECT_EQ(prompts_.progressEnded, 1);    // a progress display does not stay up
    EXPECT_FALSE(session.context.workbook);  // the Format 1 workbook closed unsaved
    EXPECT_FALSE(session.context.application);
    EXPECT_EQ(Reports(), std::vector<std::string>{"out.xls"});  // no temporary file either
    EXPECT_EQ(ReadAll(dir_ / "out.xls"), existing);
}

INSTANTIATE_TEST_SUITE_P(AllLayouts, ReadFailure,
                         ::testing::Values(ReportFormat::RecordBook, ReportFormat::Cw,
                                           ReportFormat::Format3),
                         [](const auto& info) {
                             return "Format" + std::to_string(int(info.param) + 1);
                         });

}  // namespace
}  // namespace tarvo::testing
