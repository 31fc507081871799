#pragma once
// Inputs the benchmarks share: a generated run of a given number of stations
// and a workbook shaped like a record book.
#include <memory>
#include <string>
#include <string_view>

#include "tarvo/intake/run_cutting.h"
#include "tarvo/sheet/model.h"
#include "tarvo/tools/measurement_generator.h"

namespace tarvo::bench {

// The lines of one run of the generator's default survey.
inline intake::RunLines GeneratedRun(int stations) {
    intake::RunLines lines;
    tools::GeneratorOptions options;
    options.stationsPerRun = stations;
    tools::GenerateSurvey(options, [&](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

// Three rows per station with bordered, formatted cells, a SUM formula and a
// merged point-name cell: the shape of a record book.
inline sheet::WorkbookModel RecordBookShapedWorkbook(int stations) {
    using namespace sheet;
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
                    cell.SetNumber(1.23456 + st * 0.001 + c);
            }
        }
        s.CellAt(r, 1).SetValue(std::string("BM") + std::to_string(st));
        s.merges.push_back(CellArea{r, 1, r + 2, 1});
        Cell& f = s.CellAt(r + 2, 12);
        f.SetFormula(std::make_shared<Formula>(
            Formula{ParseFormula("=SUM(C" + std::to_string(r) + ":K" + std::to_string(r + 1) + ")"),
                    Value{}}));
    }
    return book;
}

}  // namespace tarvo::bench
