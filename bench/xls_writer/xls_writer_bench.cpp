// Encoding a whole workbook to .xls bytes: a record book of many stations
// (numbers, texts, formulas, borders, merges) and a plain grid of numbers.
// bytes_per_second is the size of the file made, so it reads as the
// writer's speed per megabyte of output.
#include <benchmark/benchmark.h>

#include <memory>

#include "tarvo/sheet/xls_file.h"

namespace {

using namespace tarvo::sheet;

// Three rows per station with bordered, formatted cells, a SUM formula and a
// merged point-name cell: the shape of a record book.
WorkbookModel RecordBookLike(int stations) {
    WorkbookModel book;
    book.sheets.push_back(std::make_unique<WorksheetModel>());
    WorksheetModel& s = *book.sheets.back();
    s.name = "记录";
    CellFormat boxed;
    boxed.left = boxed.right = boxed.top = boxed.bottom = {LineStyle::Thin, std::nullopt};
    boxed.horizontal = HorizontalAlignment::Centre;
    boxed.vertical = VerticalAlignment::Centre;
    boxed.numberFormat = "0.00000";
    const FormatId box = book.formats.Intern(boxed);
    for (int st = 0; st < stations; ++st) {
        const int r = 4 + 3 * st;
        for (int k = 0; k < 3; ++k) {
            for (int c = 1; c <= 12; ++c) {
                Cell& cell = s.CellAt(r + k, c);
                cell.format = box;
                if (c > 2)
                    cell.value = 1.23456 + st * 0.001 + c;
            }
        }
        s.CellAt(r, 1).value = std::string("BM") + std::to_string(st);
        s.merges.push_back(CellArea{r, 1, r + 2, 1});
        Cell& f = s.CellAt(r + 2, 12);
        f.formula = std::make_shared<Formula>(
            Formula{ParseFormula("=SUM(C" + std::to_string(r) + ":K" + std::to_string(r + 1) + ")"),
                    Value{}});
    }
    return book;
}

WorkbookModel NumberGrid(int rows) {
    WorkbookModel book;
    book.sheets.push_back(std::make_unique<WorksheetModel>());
    WorksheetModel& s = *book.sheets.back();
    s.name = "Sheet1";
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= 8; ++c)
            s.CellAt(r, c).value = r * 1.001 + c;
    }
    return book;
}

void BM_EncodeRecordBook(benchmark::State& state) {
    WorkbookModel book = RecordBookLike(static_cast<int>(state.range(0)));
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
