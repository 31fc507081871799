// The engine's hot operations one by one, each on a sheet that already holds
// `range(0)` rows of bordered, merged stations: setting cells (numbers and
// typed texts), number formats, borders around single cells, merging and
// inserting rows above a tail. The time per operation should not depend on
// how long the sheet is.
#include <benchmark/benchmark.h>

#include <string>

#include "tarvo/sheet/spreadsheet.h"

namespace tarvo::sheet {
namespace {

// A sheet of `rows` filled rows (nine bordered number cells each, a merged
// three-row area in column A every third row) with a six-row tail below.
struct LongSheet {
    Application app;
    Workbook book;
    Worksheet sheet;
    int tailRow = 0;

    explicit LongSheet(int rows) {
        StartApplication(app);
        book = app.GetWorkbooks().AddWorkbook();
        sheet = book.GetWorksheets().GetSheet(1);
        Range cells = sheet.GetCells();
        for (int r = 1; r <= rows; ++r) {
            for (int c = 1; c <= 9; ++c) {
                cells.SetCell(r, c, 1.25 * r + c);
                cells.GetCell(r, c).DrawBorderAround(1, 2, -4105);
            }
            if (r % 3 == 1 && r + 2 <= rows) {
                cells.GetCell(r, 1).Resize(3, 1).Merge();
            }
        }
        tailRow = rows + 1;
        for (int r = tailRow; r < tailRow + 6; ++r) {
            cells.SetCell(r, 1, std::string("尾"));
        }
        cells.GetCell(tailRow, 1).Resize(4, 1).Merge();
    }
};

constexpr int kOpsPerIteration = 900;  // 100 rows of nine cells

void BM_SetCellNumbers(benchmark::State& state) {
    LongSheet s(static_cast<int>(state.range(0)));
    Range cells = s.sheet.GetCells();
    for (auto _ : state) {
        for (int i = 0; i < kOpsPerIteration; ++i) {
            cells.SetCell(s.tailRow - 100 + i / 9, 1 + i % 9, 14371.9 + i);
        }
    }
    state.SetItemsProcessed(state.iterations() * kOpsPerIteration);
}

void BM_SetCellTypedTexts(benchmark::State& state) {
    LongSheet s(static_cast<int>(state.range(0)));
    Range cells = s.sheet.GetCells();
    const std::string texts[] = {"1.234560", "-0.000412", "BM12", "0012", "测站"};
    for (auto _ : state) {
        for (int i = 0; i < kOpsPerIteration; ++i) {
            cells.SetCell(s.tailRow - 100 + i / 9, 1 + i % 9, texts[i % 5]);
        }
    }
    state.SetItemsProcessed(state.iterations() * kOpsPerIteration);
}

// A cell handle made and dropped: what every per-cell operation starts with.
void BM_GetCellHandle(benchmark::State& state) {
    LongSheet s(static_cast<int>(state.range(0)));
    Range cells = s.sheet.GetCells();
    for (auto _ : state) {
        for (int i = 0; i < kOpsPerIteration; ++i) {
            Range cell = cells.GetCell(s.tailRow - 100 + i / 9, 1 + i % 9);
            benchmark::DoNotOptimize(cell);
        }
    }
    state.SetItemsProcessed(state.iterations() * kOpsPerIteration);
}

void BM_NumberFormatCell(benchmark::State& state) {
    LongSheet s(static_cast<int>(state.range(0)));
    Range cells = s.sheet.GetCells();
    const char* formats[] = {"0.0", "0.00000", "0.00", "0.0000"};
    for (auto _ : state) {
        for (int i = 0; i < kOpsPerIteration; ++i) {
            cells.GetCell(s.tailRow - 100 + i / 9, 1 + i % 9).SetNumberFormat(formats[i % 4]);
        }
    }
    state.SetItemsProcessed(state.iterations() * kOpsPerIteration);
}

void BM_BorderAroundCell(benchmark::State& state) {
    LongSheet s(static_cast<int>(state.range(0)));
    Range cells = s.sheet.GetCells();
    for (auto _ : state) {
        for (int i = 0; i < kOpsPerIteration; ++i) {
            // Alternating weights, so every call changes the cell's format.
            cells.GetCell(s.tailRow - 100 + i / 9, 1 + i % 9)
                .DrawBorderAround(1, 2 + (i / 9 + static_cast<int>(state.iterations())) % 2, -4105);
        }
    }
    state.SetItemsProcessed(state.iterations() * kOpsPerIteration);
}

// The same two operations on a cell of the range, without a handle for it.
void BM_NumberFormatCellWithoutHandle(benchmark::State& state) {
    LongSheet s(static_cast<int>(state.range(0)));
    Range cells = s.sheet.GetCells();
    const char* formats[] = {"0.0", "0.00000", "0.00", "0.0000"};
    for (auto _ : state) {
        for (int i = 0; i < kOpsPerIteration; ++i) {
            cells.SetCellNumberFormat(s.tailRow - 100 + i / 9, 1 + i % 9, formats[i % 4]);
        }
    }
    state.SetItemsProcessed(state.iterations() * kOpsPerIteration);
}

void BM_BorderAroundCellWithoutHandle(benchmark::State& state) {
    LongSheet s(static_cast<int>(state.range(0)));
    Range cells = s.sheet.GetCells();
    for (auto _ : state) {
        for (int i = 0; i < kOpsPerIteration; ++i) {
            const bool thin = (i / 9 + static_cast<int>(state.iterations())) % 2 == 0;
            cells.DrawCellBorderAround(s.tailRow - 100 + i / 9, 1 + i % 9,
                                       thin ? LineStyle::Thin : LineStyle::Medium);
        }
    }
    state.SetItemsProcessed(state.iterations() * kOpsPerIteration);
}

// Merging and unmerging is not an operation, so each iteration merges areas
// of fresh rows inserted above the tail (the inserts are timed apart below).
void BM_MergeAboveTail(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    auto s = std::make_unique<LongSheet>(rows);
    constexpr int kMerges = 100;
    for (auto _ : state) {
        state.PauseTiming();
        if (s->tailRow + 3 * kMerges + 10 > kMaxRows) {
            s = std::make_unique<LongSheet>(rows);
        }
        const std::string a = std::string("A").append(std::to_string(s->tailRow));
        Range row = s->sheet.GetRange(a, a).Resize(3 * kMerges, 1).GetEntireRow();
        row.InsertCells(-4121);
        const int first = s->tailRow;
        s->tailRow += 3 * kMerges;
        Range cells = s->sheet.GetCells();
        state.ResumeTiming();
        for (int k = 0; k < kMerges; ++k) {
            cells.GetCell(first + 3 * k, 1).Resize(3, 1).Merge();
            cells.GetCell(first + 3 * k, 2).Resize(1, 2).Merge();
        }
    }
    state.SetItemsProcessed(state.iterations() * 2 * kMerges);
}

// One row inserted above the tail at a time, as a writer makes room for a
// station: the rows, merges and formulas below and the live ranges move.
void BM_InsertRowAboveTail(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    auto s = std::make_unique<LongSheet>(rows);
    constexpr int kInserts = 300;
    for (auto _ : state) {
        if (s->tailRow + kInserts + 10 > kMaxRows) {
            state.PauseTiming();
            s = std::make_unique<LongSheet>(rows);
            state.ResumeTiming();
        }
        const std::string a = std::string("A").append(std::to_string(s->tailRow));
        Range row = s->sheet.GetRange(a, a).GetEntireRow();
        for (int i = 0; i < kInserts; ++i) {
            row.InsertCells(i == 0 ? -4121 : 1);
        }
        s->tailRow += kInserts;
    }
    state.SetItemsProcessed(state.iterations() * kInserts);
}

#define TARVO_LONG_SHEET_SIZES ->Arg(1000)->Arg(10000)->Arg(50000)

BENCHMARK(BM_SetCellNumbers) TARVO_LONG_SHEET_SIZES;
BENCHMARK(BM_SetCellTypedTexts) TARVO_LONG_SHEET_SIZES;
BENCHMARK(BM_GetCellHandle) TARVO_LONG_SHEET_SIZES;
BENCHMARK(BM_NumberFormatCell) TARVO_LONG_SHEET_SIZES;
BENCHMARK(BM_BorderAroundCell) TARVO_LONG_SHEET_SIZES;
BENCHMARK(BM_NumberFormatCellWithoutHandle) TARVO_LONG_SHEET_SIZES;
BENCHMARK(BM_BorderAroundCellWithoutHandle) TARVO_LONG_SHEET_SIZES;
BENCHMARK(BM_MergeAboveTail) TARVO_LONG_SHEET_SIZES;
BENCHMARK(BM_InsertRowAboveTail) TARVO_LONG_SHEET_SIZES;

}  // namespace
}  // namespace tarvo::sheet
