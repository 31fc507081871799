// Format 3 speed: the line walk alone, and the walk filling the template's
// sheet in memory (two row inserts and nine merges per point).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "tarvo/reports/format3/format3_template.h"
#include "tarvo/reports/format3/format3_walk.h"
#include "tarvo/reports/format3/worksheet_row_sink.h"
#include "tarvo/tools/measurement_generator.h"

namespace {

using namespace tarvo;

// One run of single-read stations with up to two intermediate points each.
intake::RunLines RunOf(int stations) {
    intake::RunLines lines;
    tools::GeneratorOptions options;
    options.stationsPerRun = stations;
    options.mode = tools::StationMode::SingleRead;
    options.maxIntermediates = 2;
    tools::GenerateSurvey(options, [&](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

class NullSink : public reports::format3::RowSink {
  public:
    void PrepareRowPair(int) override { ++pairs; }
    void PutCell(int, int, const std::string& text) override { bytes += text.size(); }
    long long pairs = 0;
    long long bytes = 0;
};

void BM_Format3Walk(benchmark::State& state) {
    const intake::RunLines lines = RunOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        NullSink sink;
        reports::format3::WalkFormat3Run(lines, sink);
        benchmark::DoNotOptimize(sink.bytes);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lines.size()));
}
BENCHMARK(BM_Format3Walk)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_Format3FillSheet(benchmark::State& state) {
    const intake::RunLines lines = RunOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        sheet::Application app;
        sheet::StartApplication(app);
        sheet::Workbooks books = app.GetWorkbooks();
        sheet::Workbook book = reports::format3::BuildTemplate(books);
        reports::format3::WorksheetRowSink sink(
            book.GetWorksheets().GetSheet(std::string("Sheet1")));
        reports::format3::WalkFormat3Run(lines, sink);
        sink.Release();
        app.QuitApplication();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lines.size()));
}
BENCHMARK(BM_Format3FillSheet)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
