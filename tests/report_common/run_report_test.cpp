// The pieces every layout's run goes through, in the words the user sees.
#include "tarvo/reports/run_report.h"

#include <gtest/gtest.h>

#include "tarvo/testing/scripted_prompts.h"

namespace tarvo::reports {
namespace {

using test_support::ScriptedPrompts;

TEST(FitsOnASheet, RefusesOnlyBeyondTheLastRowAndNamesRunSizeAndLimit) {
    struct Case {
        int runNumber;
        SheetDemand demand;
        const char* refusal;  // nullptr: fits
    };
    const Case cases[] = {
        {3, {16000, "个测站", "记录表", 65536}, nullptr},
        {3,
         {16000, "个测站", "记录表", 65537},
         "第[ 3 ]条线路有 16000 个测站，记录表需要 65537 行，超出工作表最多 65536 "
         "行的限制，此线路的报表未生成。"},
        {0,
         {40000, "个点", "高程表", 80008},
         "此线路有 40000 个点，高程表需要 80008 行，超出工作表最多 65536 "
         "行的限制，此线路的报表未生成。"},
    };
    for (const Case& c : cases) {
        ScriptedPrompts prompts;
        EXPECT_EQ(FitsOnASheet(prompts, c.runNumber, c.demand), c.refusal == nullptr);
        if (c.refusal == nullptr) {
            EXPECT_TRUE(prompts.messages.empty());
        } else {
            ASSERT_EQ(prompts.messages.size(), 1u);
            EXPECT_EQ(prompts.messages[0].text, c.refusal);
            EXPECT_EQ(prompts.messages[0].icon, MessageIcon::Error);
        }
    }
}

TEST(WarnOfPartsNotCarriedOver, ListsThePartsApartWithSemicolonsAndSaysNothingWithout) {
    sheet::Application application;
    ASSERT_TRUE(sheet::StartApplication(application));
    sheet::Workbooks books = application.GetWorkbooks();
    sheet::Workbook book = books.AddWorkbook();
    ScriptedPrompts prompts;
    WarnOfPartsNotCarriedOver(prompts, kCwTemplate, book);
    EXPECT_TRUE(prompts.messages.empty());

    book.Model().notCarriedOver = {
        "工作表“主表”中本程序不支持的 2 个公式（C1、D2）：只保留了计算结果", "工作表“主表”的批注"};
    WarnOfPartsNotCarriedOver(prompts, kCwTemplate, book);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text,
              "模板“报表格式2(CW).xls”中有以下内容未能带入报表：工作表“主表”中本程序不支持的 2 "
              "个公式（C1、D2）：只保留了计算结果；工作表“主表”的批注");
    EXPECT_EQ(prompts.messages[0].icon, MessageIcon::Warning);
    application.QuitApplication();
}

}  // namespace
}  // namespace tarvo::reports
