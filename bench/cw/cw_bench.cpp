// CW speed: the station walk alone, the walk filling the record sheet in
// memory (four row inserts, eleven merges and 36 frames per station), and a
// whole run from template to saved file.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>
#include <string>

#include "tarvo/bench/workloads.h"
#include "tarvo/platform/utf8_path.h"
#include "tarvo/reports/cw/cw_sheet_layout.h"
#include "tarvo/reports/cw/cw_station_walk.h"
#include "tarvo/reports/cw/cw_template.h"
#include "tarvo/reports/cw/cw_writer.h"
#include "tarvo/testing/scripted_prompts.h"

namespace {

using namespace tarvo;
using namespace tarvo::reports::cw;

void BM_CwWalk(benchmark::State& state) {
    const intake::RunLines lines = bench::GeneratedRun(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CwStationWalk walk;
        CwRunTotals totals;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (auto station = walk.Feed(i, lines[i])) {
                EvaluateCwStation(*station, totals);
                ++totals.nextNumber;
            }
        }
        benchmark::DoNotOptimize(totals.heightDiffSum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CwWalk)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_CwFillRecordSheet(benchmark::State& state) {
    const intake::RunLines lines = bench::GeneratedRun(static_cast<int>(state.range(0)));
    const reports::ReportHeader header;
    for (auto _ : state) {
        sheet::Application app;
        sheet::StartApplication(app);
        sheet::Workbooks books = app.GetWorkbooks();
        sheet::Workbook book = BuildTemplate(books);
        sheet::Worksheet record = book.GetWorksheets().GetSheet(std::string(kCwRecordSheetName));
        CwStationWalk walk;
        CwRunTotals totals;
        int blockRow = kCwFirstBlockRow;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (auto station = walk.Feed(i, lines[i])) {
                EvaluateCwStation(*station, totals);
                blockRow = WriteCwStation(record, *station, totals, header, blockRow);
                ++totals.nextNumber;
            }
        }
        benchmark::DoNotOptimize(blockRow);
        app.QuitApplication();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CwFillRecordSheet)->Arg(1000)->Arg(5000)->Arg(14000)->Unit(benchmark::kMillisecond);

void BM_CwReportToFile(benchmark::State& state) {
    const intake::RunLines lines = bench::GeneratedRun(static_cast<int>(state.range(0)));
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "tarvo-cw-bench";
    std::filesystem::create_directories(folder);
    {
        sheet::Application app;
        sheet::StartApplication(app);
        sheet::Workbooks books = app.GetWorkbooks();
        BuildTemplate(books).GetWorksheets().GetSheet(1).SaveSheetAs(
            folder / platform::PathFromUtf8(reports::kCwTemplate));
        app.QuitApplication();
    }
    // Every save dialog answers the same file; the header is never asked.
    test_support::ScriptedPrompts prompts;
    prompts.standingSave =
        [report = platform::Utf8FromPath(folder / "report.xls")](const reports::SaveFileRequest&) {
            return std::optional<std::string>(report);
        };
    const reports::ReportHeader header;
    std::string outputPath;
    reports::WriterEnvironment env{header, prompts, folder,
                                   [&outputPath](const std::string& path) { outputPath = path; }};
    for (auto _ : state) {
        WriteCwReport(env, lines, 1);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_CwReportToFile)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
