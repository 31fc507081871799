// Reading a whole .xls file into the model: a record-book-shaped workbook
// (bordered cells, texts, merges, a sum formula per station) of a
// given number of stations, written once by our writer.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "tarvo/bench/workloads.h"
#include "tarvo/sheet/xls_file.h"

namespace {

using namespace tarvo::sheet;

std::vector<std::uint8_t> RecordBookFile(int stations) {
    WorkbookModel book = tarvo::bench::RecordBookShapedWorkbook(stations);
    return xls::EncodeWorkbook(book);
}

void ReadRecordBook(benchmark::State& state) {
    const auto file = RecordBookFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        WorkbookModel book = xls::DecodeWorkbook(file, "bench.xls");
        benchmark::DoNotOptimize(book.sheets.front()->rows.size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}
BENCHMARK(ReadRecordBook)->Arg(100)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
