// The engine under the operation sequences of the record-book layouts, for
// growing station counts: the time per station should stay flat.
#include <benchmark/benchmark.h>

#include <string>

#include "tarvo/sheet/spreadsheet.h"

namespace tarvo::sheet {
namespace {

// A tail below the stations, as a template's rows below the first block.
void WriteTail(Worksheet& sheet, int firstRow) {
    Range cells = sheet.GetCells();
    for (int row = firstRow; row < firstRow + 6; ++row) {
        for (int column = 1; column <= 9; ++column) {
            cells.SetCell(row, column, std::string("尾"));
            cells.GetCell(row, column).DrawBorderAround(1, 2, -4105);
        }
    }
    cells.GetCell(firstRow, 1).Resize(4, 1).Merge();
}

// Four rows a station above the tail, merges, 36 bordered cells, a heading
// block and the whole sheet wrapped after every tenth station.
void CwLikeRun(Worksheet& sheet, int stations) {
    int blockRow = 12;
    for (int n = 1; n <= stations; ++n) {
        const std::string a = "A" + std::to_string(blockRow);
        Range row = sheet.GetRange(a, a).GetEntireRow();
        for (int i = 0; i < 4; ++i) {
            row.InsertCells(i == 0 ? -4121 : 1);
        }
        Range cells = sheet.GetCells();
        for (int r = blockRow; r < blockRow + 4; ++r) {
            cells.GetCell(r, 2).Resize(1, 2).Merge();
            cells.GetCell(r, 4).Resize(1, 2).Merge();
        }
        sheet.GetRange(a, a).Resize(4, 1).Merge();
        cells.SetCell(blockRow, 1, std::to_string(n));
        for (int r = blockRow; r < blockRow + 4; ++r) {
            for (int c = 6; c <= 9; ++c) {
                cells.SetCell(r, c, 14371.9 + r + c);
            }
        }
        for (int r = blockRow; r < blockRow + 4; ++r) {
            for (int c = 1; c <= 9; ++c) {
                cells.GetCell(r, c).DrawBorderAround(1, 2, -4105);
            }
        }
        blockRow += 4;
        if (n % 10 == 9) {
            for (int i = 0; i < 4; ++i) {
                row.InsertCells(1);
            }
            cells.GetCell(blockRow, 1).Resize(4, 1).Merge();
            cells.GetCell(blockRow, 7).Resize(1, 2).Merge();
            cells.SetWrapText(1);
            cells.SetCell(blockRow, 1, std::string("测站编号"));
            blockRow += 4;
        }
    }
}

// Three rows a station above the section summary, a running SUM per station.
void RecordBookLikeRun(Worksheet& sheet, int stations) {
    int r = 9;
    for (int n = 1; n <= stations; ++n) {
        const std::string a = "A" + std::to_string(r);
        Range row = sheet.GetRange(a, a).GetEntireRow();
        for (int i = 0; i < 3; ++i) {
            row.InsertCells(i == 0 ? -4121 : 1);
        }
        sheet.GetRange(a, a).Resize(3, 1).Merge();
        Range cells = sheet.GetCells();
        cells.SetCell(r, 1, std::to_string(n));
        for (int c = 3; c <= 7; ++c) {
            Range cell = cells.GetCell(r, c);
            cell.SetNumberFormat("0.000");
            cell.SetCell(1, 1, 1.234 + c);
        }
        cells.GetCell(r + 1, 8).SetNumberFormat("0.0000");
        cells.SetCell(r + 1, 8, 0.0123 * (n % 7) - 0.03);
        const std::string i = "I" + std::to_string(r + 1);
        Range sum = sheet.GetRange(i, i);
        sum.SetFormula("=SUM(H9:H" + std::to_string(r + 1) + ")");
        sum.SetNumberFormat("0.0000");
        for (int rr = r; rr <= r + 2; ++rr) {
            for (int c = 1; c <= 9; ++c) {
                cells.GetCell(rr, c).DrawBorderAround(1, 2, -4105);
            }
        }
        r += 3;
    }
    const std::string g = "G" + std::to_string(r + 2);
    sheet.GetRange(g, g).SetFormula("=SUM(H9:H" + std::to_string(r - 2) + ")");
}

void BM_CwLikeRun(benchmark::State& state) {
    const int stations = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Application app;
        StartApplication(app);
        Workbook book = app.GetWorkbooks().AddWorkbook();
        Worksheet sheet = book.GetWorksheets().GetSheet(1);
        WriteTail(sheet, 12);
        CwLikeRun(sheet, stations);
        book.Model().Recalculate();
        benchmark::DoNotOptimize(book.Model().sheets.size());
    }
    state.SetItemsProcessed(state.iterations() * stations);
}
BENCHMARK(BM_CwLikeRun)->Arg(1000)->Arg(4000)->Arg(12000)->Unit(benchmark::kMillisecond);

void BM_RecordBookLikeRun(benchmark::State& state) {
    const int stations = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Application app;
        StartApplication(app);
        Workbook book = app.GetWorkbooks().AddWorkbook();
        Worksheet sheet = book.GetWorksheets().GetSheet(1);
        WriteTail(sheet, 9);
        RecordBookLikeRun(sheet, stations);
        book.Model().Recalculate();
        benchmark::DoNotOptimize(book.Model().sheets.size());
    }
    state.SetItemsProcessed(state.iterations() * stations);
}
BENCHMARK(BM_RecordBookLikeRun)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarvo::sheet
