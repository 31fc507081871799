// The line walk over whole generated surveys: every station, intermediate
// point and start point lands in its row pair with the values the generator
// wrote, in every word form and unit.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "tarvo/intake/run_cutting.h"
#include "tarvo/reports/format3/format3_walk.h"
#include "tarvo/tools/measurement_generator.h"

namespace tarvo::reports::format3 {
namespace {

// The last text written to each cell, and the pairs prepared, in order.
class CellMap : public RowSink {
  public:
    void PrepareRowPair(int row) override { pairs.push_back(row); }
    void PutCell(int row, int column, const std::string& text) override {
        cells[{row, column}] = text;
    }
    std::string At(int row, int column) const {
        const auto it = cells.find({row, column});
        return it == cells.end() ? "<none>" : it->second;
    }
    std::map<std::pair<int, int>, std::string> cells;
    std::vector<int> pairs;
};

struct Survey {
    std::vector<CellMap> runs;
    tools::SurveyTruth truth;
};

Survey WalkGenerated(const tools::GeneratorOptions& options) {
    Survey survey;
    const std::string text = tools::GenerateTqrText(options, "\r\n", &survey.truth);
    intake::CutRunsCallbacks callbacks;
    callbacks.consumeRun = [&](intake::RunLines& lines, int, bool) {
        survey.runs.emplace_back();
        WalkFormat3Run(lines, survey.runs.back());
    };
    intake::CutRunsFromBytes(text, callbacks);
    return survey;
}

void ExpectNear(const std::string& text, double expected, const std::string& what) {
    ASSERT_NE(text, "<none>") << what;
    EXPECT_NEAR(std::stod(text), expected, 1.01e-5) << what;
}

void CheckRun(const CellMap& sheet, const tools::RunTruth& run, bool doubleRead) {
    EXPECT_EQ(sheet.At(kStartPointRow, kHeightColumn), FormatMetres(run.startHeight));
    int row = kFirstPointRow;
    int backRow = kStartPointRow;
    std::size_t pair = 0;
    for (const tools::StationTruth& station : run.stations) {
        const std::string number = std::to_string(station.number);
        for (const tools::IntermediateTruth& point : station.intermediates) {
            SCOPED_TRACE("intermediate " + point.point + " of station " + number);
            ASSERT_LT(pair, sheet.pairs.size());
            EXPECT_EQ(sheet.pairs[pair++], row);
            EXPECT_EQ(sheet.At(row, kPointColumn), point.point);
            EXPECT_EQ(sheet.At(row, kIntermediateColumn), FormatMetres(point.reading));
            EXPECT_EQ(sheet.At(row, kHeightColumn), FormatMetres(point.height));
            row += 2;
        }
        SCOPED_TRACE("station " + number);
        ASSERT_LT(pair, sheet.pairs.size());
        EXPECT_EQ(sheet.pairs[pair++], row);
        EXPECT_EQ(sheet.At(row, kStationColumn), number);
        EXPECT_EQ(sheet.At(row, kPointColumn), station.forePoint);
        EXPECT_EQ(sheet.At(backRow, kPointColumn), station.backPoint);
        EXPECT_EQ(sheet.At(backRow, kBackReadingColumn), FormatMetres(station.B1));
        EXPECT_EQ(sheet.At(backRow + 1, kBackReadingColumn), FormatMetres(station.B2));
        EXPECT_EQ(sheet.At(row, kForeReadingColumn), FormatMetres(station.F1));
        EXPECT_EQ(sheet.At(row + 1, kForeReadingColumn), FormatMetres(station.F2));
        EXPECT_EQ(sheet.At(row, kHeightColumn), FormatMetres(station.height));
        const double meanBack = doubleRead ? (station.B1 + station.B2) / 2 : station.B1;
        const double meanFore = doubleRead ? (station.F1 + station.F2) / 2 : station.F1;
        ExpectNear(sheet.At(row, kHeightDiffColumn), meanBack - meanFore, "height difference");
        if (doubleRead) {
            ExpectNear(sheet.At(backRow, kBackMeanColumn), meanBack, "back mean");
            ExpectNear(sheet.At(row, kForeMeanColumn), meanFore, "fore mean");
        }
        backRow = row;
        row += 2;
    }
    EXPECT_EQ(pair, sheet.pairs.size());
}

TEST(Format3Generated, EveryPointLandsInItsRowPairWithTheWrittenValues) {
    struct Case {
        tools::StationMode mode;
        tools::DigitForm form;
        int unit;
        std::string order;
        double rate374;
    };
    for (const Case& c : {
             Case{tools::StationMode::DoubleRead, tools::DigitForm::Eight, 8, "BFFB", 0.0},
             Case{tools::StationMode::DoubleRead, tools::DigitForm::Sixteen, 6, "BBFF/FFBB", 0.3},
             Case{tools::StationMode::SingleRead, tools::DigitForm::Eight, 0, "BFFB", 0.3},
             Case{tools::StationMode::SingleRead, tools::DigitForm::Sixteen, 8, "BFFB", 0.0},
         }) {
        tools::GeneratorOptions options;
        options.seed = 7;
        options.runs = 3;
        options.stationsPerRun = 12;
        options.mode = c.mode;
        options.form = c.form;
        options.unitDigit = c.unit;
        options.readingOrder = c.order;
        options.maxIntermediates = c.mode == tools::StationMode::SingleRead ? 3 : 0;
        options.rate374 = c.rate374;
        SCOPED_TRACE(testing::Message() << "unit " << c.unit << " order " << c.order);
        const Survey survey = WalkGenerated(options);
        ASSERT_EQ(survey.runs.size(), survey.truth.runs.size());
        for (std::size_t r = 0; r < survey.runs.size(); ++r) {
            SCOPED_TRACE("run " + std::to_string(r + 1));
            CheckRun(survey.runs[r], survey.truth.runs[r],
                     c.mode == tools::StationMode::DoubleRead);
        }
    }
}

}  // namespace
}  // namespace tarvo::reports::format3
