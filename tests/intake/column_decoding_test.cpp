#include <gtest/gtest.h>

#include <cstdio>
#include <limits>

#include "tarvo/intake/packed_lines.h"
#include "tarvo/intake/record_syntax.h"

namespace tarvo::intake {
namespace {

// An 8-digit reading line: point number, distance word, reading word with
// index `index` (e.g. "331"), each with its own unit digit, one final blank.
std::string EightDigitLine(const char* index, long point, long distance, long reading,
                           char distanceUnit = '8', char readingUnit = '8') {
    char text[128];
    std::snprintf(text, sizeof text, "110001+%08ld 32...%c+%08ld %s.0%c+%08ld ", point,
                  distanceUnit, distance, index, readingUnit, reading);
    return text;
}

const std::string kEightDigitExample = "kkkkkk+00000012 32...8+00030770 331.08+01437190 ";
const std::string kSixteenDigitExample =
    "*kkkkkk+0000000000000012 32...8+0000000000030770 331.08+0000000001437190 ";

struct DecodeCase {
    std::string name;
    std::string line;
    LineForm form;
    ReadingKind kind;
    std::string point, distance;
    int distanceUnit;
    std::string reading;
    int readingUnit;
};

TEST(ColumnDecodeReadingLine, CutsTheFieldsOfBothForms) {
    const std::vector<DecodeCase> cases = {
        {"8-digit example", kEightDigitExample, LineForm::EightDigit, ReadingKind::B1, "00000012",
         "+00030770", 8, "+01437190", 8},
        {"16-digit example", kSixteenDigitExample, LineForm::SixteenDigit, ReadingKind::B1,
         "0000012", "+0000000000030770", 8, "+0000000001437190", 8},
        {"F1 unit 0", EightDigitLine("332", 13, 30500, 1210000, '0', '0'), LineForm::EightDigit,
         ReadingKind::F1, "00000013", "+00030500", 0, "+01210000", 0},
        {"B2 mixed units", EightDigitLine("335", 12, 30780, 1437210, '6', '8'),
         LineForm::EightDigit, ReadingKind::B2, "00000012", "+00030780", 6, "+01437210", 8},
        {"336 is F2", EightDigitLine("336", 13, 1, 2), LineForm::EightDigit, ReadingKind::F2,
         "00000013", "+00000001", 8, "+00000002", 8},
        {"any other index is F2", EightDigitLine("333", 13, 1, 2), LineForm::EightDigit,
         ReadingKind::F2, "00000013", "+00000001", 8, "+00000002", 8},
        {"five words, 8-digit", kEightDigitExample + "390.08+00000001 391.08+00000002 ",
         LineForm::EightDigit, ReadingKind::B1, "00000012", "+00030770", 8, "+01437190", 8},
        {"negative reading", "110001+00000007 32...0+00001000 332.00-00000250 ",
         LineForm::EightDigit, ReadingKind::F1, "00000007", "+00001000", 0, "-00000250", 0},
        {"non-digit unit reads as 0", "110001+00000007 32...x+00001000 332.0.+00000250 ",
         LineForm::EightDigit, ReadingKind::F1, "00000007", "+00001000", 0, "+00000250", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DecodedReading d = ColumnDecodeReadingLine(c.line);
        EXPECT_EQ(d.form, c.form);
        EXPECT_EQ(d.kind, c.kind);
        EXPECT_EQ(d.pointNumberText, c.point);
        EXPECT_EQ(d.distanceText, c.distance);
        EXPECT_EQ(d.distanceUnitDigit, c.distanceUnit);
        EXPECT_EQ(d.readingText, c.reading);
        EXPECT_EQ(d.readingUnitDigit, c.readingUnit);
    }
}

TEST(ColumnDecodeReadingLine, WorkedExampleLengthsAndPositions) {
    EXPECT_EQ(kEightDigitExample.size(), 48u);
    EXPECT_EQ(FindText(kEightDigitExample, "32..."), 16);
    EXPECT_EQ(kSixteenDigitExample.size(), 73u);
    EXPECT_EQ(FindText(kSixteenDigitExample, "32..."), 25);
    EXPECT_EQ(StripLeadingZeros(ColumnDecodeReadingLine(kSixteenDigitExample).pointNumberText),
              "12");
}

TEST(ColumnDecodeReadingLine, LengthDecidesTheForm) {
    // Without its final blank an 8-digit line no longer matches p + 32.
    const std::string noBlank = kEightDigitExample.substr(0, kEightDigitExample.size() - 1);
    EXPECT_EQ(FormByLength(kEightDigitExample), LineForm::EightDigit);
    EXPECT_EQ(FormByLength(noBlank), LineForm::SixteenDigit);
    EXPECT_EQ(FormByLength(kEightDigitExample + " "), LineForm::SixteenDigit);
    EXPECT_EQ(FormByLength(kSixteenDigitExample), LineForm::SixteenDigit);
    // Decoding in a given form does not test the length.
    const DecodedReading forced = ColumnDecodeReadingLine(noBlank, LineForm::EightDigit);
    EXPECT_EQ(forced.form, LineForm::EightDigit);
    EXPECT_EQ(forced.readingText, "+01437190");
    EXPECT_EQ(ColumnDecodeReadingLine(noBlank, LineForm::None).form, LineForm::SixteenDigit);
}

TEST(ColumnDecodeReadingLine, MalformedLinesGiveTextsButNeverFail) {
    const std::vector<std::string> lines = {"",
                                            "32...",
                                            "?",
                                            "x",
                                            "kkkkkk+00000012 83..08+00125000 ",
                                            std::string(300, '3'),
                                            std::string("32...\0\xff+123", 11)};
    for (const std::string& line : lines) {
        const DecodedReading d = ColumnDecodeReadingLine(line);
        EXPECT_LE(d.pointNumberText.size(), 8u);
        EXPECT_LE(d.distanceText.size(), 17u);
        EXPECT_LE(d.readingText.size(), 17u);
        EXPECT_GE(d.readingUnitDigit, 0);
        EXPECT_LE(d.readingUnitDigit, 9);
        ColumnDecodeReadingLine(line, LineForm::EightDigit);
        ColumnDecodeReadingLine(line, LineForm::SixteenDigit);
    }
    // Find gives -1 without "32...": a line of 31 characters then counts as 8-digit.
    EXPECT_EQ(FormByLength(std::string(31, 'a')), LineForm::EightDigit);
}

TEST(RecordBookFormRule, FourthLineTakesTheFormOfTheThird) {
    const std::string place3 = EightDigitLine("336", 13, 30510, 1209980);
    std::string place4 = EightDigitLine("335", 12, 30780, 1437210);
    place4.pop_back();  // no final blank: by its own length it would be 16-digit

    RecordBookFormRule rule;
    rule.Decode(EightDigitLine("331", 12, 30770, 1437190), 1);
    rule.Decode(EightDigitLine("332", 13, 30500, 1210000), 2);
    EXPECT_EQ(rule.Decode(place3, 3).form, LineForm::EightDigit);
    const DecodedReading fourth = rule.Decode(place4, 4);
    EXPECT_EQ(fourth.form, LineForm::EightDigit);
    EXPECT_EQ(fourth.kind, ReadingKind::B2);
    EXPECT_EQ(fourth.readingText, "+01437210");

    // A 16-digit third line makes a well-formed 8-digit fourth line decode as 16-digit.
    rule.Decode(kSixteenDigitExample, 3);
    EXPECT_EQ(rule.remembered(), LineForm::SixteenDigit);
    EXPECT_EQ(rule.Decode(kEightDigitExample, 4).form, LineForm::SixteenDigit);
    // Places 1 to 3 always decide by their own length.
    EXPECT_EQ(rule.Decode(kEightDigitExample, 1).form, LineForm::EightDigit);
}

TEST(StationGroupPlace, GroupsOfFiveFromTheThirdLine) {
    const std::vector<int> expected = {-1, -1, 1, 2, 3, 4, 0, 1, 2, 3, 4, 0, 1};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(StationGroupPlace(i), expected[i]) << i;
    }
}

TEST(CompletedStationGroups, CountsThePlaceFourLines) {
    const std::pair<std::size_t, std::size_t> cases[] = {{0, 0}, {1, 0},  {2, 0},  {5, 0},
                                                         {6, 1}, {10, 1}, {11, 2}, {16, 3}};
    for (const auto& [lines, groups] : cases) {
        EXPECT_EQ(CompletedStationGroups(lines), groups) << lines;
    }
}

// A line goes exactly when it holds "505." or "515." somewhere.
TEST(RemoveRecordBookSkippedLines, RemovesEveryLineHoldingEitherMark) {
    const std::string lines[] = {"505.", "515.",   "x505.08", "5505.", "55.505.", "..515.", "505",
                                 "515",  ".505",   "5.05.",   "525.",  "5x5.",    "50 5.",  "",
                                 "5",    "505515", "...",     "05.",   "1505.1",  "515..."};
    for (const std::string& line : lines) {
        std::vector<std::string> run{"?......2", line};
        RemoveRecordBookSkippedLines(run);
        const bool holds =
            line.find("505.") != std::string::npos || line.find("515.") != std::string::npos;
        EXPECT_EQ(run.size(), holds ? 1u : 2u) << '"' << line << '"';
    }
}

TEST(RemoveRecordBookSkippedLines, KeepsTheMarkerLineAndRemovesBothKinds) {
    std::vector<std::string> lines = {"?505.", "start", "a", "x505.y", "b", "515...", "c", "515.0"};
    RemoveRecordBookSkippedLines(lines);
    EXPECT_EQ(lines, (std::vector<std::string>{"?505.", "start", "a", "b", "c"}));
    EXPECT_TRUE(HoldsCwStopMark("110001+00000001 515...+00000000 "));
    EXPECT_FALSE(HoldsCwStopMark("110001+00000001 515.08+00000000 "));
}

TEST(RemoveRecordBookSkippedLines, PackedLinesLoseTheSameLines) {
    const std::vector<std::string> lines = {"?505.", "start",  "a", "x505.y", "",
                                            "b",     "515...", "c", "515.0"};
    std::vector<std::string> removed = lines;
    RemoveRecordBookSkippedLines(removed);
    PackedLines packed(lines);
    ASSERT_EQ(packed.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(packed[i], lines[i]);
    }
    packed.RemoveIf(1, IsRecordBookSkippedLine);
    ASSERT_EQ(packed.size(), removed.size());
    for (std::size_t i = 0; i < removed.size(); ++i) {
        EXPECT_EQ(packed[i], removed[i]) << i;
    }
    EXPECT_TRUE(PackedLines(std::vector<std::string>{}).empty());
}

TEST(ParseDataInteger, ReadsSignAndDigitsIntoSixtyFourBits) {
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    const std::vector<std::pair<std::string, std::int64_t>> cases = {
        {"+00030770", 30770},
        {"-00012345", -12345},
        {"00012", 12},
        {"", 0},
        {"+", 0},
        {"-", 0},
        {"abc", 0},
        {" 12", 0},
        {"12ab", 12},
        {"+0000012345678901", 12345678901},  // more than 32 bits
        {"-9999999999999999", -9999999999999999},
        {"9223372036854775807", kMax},
        {"-9223372036854775808", kMin},
        {"99999999999999999999", kMax},  // saturates
        {"-99999999999999999999", kMin},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(ParseDataInteger(text), expected) << '"' << text << '"';
    }
}

TEST(UnitFactorOf, KnowsDigitsZeroSixAndEight) {
    EXPECT_EQ(UnitFactorOf(0).factor, 0.001);
    EXPECT_EQ(UnitFactorOf(6).factor, 0.0001);
    EXPECT_EQ(UnitFactorOf(8).factor, 0.00001);
    for (int digit : {1, 2, 3, 4, 5, 7, 9, -1}) {
        EXPECT_FALSE(UnitFactorOf(digit).known) << digit;
    }
}

// Slots of one station from four 8-digit lines, all with the given units.
ReadingSlots Station(long b1, long f1, long b2, long f2, char distanceUnit, char readingUnit) {
    ReadingSlots slots;
    slots.Store(ColumnDecodeReadingLine(EightDigitLine("331", 12, 3077400, b1, '8', '8')));
    slots.Store(ColumnDecodeReadingLine(EightDigitLine("332", 13, 3050000, f1, '8', '8')));
    slots.Store(ColumnDecodeReadingLine(EightDigitLine("336", 13, 3051200, f2, '8', '8')));
    slots.Store(
        ColumnDecodeReadingLine(EightDigitLine("335", 12, 3078100, b2, distanceUnit, readingUnit)));
    return slots;
}

TEST(ConvertStation, ScalesByTheUnitDigitsOfTheLastLine) {
    const ConvertedStation s =
        ConvertStation(Station(143719, 121000, 143721, 120998, '8', '8'), {});
    EXPECT_DOUBLE_EQ(s.B1, 1.43719);
    EXPECT_DOUBLE_EQ(s.F1, 1.21000);
    EXPECT_DOUBLE_EQ(s.B2, 1.43721);
    EXPECT_DOUBLE_EQ(s.F2, 1.20998);
    EXPECT_DOUBLE_EQ(s.distB1, 30.774);
    EXPECT_DOUBLE_EQ(s.distF1, 30.500);
    EXPECT_DOUBLE_EQ(s.distB2, 30.781);
    EXPECT_DOUBLE_EQ(s.distF2, 30.512);

    // Data 01437190: unit digit 8 gives 14.37190 m, unit digit 0 gives 1437.190 m.
    ReadingSlots one;
    one.Store(ColumnDecodeReadingLine(EightDigitLine("331", 1, 1, 1437190, '8', '8')));
    EXPECT_DOUBLE_EQ(ConvertStation(one, {}).B1, 14.37190);
    one.Store(ColumnDecodeReadingLine(EightDigitLine("331", 1, 1, 1437190, '0', '0')));
    EXPECT_DOUBLE_EQ(ConvertStation(one, {}).B1, 1437.190);
    // Unit digit 6 makes the same distance data ten times what 8 makes.
    one.Store(ColumnDecodeReadingLine(EightDigitLine("331", 1, 30770, 1, '6', '6')));
    EXPECT_DOUBLE_EQ(ConvertStation(one, {}).distB1, 3.0770);
}

TEST(ConvertStation, UnrecognisedUnitDigitKeepsThePreviousStation) {
    ConvertedStation previous;
    previous.distB1 = 11;
    previous.distF1 = 12;
    previous.distB2 = 13;
    previous.distF2 = 14;
    previous.B1 = 1;
    // Distance unit "5" on the last line: all four distances stay, readings convert.
    const ConvertedStation s =
        ConvertStation(Station(143719, 121000, 143721, 120998, '5', '8'), previous);
    EXPECT_EQ(s.distB1, 11);
    EXPECT_EQ(s.distF1, 12);
    EXPECT_EQ(s.distB2, 13);
    EXPECT_EQ(s.distF2, 14);
    EXPECT_DOUBLE_EQ(s.B1, 1.43719);
    // And the other way round.
    const ConvertedStation t =
        ConvertStation(Station(143719, 121000, 143721, 120998, '8', '7'), previous);
    EXPECT_DOUBLE_EQ(t.distB1, 30.774);
    EXPECT_EQ(t.B1, 1);
}

TEST(ReadingSlots, SlotKeepsItsTextsUntilOverwritten) {
    ReadingSlots slots;
    slots.Store(ColumnDecodeReadingLine(EightDigitLine("331", 1, 10, 100)));
    slots.Store(ColumnDecodeReadingLine(EightDigitLine("331", 2, 20, 200)));  // second B1 wins
    EXPECT_EQ(slots.SlotOf(ReadingKind::B1).readingText, "+00000200");
    EXPECT_EQ(slots.SlotOf(ReadingKind::B2).readingText, "");  // never stored: reads as 0
    EXPECT_EQ(ConvertStation(slots, {}).B2, 0.0);
    slots.Store(ColumnDecodeReadingLine(EightDigitLine("335", 2, 20, 300, '0', '6')));
    EXPECT_EQ(slots.lastDistanceUnitDigit, 0);
    EXPECT_EQ(slots.lastReadingUnitDigit, 6);
}

}  // namespace
}  // namespace tarvo::intake
