// Reading a whole .xls file into the model: a record-book-shaped workbook
// (bordered cells, texts, merges, a running-sum formula per station) of a
// given number of stations, written once by our writer.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "tarvo/sheet/xls_file.h"

namespace {

using namespace tarvo::sheet;

std::vector<std::uint8_t> RecordBookFile(int stations) {
    WorkbookModel book;
    book.sheets.push_back(std::make_unique<WorksheetModel>());
    WorksheetModel& s = *book.sheets.back();
    s.name = "记录";
    CellFormat boxed;
    boxed.left = boxed.right = boxed.top = boxed.bottom = {LineStyle::Thin, std::nullopt};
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
        s.CellAt(r, 1).value = "测站" + std::to_string(st);
        s.merges.push_back(CellArea{r, 1, r + 2, 1});
        Cell& f = s.CellAt(r + 2, 12);
        f.formula = std::make_shared<Formula>();
        f.formula->tokens = ParseFormula("=SUM(C4:C" + std::to_string(r + 2) + ")");
    }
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
