// Throughput of run cutting and of the two decodings over generated files.
#include <benchmark/benchmark.h>

#include "tarvo/intake/record_syntax.h"
#include "tarvo/intake/run_cutting.h"
#include "tarvo/tools/measurement_generator.h"

namespace {

using namespace tarvo;

// About a million lines: 20 runs of 10000 double-read stations.
const std::string& LargeFile() {
    static const std::string text = [] {
        tools::GeneratorOptions options;
        options.runs = 20;
        options.stationsPerRun = 10000;
        return tools::GenerateTqrText(options, "\r\n");
    }();
    return text;
}

void BM_CutRunsFromBytes(benchmark::State& state) {
    const std::string& text = LargeFile();
    for (auto _ : state) {
        std::size_t lines = 0;
        intake::CutRunsCallbacks callbacks;
        callbacks.consumeRun = [&](intake::RunLines& run, int, bool) { lines += run.size(); };
        intake::CutRunsFromBytes(text, callbacks);
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_CutRunsFromBytes)->Unit(benchmark::kMillisecond);

std::vector<std::string> SampleLines() {
    std::vector<std::string> lines;
    tools::GeneratorOptions options;
    options.stationsPerRun = 2000;
    tools::GenerateSurvey(options, [&](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

void BM_ColumnDecode(benchmark::State& state) {
    const std::vector<std::string> lines = SampleLines();
    for (auto _ : state) {
        intake::ReadingSlots slots;
        for (const std::string& line : lines) {
            slots.Store(intake::ColumnDecodeReadingLine(line));
        }
        benchmark::DoNotOptimize(slots);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * lines.size()));
}
BENCHMARK(BM_ColumnDecode);

void BM_WordDecode(benchmark::State& state) {
    const std::vector<std::string> lines = SampleLines();
    std::vector<std::string> words(10);
    for (auto _ : state) {
        double sum = 0;
        int count = 0;
        for (const std::string& line : lines) {
            const std::string normalised = intake::NormaliseLine(line);
            intake::ClassifyFormat3Line(normalised);
            intake::SplitWords(normalised, words, count);
            sum += intake::WordValue(intake::WordByNumber(words, count, 3));
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * lines.size()));
}
BENCHMARK(BM_WordDecode);

}  // namespace
