#include <gtest/gtest.h>

#include "tarvo/intake/record_syntax.h"

namespace tarvo::intake {
namespace {

struct SplitCase {
    std::string text;
    std::vector<std::string> words;
};

TEST(SplitWords, SplitsAtSingleBlanks) {
    const std::vector<SplitCase> cases = {
        {"a b ", {"a", "b", ""}},
        {"abc", {"abc"}},
        {"a  b", {"a", "", "b"}},
        {" a", {"", "a"}},
        {" ", {"", ""}},
        {"kkkkkk+00000012 32...8+00030770 331.08+01437190 ",
         {"kkkkkk+00000012", "32...8+00030770", "331.08+01437190", ""}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> words;
        int count = -1;
        SplitWords(c.text, words, count);
        EXPECT_EQ(count, static_cast<int>(c.words.size())) << '"' << c.text << '"';
        words.resize(static_cast<std::size_t>(count));
        EXPECT_EQ(words, c.words) << '"' << c.text << '"';
    }
}

TEST(SplitWords, EmptyTextLeavesListAndCountUntouched) {
    std::vector<std::string> words = {"x", "y"};
    int count = 7;
    SplitWords("", words, count);
    EXPECT_EQ(count, 7);
    EXPECT_EQ(words, (std::vector<std::string>{"x", "y"}));
}

TEST(SplitWords, KeepsStaleEntriesPastTheNewCountAndGrowsTheList) {
    std::vector<std::string> words(10);
    int count = 0;
    SplitWords("a b c d", words, count);
    SplitWords("e f", words, count);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(words[0], "e");
    EXPECT_EQ(words[1], "f");
    EXPECT_EQ(words[2], "c");  // left from the earlier line
    EXPECT_EQ(words[3], "d");

    std::vector<std::string> small;
    SplitWords("1 2 3 4 5 6 7 8 9 10 11 12", small, count);
    EXPECT_EQ(count, 12);
    EXPECT_EQ(small.at(11), "12");
}

TEST(WordByNumber, CountsFromOneAndReadsMissingWordsAsEmpty) {
    const std::vector<std::string> words = {"w1", "w2", "w3"};
    EXPECT_EQ(WordByNumber(words, 3, 1), "w1");
    EXPECT_EQ(WordByNumber(words, 3, 3), "w3");
    EXPECT_EQ(WordByNumber(words, 3, 0), "");
    EXPECT_EQ(WordByNumber(words, 3, 4), "");
    EXPECT_EQ(WordByNumber(words, 3, -1), "");
    EXPECT_EQ(WordByNumber(words, 9, 4), "");  // a count past the list
}

TEST(WordByNumber, NeverReturnsAWordOfAnEarlierText) {
    std::vector<std::string> words;
    int count = 0;
    SplitWords("a b c d", words, count);
    SplitWords("e f", words, count);
    EXPECT_EQ(WordByNumber(words, count, 2), "f");
    EXPECT_EQ(WordByNumber(words, count, 3), "");  // "c" is still held past the count
}

TEST(FirstWordNumberHolding, LooksOnlyAtTheCurrentWordsUpToTheLimit) {
    const std::vector<std::string> words = {"a", "573.08+1", "83..08+2", "83..08+3"};
    EXPECT_EQ(FirstWordNumberHolding(words, 4, "83..", 10), 3);
    EXPECT_EQ(FirstWordNumberHolding(words, 2, "83..", 10), 0);  // entries past the count
    EXPECT_EQ(FirstWordNumberHolding(words, 4, "83..", 2), 0);
    EXPECT_EQ(FirstWordNumberHolding(words, 99, "83..", 99), 3);  // count past the list
}

TEST(StripLeadingZeros, RemovesOnlyLeadingZeroCharacters) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"00012", "12"}, {"000", ""},   {"", ""},          {"A001", "A001"},
        {"0A1", "A1"},   {"0 1", " 1"}, {"0000012", "12"}, {"100", "100"},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(StripLeadingZeros(text), expected) << '"' << text << '"';
    }
}

TEST(TextAt, NeverReadsOutsideTheText) {
    const std::string line = "abcdef";
    EXPECT_EQ(TextAt(line, 2, 3), "cde");
    EXPECT_EQ(TextAt(line, -5, 3), "abc");  // before the start reads from position 0
    EXPECT_EQ(TextAt(line, 4, 10), "ef");   // cut at the end
    EXPECT_EQ(TextAt(line, 6, 1), "");
    EXPECT_EQ(TextAt(line, 100, 1), "");
    EXPECT_EQ(TextAt(line, 1, 0), "");
    EXPECT_EQ(TextAt("", 0, 5), "");
}

TEST(FindText, GivesMinusOneWhenAbsent) {
    EXPECT_EQ(FindText("kkkkkk+00000012 32...8+00030770", "32..."), 16);
    EXPECT_EQ(FindText("abc", "32..."), -1);
    EXPECT_TRUE(Holds("x?y", "?"));
    EXPECT_FALSE(Holds("xy", "?"));
    // The first place, also after near misses, at either end, or the whole line.
    const std::pair<const char*, const char*> cases[] = {{"3232...", "32..."},
                                                         {"32..32...", "32..."},
                                                         {"515.505.", "505."},
                                                         {"5555.", "555."},
                                                         {"505", "505."},
                                                         {"505.", "505."},
                                                         {"", ""},
                                                         {"ab", ""},
                                                         {"", "a"},
                                                         {"a3", "3"}};
    for (const auto& [line, text] : cases) {
        const std::size_t at = std::string_view(line).find(text);
        EXPECT_EQ(FindText(line, text),
                  at == std::string_view::npos ? -1 : static_cast<std::ptrdiff_t>(at))
            << line << " / " << text;
    }
}

}  // namespace
}  // namespace tarvo::intake
