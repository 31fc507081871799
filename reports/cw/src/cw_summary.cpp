// The run totals on the summary sheet (third) and the cover fields on the
// cover sheet (first), written after the last station.
#include <string>

#include "tarvo/reports/cw/cw_sheet_layout.h"

namespace tarvo::reports::cw {

namespace {
constexpr int kCoverSheet = 1;
constexpr int kSummarySheet = 3;
constexpr int A = 1, B = 2, C = 3, D = 4, H = 8, J = 10;
}  // namespace

sheet::Worksheet WriteCwSummary(sheet::Worksheets& worksheets, const CwRunTotals& totals,
                                const ReportHeader& header) {
    const CwRunSummary run = SummarizeCwRun(totals);
    {
        sheet::Worksheet summary = worksheets.GetSheet(kSummarySheet);
        sheet::Range cells = summary.GetCells();
        cells.SetCell(12, B, totals.sumBackDistance);
        cells.SetCell(12, D, totals.sumForeDistance);
        cells.SetCell(13, B, run.backMinusFore);
        cells.SetCell(13, D, run.forePlusBack);
        cells.SetCell(10, H, totals.sumB1);
        cells.SetCell(10, J, totals.sumB2);
        cells.SetCell(11, H, totals.sumF1);
        cells.SetCell(11, J, totals.sumF2);
        cells.SetCell(12, H, run.heightDiffFirstPair);
        cells.SetCell(12, J, run.heightDiffSecondPair);
        cells.SetCell(13, H, run.heightDiffMean);
        cells.SetCell(4, H, run.lineLengthKm);
        cells.SetCell(10, A, run.stationCount);
        cells.SetCell(4, B, header.grade);
        cells.SetCell(5, C, header.observer);
        cells.SetCell(5, C, header.observer);
        cells.SetCell(5, H, header.recorder);
        cells.SetCell(5, J, header.checker);
    }
    sheet::Worksheet cover = worksheets.GetSheet(kCoverSheet);
    sheet::Range cells = cover.GetCells();
    cells.SetCell(6, C, header.instrumentNumber);
    cells.SetCell(7, C, header.staffOne);
    cells.SetCell(9, C, header.staffTwo);
    cells.SetCell(15, C, header.observer);
    cells.SetCell(16, C, header.recorder);
    return cover;
}

}  // namespace tarvo::reports::cw
