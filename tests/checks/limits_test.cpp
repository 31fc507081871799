// The shipped limits table and a user's limits file over it.
#include <gtest/gtest.h>

#include "tarvo/checks/limits.h"
#include "tarvo/testing/files.h"
#include "tarvo/testing/temp_folder.h"

namespace tarvo::checks {
namespace {

struct ExpectedSet {
    const char* grade;
    std::optional<double> lengthMin, lengthMax, diff, diffSum, heightMin, heightMax, twoDiffs;
    bool even;
    std::optional<double> c;
    const char* standard;
};

constexpr auto kNone = std::nullopt;

TEST(DefaultLimits, EveryGradeHoldsTheDocumentedValues) {
    const ExpectedSet table[] = {
        {"一等", 4, 30, 1.0, 3.0, 0.65, 2.80, 0.4, true, 1.8, "GB/T 12897-2006"},
        {"二等", 3, 50, 1.5, 6.0, 0.55, 2.80, 0.6, true, 4, "GB/T 12897-2006"},
        {"三等", kNone, 100, 2.0, 5.0, kNone, kNone, 3.0, false, 12, "GB/T 12898-2009"},
        {"四等", kNone, 150, 3.0, 10.0, kNone, kNone, 5.0, false, 20, "GB/T 12898-2009"},
    };
    for (const ExpectedSet& e : table) {
        SCOPED_TRACE(e.grade);
        const GradeLimits l = DefaultLimits(e.grade);
        EXPECT_EQ(l.sightLengthMin, e.lengthMin);
        EXPECT_EQ(l.sightLengthMax, e.lengthMax);
        EXPECT_EQ(l.distanceDiffMax, e.diff);
        EXPECT_EQ(l.distanceDiffSumMax, e.diffSum);
        EXPECT_EQ(l.sightHeightMin, e.heightMin);
        EXPECT_EQ(l.sightHeightMax, e.heightMax);
        EXPECT_EQ(l.heightDiffDiffMax, e.twoDiffs);
        EXPECT_EQ(l.evenStations, e.even);
        EXPECT_EQ(l.forwardBackwardC, e.c);
        EXPECT_EQ(l.standard, e.standard);
        EXPECT_FALSE(l.ChecksNothing());
    }
}

TEST(DefaultLimits, OtherGradeTextsCheckNothing) {
    for (const char* grade : {"等外", "", "二等 ", "2等", "五等"}) {
        EXPECT_TRUE(DefaultLimits(grade).ChecksNothing()) << grade;
    }
}

TEST(LimitsText, KeysBeforeAnySectionApplyToEveryGradeAndASectionOnlyToItsOwn) {
    const std::string text =
        "# crew's limits\n"
        "distance_diff_max = 1.2\n"
        "sight_height_min =\n"  // empty: no check
        "[二等]\n"
        "sight_length_max=40\r\n"
        "even_stations = no\n"
        "[三等]\n"
        "sight_length_max = 80\n";
    GradeLimits second = DefaultLimits("二等");
    ApplyLimitsText(text, "二等", "test", second);
    EXPECT_EQ(second.distanceDiffMax, 1.2);
    EXPECT_EQ(second.sightHeightMin, std::nullopt);
    EXPECT_EQ(second.sightLengthMax, 40);
    EXPECT_EQ(second.sightLengthMin, 3);  // untouched
    EXPECT_FALSE(second.evenStations);

    GradeLimits other = DefaultLimits("等外");
    ApplyLimitsText(text, "等外", "test", other);
    EXPECT_EQ(other.distanceDiffMax, 1.2);
    EXPECT_EQ(other.sightLengthMax, std::nullopt);
    EXPECT_FALSE(other.ChecksNothing());
}

TEST(LimitsText, AMistakeNamesItsLineAndKey) {
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"sight_lenght_max = 40\n", "第1行：未知的键“sight_lenght_max”"},
        {"\n[一等]\nsight_length_max = 4O\n", "第3行：sight_length_max 的值应为不小于0的数"},
        {"distance_diff_max = -1\n", "第1行：distance_diff_max 的值应为不小于0的数"},
        {"even_stations = maybe\n", "第1行：even_stations 的值应为 yes 或 no"},
        {"sight_length_max 40\n", "第1行：应为“键=值”"},
        {"[二等\n", "第1行：节名应写作 [等级]"},
        // A mistake in another grade's section is found as well.
        {"[四等]\nbogus = 1\n", "第2行：未知的键“bogus”"},
    };
    for (const auto& c : cases) {
        GradeLimits limits;
        try {
            ApplyLimitsText(c.text, "二等", "限差文件 x.txt", limits);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const LimitsError& error) {
            EXPECT_NE(std::string(error.what()).find(c.expected), std::string::npos)
                << error.what();
            EXPECT_EQ(std::string(error.what()).rfind("限差文件 x.txt", 0), 0u);
        }
    }
}

TEST(LimitsFor, ReadsAUserFileWithByteOrderMarkOverTheDefaults) {
    test_support::TempFolder folder("tarvo-limits");
    const auto path = folder / "限差.txt";
    tarvo::test_support::WriteAll(
        path, "\xEF\xBB\xBFheight_diff_diff_max = 0.5\r\nstandard = 本单位规定\r\n");
    const GradeLimits limits = LimitsFor("二等", path);
    EXPECT_EQ(limits.heightDiffDiffMax, 0.5);
    EXPECT_EQ(limits.standard, "本单位规定");
    EXPECT_EQ(limits.sightLengthMax, 50);
    EXPECT_EQ(LimitsFor("二等", {}).heightDiffDiffMax, 0.6);
    EXPECT_THROW(LimitsFor("二等", folder / "missing.txt"), LimitsError);
}

}  // namespace
}  // namespace tarvo::checks
