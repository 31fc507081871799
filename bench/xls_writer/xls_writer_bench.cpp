// Encoding a whole workbook to .xls bytes: a record book of many stations
// (numbers, texts, formulas, borders, merges) and a plain grid of numbers.
// bytes_per_second is the size of the file made, so it reads as the
// writer's speed per megabyte of output.
#include <benchmark/benchmark.h>

#include <memory>

#include "tarvo/bench/workloads.h"
#include "tarvo/sheet/xls_file.h"

namespace {

using namespace tarvo::sheet;

WorkbookModel NumberGrid(int rows) {
    WorkbookModel book;
    book.sheets.push_back(std::make_unique<WorksheetModel>());
    WorksheetModel& s = *book.sheets.back();
    s.name = "Sheet1";
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= 8; ++c)
            s.CellAt(r, c).SetNumber(r * 1.001 + c);
    }
    return book;
}

void BM_EncodeRecordBook(benchmark::State& state) {
    WorkbookModel book = tarvo::bench::RecordBookShapedWorkbook(static_cast<int>(state.range(0)));
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = xls::EncodeWorkbook(book).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["file_bytes"] = static_cast<double>(bytes);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_EncodeRecordBook)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_EncodeNumberGrid(benchmark::State& state) {
    WorkbookModel book = NumberGrid(static_cast<int>(state.range(0)));
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = xls::EncodeWorkbook(book).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * 8);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_EncodeNumberGrid)->Arg(60000)->Unit(benchmark::kMillisecond);

}  // namespace
