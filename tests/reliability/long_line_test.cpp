// A line without an end as long as the file: memory stays bounded by what is
// kept of a line, and the line still counts as what it is (over-long, or a
// marker line when it holds "?" anywhere).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tarvo/intake/run_cutting.h"

namespace tarvo::testing {
namespace {

struct Handed {
    std::vector<intake::RunLines> runs;
    std::vector<intake::DroppedStretch> dropped;
};

Handed Cut(const std::string& bytes) {
    Handed handed;
    intake::CutRunsCallbacks callbacks;
    callbacks.consumeRun = [&handed](intake::RunLines& lines, int, bool) {
        handed.runs.push_back(lines);
    };
    callbacks.droppedLines = [&handed](const intake::DroppedStretch& stretch) {
        handed.dropped.push_back(stretch);
    };
    intake::CutRunsFromBytes(bytes, callbacks);
    return handed;
}

constexpr std::size_t kHuge = 16 * 1024 * 1024;

TEST(LongLine, WithAMarkerFarInStillOpensARunAndIsKeptShort) {
    const std::string marker = std::string(kHuge, '7') + "?......2";
    const Handed handed = Cut("before\n" + marker + "\nstart line\n");
    ASSERT_EQ(handed.runs.size(), 1u);
    ASSERT_EQ(handed.runs[0].size(), 2u);
    EXPECT_LE(handed.runs[0][0].size(), 64u * 1024 + 1);
    EXPECT_NE(handed.runs[0][0].find('?'), std::string::npos);
    EXPECT_EQ(handed.runs[0][1], "start line");
}

TEST(LongLine, WithoutAnEndIsDroppedAsOverLong) {
    const Handed handed = Cut("410001+?......2 \nstart line\n" + std::string(kHuge, 'x'));
    ASSERT_EQ(handed.runs.size(), 1u);
    EXPECT_EQ(handed.runs[0], (intake::RunLines{"410001+?......2 ", "start line"}));
    ASSERT_EQ(handed.dropped.size(), 1u);
    EXPECT_EQ(handed.dropped[0].lineNumber, 3);
    EXPECT_EQ(handed.dropped[0].droppedLines, 1);
}

}  // namespace
}  // namespace tarvo::testing
