// The Format 3 line walk against a recording sink: which cells receive which
// texts, in which order, and which row pairs are prepared.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "format3_lines.h"
#include "tarvo/reports/format3/format3_walk.h"

namespace tarvo::reports::format3 {
namespace {

using namespace tarvo::format3_test;

// Records the walk as "P9" (a prepared pair) and "A9=1" (a cell write).
class RecordingSink : public RowSink {
  public:
    void PrepareRowPair(int row) override { events.push_back("P" + std::to_string(row)); }
    void PutCell(int row, int column, const std::string& text) override {
        events.push_back(std::string(1, static_cast<char>('A' + column - 1)) + std::to_string(row) +
                         "=" + text);
    }
    std::vector<std::string> events;
};

std::vector<std::string> Walk(const intake::RunLines& lines) {
    RecordingSink sink;
    WalkFormat3Run(lines, sink);
    return sink.events;
}

// Writes to one cell, or none.
std::vector<std::string> WritesTo(const std::vector<std::string>& events, const std::string& cell) {
    std::vector<std::string> out;
    for (const auto& e : events) {
        if (e.rfind(cell + "=", 0) == 0) {
            out.push_back(e.substr(cell.size() + 1));
        }
    }
    return out;
}

// One double-read station on points 12 -> 13, unit digit 8.
intake::RunLines WorkedExample() {
    return {MarkerLine(),
            StartLine("00125000"),
            ReadingLine("331.", "00000012", "01437190"),
            ReadingLine("332.", "00000013", "01296350"),
            ReadingLine("336.", "00000013", "01296330"),
            ReadingLine("335.", "00000012", "01437170"),
            ClosingLine("00265840")};
}

const std::vector<std::string> kWorkedExampleWrites = {
    "P9",          "A9=1",       "B7=12",       "C7=14.37190",  "C8=14.37170",
    "D7=14.37180", "B9=13",      "G9=12.96350", "G10=12.96330", "H9=12.96340",
    "I9=1.40840",  "K9=2.65840", "K7=1.25000"};

TEST(Format3Walk, WorkedExampleWritesInOrderAndTheNextPointTakesRows11And12) {
    EXPECT_EQ(Walk(WorkedExample()), kWorkedExampleWrites);

    auto lines = WorkedExample();
    lines.push_back(IntermediateHeightLine("00300000"));
    const auto events = Walk(lines);
    ASSERT_GT(events.size(), kWorkedExampleWrites.size());
    EXPECT_EQ(events[kWorkedExampleWrites.size()], "P11");
    EXPECT_EQ(CountFormat3RowPairs(lines), 2);
}

TEST(Format3Walk, SixteenDigitLinesGiveTheSameWrites) {
    const auto word16 = [](const std::string& block, const std::string& data16) {
        return Word(block, '8', '+', data16);
    };
    const auto point16 = word16("kkkkk", "00000000000000" + std::string("12"));
    const auto line16 = [&](const std::string& point, const std::string& kind,
                            const std::string& data) {
        return "*" + Line({word16("kkkkk", "00000000000000" + point),
                           word16("32...", "0000000000030770"), word16(kind + "0", data)});
    };
    const intake::RunLines lines = {MarkerLine(),
                                    "*" + Line({point16, word16("83..0", "0000000000125000")}),
                                    line16("12", "331.", "0000000001437190"),
                                    line16("13", "332.", "0000000001296350"),
                                    line16("13", "336.", "0000000001296330"),
                                    line16("12", "335.", "0000000001437170"),
                                    "*" + Line({point16, word16("573.0", "0000000000000000"),
                                                word16("83..0", "0000000000265840")})};
    EXPECT_EQ(Walk(lines), kWorkedExampleWrites);
}

TEST(Format3Walk, SingleReadStationWritesZeroSecondReadingsAndNoMeans) {
    const auto events =
        Walk({MarkerLine(), StartLine("00125000"), ReadingLine("331.", "00000012", "01437190"),
              ReadingLine("332.", "00000013", "01296350"), ClosingLine("00265840")});
    EXPECT_EQ(WritesTo(events, "C8"), std::vector<std::string>{"0.00000"});
    EXPECT_EQ(WritesTo(events, "G10"), std::vector<std::string>{"0.00000"});
    EXPECT_TRUE(WritesTo(events, "D7").empty());
    EXPECT_TRUE(WritesTo(events, "H9").empty());
    // The means are the single readings.
    EXPECT_EQ(WritesTo(events, "I9"), std::vector<std::string>{"1.40840"});
}

TEST(Format3Walk, IntermediatePointTakesItsOwnPairAndTheBackPointStaysAbove) {
    const auto events =
        Walk({MarkerLine(), StartLine("00125000"), ReadingLine("331.", "00000012", "01437190"),
              ReadingLine("333.", "00000020", "01000000"), IntermediateHeightLine("00568000"),
              ReadingLine("332.", "00000013", "01296350"), ClosingLine("00265840")});
    const std::vector<std::string> expected = {
        // The intermediate point, before any station closed: column A empty.
        "P9", "A9=", "B9=20", "E9=10.00000", "I9=4.37190", "K9=5.68000",
        // The station: fore point at 11-12, back point at 7-8.
        "P11", "A11=1", "B7=12", "C7=14.37190", "C8=0.00000", "B11=13", "G11=12.96350",
        "G12=0.00000", "I11=1.40840", "K11=2.65840", "K7=1.25000"};
    EXPECT_EQ(events, expected);
}

TEST(Format3Walk, IntermediatePointAfterTheFirstStationCarriesItsNumber) {
    auto lines = WorkedExample();
    lines.push_back(ReadingLine("331.", "00000013", "01500000"));
    lines.push_back(ReadingLine("333.", "00000021", "01400000"));
    lines.push_back(IntermediateHeightLine("00275840"));
    const auto events = Walk(lines);
    EXPECT_EQ(WritesTo(events, "A11"), std::vector<std::string>{"1"});
    EXPECT_EQ(WritesTo(events, "B11"), std::vector<std::string>{"21"});
}

TEST(Format3Walk, IgnoredHeightLineChangesNothingAndTakesNoRows) {
    auto lines = WorkedExample();
    lines.insert(lines.begin() + 4, IgnoredHeightLine());
    lines.push_back(IgnoredHeightLine());
    EXPECT_EQ(Walk(lines), kWorkedExampleWrites);
    EXPECT_EQ(CountFormat3RowPairs(lines), 1);
}

TEST(Format3Walk, ConsecutiveStationsShareARowPair) {
    auto lines = WorkedExample();
    lines.push_back(ReadingLine("331.", "00000013", "01500000"));
    lines.push_back(ReadingLine("332.", "00000014", "01400000"));
    lines.push_back(ReadingLine("336.", "00000014", "01400020"));
    lines.push_back(ReadingLine("335.", "00000013", "01500020"));
    lines.push_back(ClosingLine("00275840"));
    const auto events = Walk(lines);
    // Rows 9-10: fore point of station 1, then back point of station 2.
    EXPECT_EQ(WritesTo(events, "B9"), (std::vector<std::string>{"13", "13"}));
    EXPECT_EQ(WritesTo(events, "G9"), std::vector<std::string>{"12.96350"});
    EXPECT_EQ(WritesTo(events, "I9"), std::vector<std::string>{"1.40840"});
    EXPECT_EQ(WritesTo(events, "K9"), std::vector<std::string>{"2.65840"});
    EXPECT_EQ(WritesTo(events, "C9"), std::vector<std::string>{"15.00000"});
    EXPECT_EQ(WritesTo(events, "C10"), std::vector<std::string>{"15.00020"});
    EXPECT_EQ(WritesTo(events, "D9"), std::vector<std::string>{"15.00010"});
    // Station 2 at rows 11-12; the start height is written once only.
    EXPECT_EQ(WritesTo(events, "A11"), std::vector<std::string>{"2"});
    EXPECT_EQ(WritesTo(events, "I11"), std::vector<std::string>{"1.00000"});
    EXPECT_EQ(WritesTo(events, "K7"), std::vector<std::string>{"1.25000"});
    EXPECT_EQ(std::count(events.begin(), events.end(), "P11"), 1);
}

TEST(Format3Walk, ASecondMarkerStartsTheTableOverAtRow9) {
    auto lines = WorkedExample();
    const auto again = WorkedExample();
    lines.insert(lines.end(), again.begin(), again.end());
    auto expected = kWorkedExampleWrites;
    expected.insert(expected.end(), kWorkedExampleWrites.begin(), kWorkedExampleWrites.end());
    EXPECT_EQ(Walk(lines), expected);
}

// ---- points the walk decides itself ----

TEST(Format3Walk, MarkerAsLastLineReadsNothingPastTheEnd) {
    EXPECT_TRUE(Walk({MarkerLine()}).empty());
    EXPECT_TRUE(Walk({}).empty());
}

TEST(Format3Walk, RunWithoutMarkerStartsAtRow9WithoutStartHeight) {
    const auto events =
        Walk({ReadingLine("331.", "00000012", "01437190"),
              ReadingLine("332.", "00000013", "01296350"), ClosingLine("00265840")});
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), "P9");
    EXPECT_EQ(WritesTo(events, "A9"), std::vector<std::string>{"1"});
    EXPECT_EQ(WritesTo(events, "B7"), std::vector<std::string>{"12"});
    EXPECT_TRUE(WritesTo(events, "K7").empty());
}

TEST(Format3Walk, WordsPastTheTenthAreIgnored) {
    const auto filler = Word("99999", '8', '+', "00000000");
    const auto height = Word("83..0", '8', '+', "00265840");
    const auto closing = [&](int heightWordNumber) {
        std::string line = PointWord("00000000") + " " + Word("573.0", '8', '+', "00000001");
        for (int n = 3; n < heightWordNumber; ++n) {
            line += " " + filler;
        }
        return line + " " + height + " " + filler + " ";
    };
    const auto heightOf = [](const std::string& closingLine) {
        return WritesTo(
            Walk({MarkerLine(), StartLine("00125000"), ReadingLine("331.", "00000012", "01437190"),
                  ReadingLine("332.", "00000013", "01296350"), closingLine}),
            "K9");
    };
    EXPECT_EQ(heightOf(closing(10)), std::vector<std::string>{"2.65840"});
    // Not found among the ten: the height keeps its value (none yet: 0).
    EXPECT_EQ(heightOf(closing(11)), std::vector<std::string>{"0.00000"});
}

TEST(Format3Walk, WordMissingFromTheLineReadsEmptyNotAsAnEarlierLinesWord) {
    // A one-word height line without a trailing blank has no word 2; the
    // reading line before it had one (a distance of 0.30770).
    const auto events =
        Walk({MarkerLine(), StartLine("00125000"), ReadingLine("331.", "00000012", "01437190"),
              ReadingLine("333.", "00000020", "01000000"),
              Line({Word("83..0", '8', '+', "00568000")}, false)});
    EXPECT_EQ(WritesTo(events, "K9"), std::vector<std::string>{"0.00000"});
}

TEST(Format3Walk, DivisorBeforeTheFirstReadingComesFromTheStartHeightsUnit) {
    struct Case {
        char startUnit;
        const char* startHeight;  // K7
        const char* backReading;  // C7
    };
    // Readings with an unrecognised unit digit ('5') keep the divisor.
    for (const Case& c :
         {Case{'6', "12.50000", "143.71900"}, Case{'8', "1.25000", "14.37190"},
          Case{'0', "125.00000", "1437.19000"}, Case{'5', "125.00000", "1437.19000"}}) {
        SCOPED_TRACE(c.startUnit);
        const auto events =
            Walk({MarkerLine(), StartLine("00125000", c.startUnit),
                  ReadingLine("331.", "00000012", "01437190", '5'),
                  ReadingLine("332.", "00000013", "01296350", '5'), ClosingLine("00265840", '5')});
        EXPECT_EQ(WritesTo(events, "K7"), std::vector<std::string>{c.startHeight});
        EXPECT_EQ(WritesTo(events, "C7"), std::vector<std::string>{c.backReading});
    }
}

TEST(Format3Walk, HeightsAndReadingsKeepTheirSign) {
    const auto events = Walk(
        {MarkerLine(), StartLine("00125000", '8', '-'),
         ReadingLine("331.", "00000012", "00100000", '8', '-'),
         ReadingLine("332.", "00000013", "01296350"), ReadingLine("336.", "00000013", "01296330"),
         ReadingLine("335.", "00000012", "00100020", '8', '-'), ClosingLine("00265840", '8', '-')});
    EXPECT_EQ(WritesTo(events, "K7"), std::vector<std::string>{"-1.25000"});
    EXPECT_EQ(WritesTo(events, "K9"), std::vector<std::string>{"-2.65840"});
    EXPECT_EQ(WritesTo(events, "C7"), std::vector<std::string>{"-1.00000"});
    EXPECT_EQ(WritesTo(events, "D7"), std::vector<std::string>{"-1.00010"});
    EXPECT_EQ(WritesTo(events, "I9"), std::vector<std::string>{"-13.96350"});
}

TEST(Format3Walk, ReadingPresenceIsDecidedByTheDataTextAlone) {
    const auto withB2 = [](const std::string& b2Line) {
        return Walk({MarkerLine(), StartLine("00125000"),
                     ReadingLine("331.", "00000012", "01437190"),
                     ReadingLine("332.", "00000013", "01296350"),
                     ReadingLine("336.", "00000013", "01296330"), b2Line, ClosingLine("00265840")});
    };
    // An all-zero 8-digit B2 loses its data text: a single-read station,
    // and its -0 is written without a sign.
    const auto empty8 = withB2(ReadingLine("335.", "00000012", "00000000", '8', '-'));
    EXPECT_EQ(WritesTo(empty8, "C8"), std::vector<std::string>{"0.00000"});
    EXPECT_TRUE(WritesTo(empty8, "D7").empty());
    // Without B2 both means are single readings, although F2 is there.
    EXPECT_EQ(WritesTo(empty8, "H9"), std::vector<std::string>{"12.96350"});
    // The 16-digit all-zero B2 keeps eight zeros: a (meaningless) mean is taken.
    const auto zeros16 = "*" + Line({Word("kkkkk", 'k', '+', "0000000000000012"),
                                     Word("32...", '8', '+', "0000000000030770"),
                                     Word("335.0", '8', '-', "0000000000000000")});
    const auto kept16 = withB2(zeros16);
    EXPECT_EQ(WritesTo(kept16, "C8"), std::vector<std::string>{"0.00000"});
    EXPECT_EQ(WritesTo(kept16, "D7"), std::vector<std::string>{"7.18595"});
}

TEST(Format3Walk, BackPointNeverLandsAboveTheStartPointsPair) {
    // Two intermediate readings whose height lines never came.
    const auto events = Walk(
        {MarkerLine(), StartLine("00125000"), ReadingLine("331.", "00000012", "01437190"),
         ReadingLine("333.", "00000020", "01000000"), ReadingLine("333.", "00000021", "01100000"),
         ReadingLine("332.", "00000013", "01296350"), ClosingLine("00265840")});
    for (const auto& e : events) {
        if (e.front() != 'P') {
            EXPECT_GE(std::stoi(e.substr(1)), kStartPointRow) << e;
        }
    }
    EXPECT_EQ(WritesTo(events, "B7"), std::vector<std::string>{"12"});
}

TEST(Format3Walk, MetresAreWrittenWithFiveDecimalsAndNoNegativeZero) {
    EXPECT_EQ(FormatMetres(1.4084), "1.40840");
    EXPECT_EQ(FormatMetres(-12.34567), "-12.34567");
    EXPECT_EQ(FormatMetres(-0.0), "0.00000");
    EXPECT_EQ(FormatMetres(-0.000001), "0.00000");
    EXPECT_EQ(FormatMetres(1437.19), "1437.19000");
}

// The count that sizes the sheet before anything is written walks the lines
// as the writing walk does: markers, start lines, readings, ignored and
// intermediate heights, a marker as the last line, lines before any marker.
TEST(Format3Walk, RowPairCountIsThePairsTheWalkPrepares) {
    const intake::RunLines example = WorkedExample();
    std::vector<intake::RunLines> cases = {{}, example, {MarkerLine()}};
    intake::RunLines many = example;
    for (int k = 0; k < 5; ++k) {
        many.push_back(IntermediateHeightLine(std::string("0030000").append(std::to_string(k))));
        many.insert(many.end(), example.begin() + 2, example.end());
    }
    cases.push_back(many);
    intake::RunLines twoMarkers = example;
    twoMarkers.insert(twoMarkers.end(), example.begin(), example.end());
    twoMarkers.push_back(MarkerLine());
    cases.push_back(twoMarkers);
    // A height line right after a marker is read as its start line.
    cases.push_back({MarkerLine(), ClosingLine("00265840"), ClosingLine("00265840")});
    cases.push_back({ClosingLine("00265840"), IntermediateHeightLine("00300000")});
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto events = Walk(cases[i]);
        const auto prepared = std::count_if(events.begin(), events.end(),
                                            [](const std::string& e) { return e[0] == 'P'; });
        EXPECT_EQ(CountFormat3RowPairs(cases[i]), prepared) << "case " << i;
    }
}

}  // namespace
}  // namespace tarvo::reports::format3
