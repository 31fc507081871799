// Surveys from the measurement generator, written as CW reports and read
// back: every station's cells and the run totals agree with the values the
// generator put into the lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cw_sheet_helpers.h"
#include "cw_test_files.h"
#include "tarvo/intake/run_cutting.h"
#include "tarvo/platform/utf8_path.h"
#include "tarvo/reports/cw/cw_sheet_layout.h"
#include "tarvo/reports/cw/cw_writer.h"
#include "tarvo/sheet/xls_file.h"
#include "tarvo/tools/measurement_generator.h"

namespace tarvo::reports::cw {
namespace {

using testing::NumberAt;
using testing::TextAt;

constexpr int A = 1, B = 2, D = 4, G = 7, H = 8, I = 9, J = 10;
constexpr double kClose = 1e-6;

class CwGenerated : public ::testing::Test {
  protected:
    void SetUp() override { testing::SaveTemplateInto(folder_.Path()); }

    // Writes every run of the survey into "run<k>.xls".
    tools::SurveyTruth WriteSurvey(const tools::GeneratorOptions& options) {
        tools::SurveyTruth truth;
        const std::string text = tools::GenerateTqrText(options, "\r\n", &truth);
        for (int k = 1; k <= options.runs; ++k) {
            prompts_.saveAnswers.push_back(folder_.File("run" + std::to_string(k) + ".xls"));
        }
        WriterEnvironment env{header_, prompts_, folder_.Path(),
                              [this](const std::string& path) { outputPath_ = path; }};
        intake::CutRunsCallbacks callbacks;
        callbacks.consumeRun = [&](intake::RunLines& lines, int runNumber, bool) {
            WriteCwReport(env, lines, runNumber);
        };
        intake::CutRunsFromBytes(text, callbacks);
        return truth;
    }

    sheet::WorkbookModel Report(int run) {
        return sheet::xls::ReadWorkbookFile(
            platform::PathFromUtf8(folder_.File("run" + std::to_string(run) + ".xls")));
    }

    // Checks the first `count` stations of a run against the generator's values.
    static void ExpectStations(const sheet::WorkbookModel& book, const tools::RunTruth& run,
                               std::size_t count) {
        const sheet::WorksheetModel& record = *book.sheets.at(1);
        double heightSum = 0, diffSum = 0, back = 0, fore = 0, b1 = 0, f1 = 0, b2 = 0, f2 = 0;
        for (std::size_t k = 0; k < count; ++k) {
            const tools::StationTruth& s = run.stations.at(k);
            SCOPED_TRACE("station " + std::to_string(s.number));
            const int r = CwStationRow(s.number);
            const double mean = ((s.B1 - s.F1) + (s.B2 - s.F2)) / 2;
            const double distanceDiff = ((s.distB1 - s.distF1) + (s.distB2 - s.distF2)) / 2;
            heightSum += mean;
            diffSum += distanceDiff;
            back += (s.distB1 + s.distB2) / 2;
            fore += (s.distF1 + s.distF2) / 2;
            b1 += s.B1;
            f1 += s.F1;
            b2 += s.B2;
            f2 += s.F2;
            EXPECT_EQ(NumberAt(record, r, A), s.number);
            EXPECT_NEAR(NumberAt(record, r, G), s.B1 * 10000, kClose);
            EXPECT_NEAR(NumberAt(record, r, H), s.B2 * 10000, kClose);
            EXPECT_NEAR(NumberAt(record, r, I), (s.B1 - s.B2) * 10000, kClose);
            EXPECT_NEAR(NumberAt(record, r + 1, G), s.F1 * 10000, kClose);
            EXPECT_NEAR(NumberAt(record, r + 1, H), s.F2 * 10000, kClose);
            EXPECT_NEAR(NumberAt(record, r + 1, I), (s.F1 - s.F2) * 10000, kClose);
            EXPECT_NEAR(NumberAt(record, r + 2, B), (s.distB1 + s.distB2) / 2, kClose);
            EXPECT_NEAR(NumberAt(record, r + 2, D), (s.distF1 + s.distF2) / 2, kClose);
            EXPECT_NEAR(NumberAt(record, r + 2, G), (s.B1 - s.F1) * 10000, kClose);
            EXPECT_NEAR(NumberAt(record, r + 2, H), (s.B2 - s.F2) * 10000, kClose);
            EXPECT_NEAR(NumberAt(record, r + 3, B), distanceDiff, kClose);
            EXPECT_NEAR(NumberAt(record, r + 3, D), diffSum, kClose);
            EXPECT_NEAR(NumberAt(record, r + 3, G), mean * 10000, kClose);
            EXPECT_NEAR(NumberAt(record, r + 3, H), heightSum * 10000, kClose);
        }
        const int stations = static_cast<int>(count);
        EXPECT_EQ(TextAt(record, kCwFirstBlockRow + CwRowsInserted(stations), A), "以下空白");

        const sheet::WorksheetModel& summary = *book.sheets.at(2);
        EXPECT_EQ(NumberAt(summary, 10, A), stations);
        EXPECT_NEAR(NumberAt(summary, 12, B), back, kClose);
        EXPECT_NEAR(NumberAt(summary, 12, D), fore, kClose);
        EXPECT_NEAR(NumberAt(summary, 4, H), (back + fore) * 0.001, kClose);
        EXPECT_NEAR(NumberAt(summary, 10, H), b1, kClose);
        EXPECT_NEAR(NumberAt(summary, 11, J), f2, kClose);
        EXPECT_NEAR(NumberAt(summary, 13, H), ((b1 - f1) + (b2 - f2)) / 2, kClose);
    }

    testing::ScratchFolder folder_;
    ReportHeader header_;
    testing::ScriptedPrompts prompts_;
    std::string outputPath_;
};

TEST_F(CwGenerated, SixteenDigitSurveyOfThreeRunsInAlternatingOrder) {
    tools::GeneratorOptions options;
    options.seed = 7;
    options.runs = 3;
    options.stationsPerRun = 23;
    options.form = tools::DigitForm::Sixteen;
    options.unitDigit = 6;
    options.readingOrder = "BFFB/FBBF";
    const tools::SurveyTruth truth = WriteSurvey(options);
    ASSERT_EQ(truth.runs.size(), 3u);
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE("run " + std::to_string(k));
        ExpectStations(Report(k), truth.runs[k - 1], truth.runs[k - 1].stations.size());
    }
}

TEST_F(CwGenerated, RunsEndAtTheirFirstStopLine) {
    tools::GeneratorOptions options;
    options.seed = 11;
    options.runs = 4;
    options.stationsPerRun = 30;
    options.rate515 = 0.08;
    const tools::SurveyTruth truth = WriteSurvey(options);
    int stopped = 0;
    for (int k = 1; k <= options.runs; ++k) {
        SCOPED_TRACE("run " + std::to_string(k));
        const tools::RunTruth& run = truth.runs.at(k - 1);
        std::size_t written = run.stations.size();
        for (const tools::ExtraLineTruth& extra : run.extras) {
            if (extra.kind == "515.") {
                written = 0;
                while (written < run.stations.size() &&
                       run.stations[written].closingLine < extra.line) {
                    ++written;
                }
                ++stopped;
                break;
            }
        }
        ExpectStations(Report(k), run, written);
    }
    EXPECT_GT(stopped, 0);  // the seed gives runs that stop early
}

}  // namespace
}  // namespace tarvo::reports::cw
