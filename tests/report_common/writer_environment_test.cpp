#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tarvo/reports/writer_environment.h"

namespace tarvo::reports {
namespace {

TEST(WithXlsExtension, AppendsUnlessTheLastFourCharactersAreDotXls) {
    struct Case {
        std::string given, expected;
    };
    const Case cases[] = {
        {"report", "report.xls"},
        {"report.xls", "report.xls"},
        {"report.XLS", "report.XLS"},
        {"report.Xls", "report.Xls"},
        {"report.xlsx", "report.xlsx.xls"},
        {"xls", "xls.xls"},  // shorter than four characters: compared whole
        {"", ".xls"},
        {"报表.xls", "报表.xls"},
        {"报表", "报表.xls"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WithXlsExtension(c.given), c.expected) << c.given;
    }
}

class TemplateSearch : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("tarvo-template-search-" +
                std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path dir_;
};

TEST_F(TemplateSearch, FindsTheTemplateInTheFolderTheUserNamed) {
    std::ofstream(dir_ / PathFromUtf8(kRecordBookTemplate)) << "x";
    EXPECT_EQ(FindTemplateDir(kRecordBookTemplate, dir_), dir_);
}

TEST_F(TemplateSearch, AMissingTemplateNamesItselfAndWhereItWasLookedFor) {
    try {
        FindTemplateDir(kCwTemplate, dir_);
        FAIL() << "no error for a missing template";
    } catch (const TemplateNotFound& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("报表格式2(CW).xls"), std::string::npos) << message;
        EXPECT_NE(message.find(PathToUtf8(dir_)), std::string::npos) << message;
        ASSERT_EQ(error.FoldersSearched().size(), 1u);  // a named folder is the only one
    }
}

TEST_F(TemplateSearch, WithoutANamedFolderLooksBesideTheProgramThenInTheDataFolder) {
#ifdef __linux__
    EXPECT_EQ(ExecutableDir(), std::filesystem::canonical("/proc/self/exe").parent_path());
#endif
    EXPECT_FALSE(ExecutableDir().empty());
    try {
        FindTemplateDir("没有这个模板.xls");
        FAIL() << "no error for a missing template";
    } catch (const TemplateNotFound& error) {
        ASSERT_EQ(error.FoldersSearched().size(), 2u);
        EXPECT_EQ(error.FoldersSearched()[0], ExecutableDir());
        EXPECT_EQ(error.FoldersSearched()[1], InstalledDataDir());
        EXPECT_EQ(InstalledDataDir().filename(), "tarvoreport");
        EXPECT_NE(std::string(error.what()).find(PathToUtf8(InstalledDataDir())),
                  std::string::npos);
    }
}

}  // namespace
}  // namespace tarvo::reports
