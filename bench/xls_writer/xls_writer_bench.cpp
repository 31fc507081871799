// Encoding a whole workbook to .xls bytes: a record book of many stations
// (numbers, texts, formulas, borders, merges), one of many sheets saved
// with and without a pool, and a plain grid of numbers.
// bytes_per_second is the size of the file made, so it reads as the
// writer's speed per megabyte of output.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "tarvo/bench/workloads.h"
#include "tarvo/platform/job_pool.h"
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

// Sheets of record-book shape, each made alike (so their format ids agree)
// and moved into one workbook.
WorkbookModel RecordBookSheets(int sheets, int stations) {
    WorkbookModel book = tarvo::bench::RecordBookShapedWorkbook(stations);
    for (int i = 1; i < sheets; ++i) {
        WorkbookModel more = tarvo::bench::RecordBookShapedWorkbook(stations);
        book.sheets.push_back(std::move(more.sheets.front()));
        book.sheets.back()->name += std::to_string(i + 1);
    }
    return book;
}

// 20 sheets of 5,000 stations (the large record book's shape) saved to a
// file in the temporary folder (on a memory file system the flush costs
// nothing and the figure is the save's own work: recalculation, survey,
// encoding and the copy into the file); the argument is the pool's worker
// count, 0 for none (all on the calling thread).
void BM_SaveSheetsOnPool(benchmark::State& state) {
    WorkbookModel book = RecordBookSheets(20, 5000);
    const auto workers = static_cast<unsigned>(state.range(0));
    std::unique_ptr<tarvo::platform::JobPool> pool;
    if (workers > 0)
        pool = std::make_unique<tarvo::platform::JobPool>(workers);
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("tarvo-bench-" + std::to_string(workers) + ".xls");
    for (auto _ : state) {
        xls::SaveWorkbookFile(book, path, pool.get());
    }
    const auto bytes = std::filesystem::file_size(path);
    std::filesystem::remove(path);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_SaveSheetsOnPool)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Arg(15)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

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
