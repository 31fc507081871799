// Format 1 speed: decoding and evaluating the stations of a run alone, and
// the whole run written into the template's sheet in memory (three row
// inserts, a merge, about twenty formatted values and 27 bordered cells per
// station), for both grade groups. The time per station should stay flat.
#include <benchmark/benchmark.h>

#include <string>

#include "tarvo/bench/workloads.h"
#include "tarvo/reports/record_book/record_book_station.h"
#include "tarvo/reports/record_book/record_book_template.h"
#include "tarvo/reports/record_book/record_book_writer.h"

namespace {

using namespace tarvo;
using namespace tarvo::reports::record_book;

void BM_RecordBookEvaluate(benchmark::State& state) {
    const intake::RunLines lines = bench::GeneratedRun(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        RecordBookTotals totals;
        WalkRecordBookStations(lines, GradeGroup::ThirdFourthOrder, totals,
                               [](const RecordBookStation& station, RecordBookTotals& running) {
                                   AdvanceTotals(running, station);
                               });
        benchmark::DoNotOptimize(totals.runningHeight);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RecordBookEvaluate)->Arg(1000)->Arg(16000)->Unit(benchmark::kMillisecond);

// One run into the template's "sheet1"; range(1) picks the grade.
void BM_RecordBookFillSheet(benchmark::State& state) {
    const intake::RunLines lines = bench::GeneratedRun(static_cast<int>(state.range(0)));
    reports::ReportHeader header;
    header.grade = state.range(1) == 2 ? "二等" : "三等";
    state.SetLabel(header.grade);
    for (auto _ : state) {
        sheet::SpreadsheetContext context;
        sheet::StartApplication(context.application);
        context.workbooks = context.application.GetWorkbooks();
        context.workbook = BuildTemplate(context.workbooks);
        context.worksheets = context.workbook.GetWorksheets();
        context.worksheet = context.worksheets.GetSheet(std::string("sheet1"));
        int sheetNumber = 1;
        RecordBookTarget target{context, sheetNumber, header};
        intake::RunLines run = lines;
        WriteRecordBookRun(target, run, 1, true);
        benchmark::DoNotOptimize(context.worksheet.Model().rows.size());
        context.application.QuitApplication();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RecordBookFillSheet)
    ->ArgsProduct({{1000, 4000, 16000}, {2, 3}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
