// Files made by the synthetic measurement generator, whose values table says
// what every station holds: the record book must show those readings and
// distances in every station block, whatever the form, unit digit, reading
// order and note lines.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "report_harness.h"
#include "tarvo/platform/utf8_path.h"
#include "tarvo/testing/run_program.h"
#include "tarvo/testing/temp_folder.h"

namespace tarvo::reports::record_book {
namespace {

using test::ExampleHeader;
using test::RecordBookReport;
using test::SheetView;

struct TruthStation {
    int run = 0, number = 0;
    std::string backPoint, forePoint;
    double B1 = 0, F1 = 0, B2 = 0, F2 = 0, distB1 = 0, distF1 = 0, distB2 = 0, distF2 = 0;
};

std::vector<TruthStation> ReadTruth(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);  // column names
    std::vector<TruthStation> stations;
    while (std::getline(in, line)) {
        std::vector<std::string> f;
        std::stringstream fields(line);
        for (std::string field; std::getline(fields, field, '\t');) {
            f.push_back(field);
        }
        if (f.size() < 15 || f[1] != "station") {
            continue;
        }
        TruthStation s;
        s.run = std::stoi(f[0]);
        s.number = std::stoi(f[2]);
        s.backPoint = f[4];
        s.forePoint = f[5];
        s.B1 = std::stod(f[6]);
        s.F1 = std::stod(f[7]);
        s.B2 = std::stod(f[8]);
        s.F2 = std::stod(f[9]);
        s.distB1 = std::stod(f[11]);
        s.distF1 = std::stod(f[12]);
        s.distB2 = std::stod(f[13]);
        s.distF2 = std::stod(f[14]);
        stations.push_back(s);
    }
    return stations;
}

std::string At(const char* column, int row) {
    return column + std::to_string(row);
}

class GeneratedRuns : public ::testing::TestWithParam<std::string> {};

TEST_P(GeneratedRuns, EveryStationShowsItsReadingsAndDistances) {
    const char* binDir = std::getenv("TARVO_BIN_DIR");
    ASSERT_NE(binDir, nullptr);
    const test_support::TempFolder folder("tarvo-generated");
    const std::filesystem::path& dir = folder.Path();
#ifdef _WIN32
    const std::filesystem::path program = std::filesystem::path(binDir) / "tarvo-generate.exe";
#else
    const std::filesystem::path program = std::filesystem::path(binDir) / "tarvo-generate";
#endif
    std::vector<std::string> arguments{"--runs", "3", "--stations", "7"};
    std::istringstream options(GetParam());
    for (std::string option; options >> option;) {
        arguments.push_back(option);
    }
    arguments.insert(arguments.end(), {"-o", platform::Utf8FromPath(dir / "runs.tqr"), "--truth",
                                       platform::Utf8FromPath(dir / "truth.tsv")});
    const test_support::ProgramResult made = test_support::RunProgram(program, arguments);
    ASSERT_EQ(made.status, 0) << made.out << made.err;

    RecordBookReport report{ExampleHeader("二等")};
    ASSERT_EQ(report.WriteFile(dir / "runs.tqr"), intake::CutResult::FinalRunHanded);
    const std::vector<TruthStation> truth = ReadTruth(dir / "truth.tsv");
    ASSERT_EQ(truth.size(), 21u);
    ASSERT_EQ(report.SheetNames().size(), 3u);

    std::map<int, double> running;  // per run
    for (const TruthStation& s : truth) {
        SCOPED_TRACE("run " + std::to_string(s.run) + " station " + std::to_string(s.number));
        const SheetView v = report.View(s.run);
        const int r = 9 + 3 * (s.number - 1);
        EXPECT_EQ(v.Number(At("A", r)), s.number);
        EXPECT_EQ(v.Number(At("B", r)), std::stod(s.backPoint));
        EXPECT_EQ(v.Number(At("B", r + 1)), std::stod(s.forePoint));
        EXPECT_NEAR(v.Number(At("E", r)), s.B1, 1e-9);
        EXPECT_NEAR(v.Number(At("F", r)), s.B2, 1e-9);
        EXPECT_NEAR(v.Number(At("E", r + 1)), s.F1, 1e-9);
        EXPECT_NEAR(v.Number(At("F", r + 1)), s.F2, 1e-9);
        EXPECT_NEAR(v.Number(At("C", r)), s.distB1, 1e-9);
        EXPECT_NEAR(v.Number(At("D", r)), s.distB2, 1e-9);
        EXPECT_NEAR(v.Number(At("C", r + 1)), s.distF1, 1e-9);
        EXPECT_NEAR(v.Number(At("D", r + 1)), s.distF2, 1e-9);
        const double mean = ((s.B1 - s.F1) + (s.B2 - s.F2)) / 2;
        running[s.run] += mean;
        // "%f" texts: six decimals.
        EXPECT_NEAR(v.Number(At("H", r + 1)), mean, 5e-7);
        EXPECT_NEAR(v.Number(At("I", r + 1)), running[s.run], 5e-7);
    }
    for (int run = 1; run <= 3; ++run) {
        EXPECT_EQ(report.View(run).Formula("G32"), "=SUM(H9:H28)") << run;
    }
}

const char* const kVariantNames[] = {"EightDigitWithNoteLines", "SixteenDigitBBFF",
                                     "MillimetreAlternating"};

std::string VariantName(const ::testing::TestParamInfo<std::string>& info) {
    return kVariantNames[info.index];
}

INSTANTIATE_TEST_SUITE_P(
    Forms, GeneratedRuns,
    ::testing::Values("--seed 11 --form 8 --unit 8 --extra-505 0.4 --extra-515 0.4",
                      "--seed 12 --form 16 --unit 6 --order BBFF",
                      "--seed 13 --form 8 --unit 0 --order BFFB/FBBF --line-end lf"),
    VariantName);

}  // namespace
}  // namespace tarvo::reports::record_book
