#include "tarvo/reports/writer_environment.h"
#include "tarvo/testing/files.h"

#include <gtest/gtest.h>

#include "tarvo/platform/executable_dir.h"
#include "tarvo/platform/utf8_path.h"
#include "tarvo/reports/xls_name.h"
#include "tarvo/testing/temp_folder.h"

namespace tarvo::reports {
namespace {

namespace fs = std::filesystem;

TEST(WithXlsExtension, AppendsUnlessTheLastFourCharactersAreXlsInAnyCase) {
    const struct {
        const char* chosen;
        const char* expected;
    } cases[] = {
        {"report", "report.xls"},
        {"report.xls", "report.xls"},
        {"report.XLS", "report.XLS"},
        {"report.xLs", "report.xLs"},
        {"report.xlsx", "report.xlsx.xls"},
        {"report.xls.bak", "report.xls.bak.xls"},
        {"xls", "xls.xls"},  // shorter than four: compared whole
        {"", ".xls"},
        {"/数据/报表", "/数据/报表.xls"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WithXlsExtension(c.chosen), c.expected) << c.chosen;
    }
}

class TemplateFolder : public ::testing::Test {
  protected:
    test_support::TempFolder folder_{"tarvo-templates"};
    const fs::path dir_ = folder_.Path();
};

TEST_F(TemplateFolder, ANamedFolderHoldingTheTemplateIsChosen) {
    tarvo::test_support::WriteAll(dir_ / platform::PathFromUtf8(kRecordBookTemplate), "x");
    EXPECT_EQ(FindTemplateDir(kRecordBookTemplate, dir_), dir_);
}

TEST_F(TemplateFolder, AMissingTemplateNamesItselfAndTheFolder) {
    try {
        FindTemplateDir(kCwTemplate, dir_);
        FAIL() << "no error";
    } catch (const TemplateNotFound& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find(kCwTemplate), std::string::npos) << message;
        EXPECT_NE(message.find(platform::Utf8FromPath(dir_)), std::string::npos) << message;
    }
}

TEST(DefaultTemplateDirs, StartWithTheExecutablesFolder) {
    const auto folders = DefaultTemplateDirs();
    ASSERT_FALSE(folders.empty());
    EXPECT_EQ(folders.front(), platform::ExecutableDir());
#ifdef _WIN32
    EXPECT_TRUE(fs::exists(platform::ExecutableDir() / "report_common_test.exe"));
#else
    EXPECT_TRUE(fs::exists(platform::ExecutableDir() / "report_common_test"));
#endif
}

TEST(Utf8Path, RoundTripsChineseNames) {
    const std::string name = "报表格式1(WK).xls";
    EXPECT_EQ(platform::Utf8FromPath(platform::PathFromUtf8(name)), name);
}

}  // namespace
}  // namespace tarvo::reports
