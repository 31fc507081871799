#include <gtest/gtest.h>

#include "tarvo/intake/record_syntax.h"

namespace tarvo::intake {
namespace {

TEST(NormaliseLine, OnePassPerRule) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"+0000000000000000", "+00000000"},  // one pass only
        {"+00000000", "+"},
        {"-00000000", "-"},
        {"-0000000000140840", "-00140840"},
        {"+000000000", "+0"},
        {"+00000000+00000000-00000000", "++-"},
        {"a*b**c*", "abc"},
        {"+0000*0000", "+00000000"},  // '*' goes last, after the replacements
        {"kkkkkk+00000012 83..08+00125000 ", "kkkkkk+00000012 83..08+00125000 "},
        {"*kkkkkk+0000000000000012 32...8+0000000000030770 331.08+0000000001437190 ",
         "kkkkkk+00000012 32...8+00030770 331.08+01437190 "},
        {"", ""},
    };
    for (const auto& [line, expected] : cases) {
        EXPECT_EQ(NormaliseLine(line), expected) << '"' << line << '"';
    }
}

TEST(WordValue, ReadsFromPositionSevenWithoutTheSign) {
    const std::vector<std::pair<std::string, double>> cases = {
        {"83..08+00125000", 125000},
        {"83..08-00125000", 125000},  // the sign is ignored
        {"331.08+0000000001437190", 1437190},
        {"32...8+", 0},
        {"83..08+00000000", 0},
        {NormaliseLine("83..08+0000000000000000"), 0},
        {NormaliseLine("83..08+00000000"), 0},
        {"83..08+12.5x", 12.5},
        {"83..08+1.2.3", 1.2},
        {"83..08+-5", 0},
        {"83..08+x1", 0},
        {"83..08", 0},
        {"", 0},
        {std::string("83..08+12\0"
                     "34",
                     12),
         12},
    };
    for (const auto& [word, expected] : cases) {
        EXPECT_EQ(WordValue(word), expected) << '"' << word << '"';
        EXPECT_EQ(DataTextValue(WordDataText(word)), WordValue(word));
    }
}

TEST(WordValue, SignAndDataTextAreReadSeparately) {
    EXPECT_EQ(WordSign("83..08-00125000"), -1);
    EXPECT_EQ(WordSign("83..08+00125000"), 1);
    EXPECT_EQ(WordSign("83"), 1);
    EXPECT_EQ(WordDataText("83..08-00125000"), "00125000");
    EXPECT_EQ(WordDataText("83..08"), "");
}

TEST(ClassifyFormat3Line, TestsInOrder) {
    const std::vector<std::pair<std::string, Format3LineKind>> cases = {
        {"410001+?......2 ", Format3LineKind::Marker},
        {"?32..83..", Format3LineKind::Marker},
        {"kkkkkk+00000012 32...8+00030770 331.08+01437190 ", Format3LineKind::Reading},
        {"32.. 83..", Format3LineKind::Reading},
        {"kkkkkk+00000012 83..08+00125000 ", Format3LineKind::Height},
        {"kkkkkk+00000013 573.08+00140840 83..08+00265840 ", Format3LineKind::ClosingHeight},
        {"kkkkkk+00000013 374.08+1 573.08+1 83..08+1 ", Format3LineKind::IgnoredHeight},
        {"kkkkkk+00000013 573.08+00140840 ", Format3LineKind::Other},
        {"kkkkkk+00000013 505.08+00000001 ", Format3LineKind::Other},
        {"", Format3LineKind::Other},
    };
    for (const auto& [line, expected] : cases) {
        EXPECT_EQ(ClassifyFormat3Line(line), expected) << '"' << line << '"';
    }
}

TEST(Format3ReadingKindOf, FirstIndexInTestOrder) {
    const std::vector<std::pair<std::string, Format3ReadingKind>> cases = {
        {"k+1 32...8+1 331.08+1 ", Format3ReadingKind::B1},
        {"k+1 32...8+1 332.08+1 ", Format3ReadingKind::F1},
        {"k+1 32...8+1 335.08+1 ", Format3ReadingKind::B2},
        {"k+1 32...8+1 336.08+1 ", Format3ReadingKind::F2},
        {"k+1 32...8+1 333.08+1 ", Format3ReadingKind::Intermediate},
        {"k+1 32...8+1 333.08+1 331.08+1 ", Format3ReadingKind::B1},
        {"k+1 32...8+1 336.08+1 335.08+1 ", Format3ReadingKind::B2},
        {"k+1 32...8+1 331 ", Format3ReadingKind::None},
    };
    for (const auto& [line, expected] : cases) {
        EXPECT_EQ(Format3ReadingKindOf(line), expected) << '"' << line << '"';
    }
}

TEST(UnitDivisorOfWord, CharacterAtPositionFive) {
    EXPECT_EQ(UnitDivisorOfWord("331.00+01437190").divisor, 1000.0);
    EXPECT_EQ(UnitDivisorOfWord("331.06+01437190").divisor, 10000.0);
    EXPECT_EQ(UnitDivisorOfWord("331.08+01437190").divisor, 100000.0);
    EXPECT_FALSE(UnitDivisorOfWord("331.05+01437190").known);
    EXPECT_FALSE(UnitDivisorOfWord("331.0").known);
    EXPECT_FALSE(UnitDivisorOfWord("").known);
    // Unit 8 with data 01437190 is 14.37190 m, unit 0 makes it 1437.190 m.
    EXPECT_DOUBLE_EQ(WordValue("331.08+01437190") / UnitDivisorOfWord("331.08").divisor, 14.3719);
    EXPECT_DOUBLE_EQ(WordValue("331.00+01437190") / UnitDivisorOfWord("331.00").divisor, 1437.19);
}

TEST(PointNumberOfFirstWord, DropsTheFirstDataCharacter) {
    EXPECT_EQ(PointNumberOfFirstWord("kkkkkk+00000012"), "12");
    EXPECT_EQ(PointNumberOfFirstWord("kkkkkk+90000012"), "12");  // position 7 is not read
    EXPECT_EQ(PointNumberOfFirstWord("kkkkkk+0000BM01"), "BM01");
    EXPECT_EQ(PointNumberOfFirstWord(NormaliseLine("*kkkkkk+0000000000000012")), "12");
    EXPECT_EQ(PointNumberOfFirstWord("kkkkkk+0"), "");
    EXPECT_EQ(PointNumberOfFirstWord("k"), "");
}

}  // namespace
}  // namespace tarvo::intake
