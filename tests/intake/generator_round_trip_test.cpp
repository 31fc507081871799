// Files made by the measurement generator decode back to the generator's own
// values, through the run cutting, the column decoding of the record books
// and the word decoding of the table layout.
#include <gtest/gtest.h>

#include "tarvo/intake/record_syntax.h"
#include "tarvo/intake/run_cutting.h"
#include "tarvo/tools/measurement_generator.h"

namespace tarvo {
namespace {

using intake::RunLines;
using tools::DigitForm;
using tools::GeneratorOptions;
using tools::StationMode;

constexpr double kTolerance = 1e-9;

struct RoundTripCase {
    std::string name;
    GeneratorOptions options;
    std::string lineEnd;
};

std::vector<RoundTripCase> Cases() {
    auto make = [](std::string name, auto adjust, std::string lineEnd) {
        GeneratorOptions o;
        o.runs = 3;
        o.stationsPerRun = 12;
        adjust(o);
        return RoundTripCase{std::move(name), o, std::move(lineEnd)};
    };
    return {
        make(
            "8-digit, unit 8, BFFB", [](GeneratorOptions&) {}, "\r\n"),
        make(
            "16-digit, unit 6, BBFF",
            [](GeneratorOptions& o) {
                o.form = DigitForm::Sixteen;
                o.unitDigit = 6;
                o.readingOrder = "BBFF";
                o.seed = 7;
            },
            "\n"),
        make(
            "8-digit, unit 0, alternating",
            [](GeneratorOptions& o) {
                o.unitDigit = 0;
                o.readingOrder = "BFFB/FBBF";
                o.seed = 99;
            },
            "\r"),
        make(
            "16-digit, unit 8, FBBF, long runs",
            [](GeneratorOptions& o) {
                o.form = DigitForm::Sixteen;
                o.readingOrder = "FBBF";
                o.runs = 2;
                o.stationsPerRun = 400;
            },
            "\r\n"),
        make(
            "8-digit with 505. and 515. lines",
            [](GeneratorOptions& o) {
                o.rate505 = 0.3;
                o.rate515 = 0.2;
                o.seed = 3;
            },
            "\r\n"),
        make(
            "8-digit with 374. lines",
            [](GeneratorOptions& o) {
                o.rate374 = 0.3;
                o.seed = 4;
            },
            "\n"),
        make(
            "single-read with intermediates, 8-digit",
            [](GeneratorOptions& o) {
                o.mode = StationMode::SingleRead;
                o.maxIntermediates = 3;
                o.seed = 5;
            },
            "\r\n"),
        make(
            "single-read with intermediates, 16-digit, unit 0",
            [](GeneratorOptions& o) {
                o.mode = StationMode::SingleRead;
                o.maxIntermediates = 2;
                o.form = DigitForm::Sixteen;
                o.unitDigit = 0;
                o.seed = 6;
            },
            "\n"),
    };
}

struct HandedRun {
    RunLines lines;
    int number;
    bool last;
};

std::vector<HandedRun> Cut(const std::string& text) {
    std::vector<HandedRun> runs;
    intake::CutRunsCallbacks callbacks;
    callbacks.consumeRun = [&](RunLines& lines, int number, bool last) {
        runs.push_back({lines, number, last});
    };
    callbacks.droppedLines = [](const intake::DroppedStretch&) {
        ADD_FAILURE() << "lines dropped";
    };
    EXPECT_EQ(intake::CutRunsFromBytes(text, callbacks), intake::CutResult::FinalRunHanded);
    return runs;
}

// Record-book reading: positional groups of five lines from the third line.
void CheckColumnDecoding(RunLines lines, const tools::RunTruth& truth) {
    intake::RemoveRecordBookSkippedLines(lines);
    intake::ReadingSlots slots;
    intake::ConvertedStation previous;
    std::size_t station = 0;
    intake::WalkRecordBookGroups(lines, slots, [&] {
        ASSERT_LT(station, truth.stations.size());
        const tools::StationTruth& t = truth.stations[station++];
        SCOPED_TRACE("station " + std::to_string(t.number));
        const intake::ConvertedStation s = intake::ConvertStation(slots, previous);
        previous = s;
        EXPECT_NEAR(s.B1, t.B1, kTolerance);
        EXPECT_NEAR(s.F1, t.F1, kTolerance);
        EXPECT_NEAR(s.B2, t.B2, kTolerance);
        EXPECT_NEAR(s.F2, t.F2, kTolerance);
        EXPECT_NEAR(s.distB1, t.distB1, kTolerance);
        EXPECT_NEAR(s.distF1, t.distF1, kTolerance);
        EXPECT_NEAR(s.distB2, t.distB2, kTolerance);
        EXPECT_NEAR(s.distF2, t.distF2, kTolerance);
        EXPECT_EQ(intake::StripLeadingZeros(slots.b1.pointNumberText), t.backPoint);
        EXPECT_EQ(intake::StripLeadingZeros(slots.f1.pointNumberText), t.forePoint);
        EXPECT_EQ(intake::StripLeadingZeros(slots.b2.pointNumberText), t.backPoint);
        EXPECT_EQ(intake::StripLeadingZeros(slots.f2.pointNumberText), t.forePoint);
    });
    EXPECT_EQ(station, truth.stations.size());
}

// Table reading: every line by its content.
void CheckWordDecoding(const RunLines& lines, const tools::RunTruth& truth, bool doubleRead) {
    std::vector<std::string> words;
    int count = 0;
    double divisor = 0;
    double b1 = 0, f1 = 0, b2 = 0, f2 = 0, intermediate = 0;
    std::string backPoint, forePoint;
    std::size_t station = 0, point = 0;

    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(intake::ClassifyFormat3Line(intake::NormaliseLine(lines[0])),
              intake::Format3LineKind::Marker);
    intake::SplitWords(lines[1], words, count);  // the start point line is not normalised
    const double startValue = intake::WordValue(intake::WordByNumber(words, count, 2));

    for (std::size_t i = 2; i < lines.size(); ++i) {
        const std::string line = intake::NormaliseLine(lines[i]);
        intake::SplitWords(line, words, count);
        const auto word = [&](int n) { return intake::WordByNumber(words, count, n); };
        switch (intake::ClassifyFormat3Line(line)) {
            case intake::Format3LineKind::Reading: {
                const intake::UnitDivisor unit = intake::UnitDivisorOfWord(word(3));
                ASSERT_TRUE(unit.known) << line;
                divisor = unit.divisor;
                const double value = intake::WordValue(word(3)) / divisor;
                const std::string pointNumber = intake::PointNumberOfFirstWord(word(1));
                switch (intake::Format3ReadingKindOf(line)) {
                    case intake::Format3ReadingKind::B1:
                        b1 = value;
                        backPoint = pointNumber;
                        break;
                    case intake::Format3ReadingKind::F1:
                        f1 = value;
                        forePoint = pointNumber;
                        break;
                    case intake::Format3ReadingKind::B2:
                        b2 = value;
                        break;
                    case intake::Format3ReadingKind::F2:
                        f2 = value;
                        break;
                    case intake::Format3ReadingKind::Intermediate:
                        intermediate = value;
                        forePoint = pointNumber;
                        break;
                    case intake::Format3ReadingKind::None:
                        ADD_FAILURE() << "reading line without a kind: " << line;
                }
                break;
            }
            case intake::Format3LineKind::Height: {
                ASSERT_LT(station, truth.stations.size());
                const auto& intermediates = truth.stations[station].intermediates;
                ASSERT_LT(point, intermediates.size()) << line;
                const tools::IntermediateTruth& t = intermediates[point++];
                EXPECT_EQ(forePoint, t.point);
                EXPECT_NEAR(intermediate, t.reading, kTolerance);
                EXPECT_NEAR(intake::WordValue(word(2)) / divisor, t.height, kTolerance);
                break;
            }
            case intake::Format3LineKind::ClosingHeight: {
                ASSERT_LT(station, truth.stations.size());
                const tools::StationTruth& t = truth.stations[station];
                SCOPED_TRACE("station " + std::to_string(t.number));
                EXPECT_EQ(point, t.intermediates.size());
                EXPECT_EQ(backPoint, t.backPoint);
                EXPECT_EQ(forePoint, t.forePoint);
                EXPECT_NEAR(b1, t.B1, kTolerance);
                EXPECT_NEAR(f1, t.F1, kTolerance);
                if (doubleRead) {
                    EXPECT_NEAR(b2, t.B2, kTolerance);
                    EXPECT_NEAR(f2, t.F2, kTolerance);
                }
                const int heightWord = intake::FirstWordNumberHolding(words, count, "83..", 10);
                ASSERT_NE(heightWord, 0);
                EXPECT_NEAR(intake::WordValue(word(heightWord)) / divisor, t.height, kTolerance);
                const int differenceWord = intake::FirstWordNumberHolding(words, count, "573.", 10);
                ASSERT_NE(differenceWord, 0);
                EXPECT_NEAR(intake::WordSign(word(differenceWord)) *
                                intake::WordValue(word(differenceWord)) / divisor,
                            t.heightDifference, kTolerance);
                if (station == 0) {
                    EXPECT_NEAR(startValue / divisor, truth.startHeight, kTolerance);
                }
                ++station;
                point = 0;
                break;
            }
            case intake::Format3LineKind::Marker:
                ADD_FAILURE() << "marker line inside a run";
                break;
            case intake::Format3LineKind::IgnoredHeight:
            case intake::Format3LineKind::Other:
                break;
        }
    }
    EXPECT_EQ(station, truth.stations.size());
}

TEST(GeneratorRoundTrip, DecodesBackToTheGeneratedValues) {
    for (const RoundTripCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        tools::SurveyTruth truth;
        const std::string text = tools::GenerateTqrText(c.options, c.lineEnd, &truth);
        const std::vector<HandedRun> runs = Cut(text);
        ASSERT_EQ(runs.size(), truth.runs.size());
        for (std::size_t r = 0; r < runs.size(); ++r) {
            SCOPED_TRACE("run " + std::to_string(r + 1));
            const tools::RunTruth& t = truth.runs[r];
            EXPECT_EQ(runs[r].number, t.number);
            EXPECT_EQ(runs[r].last, r + 1 == runs.size());
            ASSERT_EQ(t.stations.size(), static_cast<std::size_t>(c.options.stationsPerRun));
            const std::int64_t nextMarker =
                r + 1 < runs.size() ? truth.runs[r + 1].markerLine : truth.lineCount + 1;
            EXPECT_EQ(static_cast<std::int64_t>(runs[r].lines.size()), nextMarker - t.markerLine);
            const bool doubleRead = c.options.mode == StationMode::DoubleRead;
            if (doubleRead && c.options.rate374 == 0) {
                CheckColumnDecoding(runs[r].lines, t);
            }
            CheckWordDecoding(runs[r].lines, t, doubleRead);
        }
    }
}

TEST(Generator, LinesFollowTheRecordLayout) {
    GeneratorOptions o;
    o.stationsPerRun = 2;
    o.readingOrder = "BFFB";
    tools::SurveyTruth truth;
    const std::string text = tools::GenerateTqrText(o, "\n", &truth);
    std::vector<std::string> lines;
    for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
         start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    ASSERT_EQ(lines.size(), 2u + 2 * 5);
    EXPECT_EQ(lines[0], "410001+?......2 ");
    EXPECT_EQ(lines[1].substr(0, 23), "110002+00000001 83..08+");
    EXPECT_EQ(lines[1].size(), 32u);
    const char* indices[] = {"331.08", "332.08", "336.08", "335.08"};
    for (int k = 0; k < 4; ++k) {
        const std::string& line = lines[static_cast<std::size_t>(2 + k)];
        EXPECT_EQ(line.size(), 48u);
        EXPECT_EQ(line.substr(16, 6), "32...8");
        EXPECT_EQ(line.substr(32, 6), indices[k]);
        EXPECT_EQ(line.back(), ' ');
    }
    EXPECT_EQ(truth.runs[0].stations[0].order, "B1 F1 F2 B2");
    const std::string& closing = lines[6];
    EXPECT_EQ(closing.size(), 80u);
    EXPECT_EQ(closing.substr(16, 4), "571.");
    EXPECT_EQ(closing.substr(48, 4), "573.");
    EXPECT_EQ(closing.substr(64, 6), "83..08");
}

TEST(Generator, SameSeedSameFileOtherSeedOtherFile) {
    GeneratorOptions o;
    o.runs = 2;
    o.rate505 = 0.5;
    const std::string first = tools::GenerateTqrText(o, "\r\n");
    EXPECT_EQ(tools::GenerateTqrText(o, "\r\n"), first);
    o.seed = 2;
    EXPECT_NE(tools::GenerateTqrText(o, "\r\n"), first);
}

TEST(Generator, ValuesStayInTheirRealisticRanges) {
    GeneratorOptions o;
    o.runs = 4;
    o.stationsPerRun = 500;
    o.readingOrder = "BFFB/FBBF";
    tools::SurveyTruth truth;
    tools::GenerateTqrText(o, "\n", &truth);
    for (const auto& run : truth.runs) {
        double lastHeight = run.startHeight;
        for (const auto& s : run.stations) {
            for (const double reading : {s.B1, s.F1, s.B2, s.F2}) {
                EXPECT_GE(reading, 0.299);
                EXPECT_LE(reading, 2.901);
            }
            for (const double distance : {s.distB1, s.distF1, s.distB2, s.distF2}) {
                EXPECT_GE(distance, 4.99);
                EXPECT_LE(distance, 50.01);
            }
            EXPECT_LE(std::abs(s.B1 - s.B2), 0.002);  // two readings differ by millimetres
            EXPECT_LE(std::abs(s.F1 - s.F2), 0.002);
            EXPECT_NEAR(s.height, lastHeight + s.heightDifference, kTolerance);
            EXPECT_GT(s.height, 0);
            lastHeight = s.height;
        }
    }
}

TEST(Generator, RejectsOptionsItCannotWrite) {
    const std::vector<std::pair<std::string, void (*)(GeneratorOptions&)>> faults = {
        {"unit", [](GeneratorOptions& o) { o.unitDigit = 5; }},
        {"order letters", [](GeneratorOptions& o) { o.readingOrder = "BFFF"; }},
        {"order length", [](GeneratorOptions& o) { o.readingOrder = "BF"; }},
        {"three orders", [](GeneratorOptions& o) { o.readingOrder = "BFFB/FBBF/BBFF"; }},
        {"intermediates in double-read", [](GeneratorOptions& o) { o.maxIntermediates = 1; }},
        {"rate", [](GeneratorOptions& o) { o.rate505 = 1.5; }},
        {"negative runs", [](GeneratorOptions& o) { o.runs = -1; }},
        {"too many points", [](GeneratorOptions& o) { o.stationsPerRun = 20'000'000; }},
    };
    for (const auto& [name, adjust] : faults) {
        GeneratorOptions o;
        adjust(o);
        EXPECT_NE(tools::CheckOptions(o), "") << name;
        EXPECT_THROW(tools::GenerateTqrText(o, "\n"), std::invalid_argument) << name;
    }
    EXPECT_EQ(tools::CheckOptions(GeneratorOptions{}), "");
}

}  // namespace
}  // namespace tarvo
