#include "tarvo/reports/record_book/station_rows.h"

#include <string>

#include "sheet_text.h"

namespace tarvo::reports::record_book {

namespace {

constexpr int kShiftDown = -4121;

// Column numbers of the record book.
enum Column : int { A = 1, B, C, D, E, F, G, H, I };

// A cell with a number format: the format first, then the value.
void SetFormatted(sheet::Range& cells, int row, int column, const char* format,
                  const sheet::CellInput& value) {
    cells.SetCellNumberFormat(row, column, format);
    cells.SetCell(row, column, value);
}

// A whole number of millimetres, written as an integer when it fits one.
sheet::CellInput WholeMillimetres(double value) {
    if (value >= -2147483648.0 && value <= 2147483647.0) {
        return static_cast<int>(value);
    }
    return value;
}

void WriteFirstSecondOrder(sheet::Range& cells, int r, const RecordBookStation& s,
                           const RecordBookTotals& totals) {
    SetFormatted(cells, r, C, "0.0", s.distB1);
    SetFormatted(cells, r, D, "0.0", s.distB2);
    SetFormatted(cells, r, E, "0.00000", s.B1);
    SetFormatted(cells, r, F, "0.00000", s.B2);
    SetFormatted(cells, r, G, "0.00", s.readingDiffBack);
    cells.SetCell(r + 1, B, s.forePoint);
    SetFormatted(cells, r + 1, C, "0.0", s.distF1);
    SetFormatted(cells, r + 1, D, "0.0", s.distF2);
    SetFormatted(cells, r + 1, E, "0.00000", s.F1);
    SetFormatted(cells, r + 1, F, "0.00000", s.F2);
    SetFormatted(cells, r + 1, G, "0.00", s.readingDiffFore);
    SetFormatted(cells, r + 2, C, "0.0", s.distanceDiff);
    SetFormatted(cells, r + 2, D, "0.0", totals.distanceDiffSum);
    cells.SetCell(r + 2, E, FixedText(s.heightDiff1));
    cells.SetCell(r + 2, F, FixedText(s.heightDiff2));
    SetFormatted(cells, r + 1, H, "0.00000", FixedText(s.heightDiffMean));
    SetFormatted(cells, r + 1, I, "0.00000", FixedText(s.runningHeightAfter));
    // The height before the station shows on the first station only.
    cells.SetCellNumberFormat(r, I, "0.00000");
    if (r == 9) {
        cells.SetCell(r, I, FixedText(s.runningHeightBefore));
    }
}

void WriteThirdFourthOrder(sheet::Range& cells, int r, const RecordBookStation& s,
                           const RecordBookTotals& totals) {
    SetFormatted(cells, r, C, "0.0", s.distB1);
    SetFormatted(cells, r, D, "0.0", s.distB2);
    SetFormatted(cells, r, E, "0.000", s.B1);
    SetFormatted(cells, r, F, "0.000", s.B2);
    SetFormatted(cells, r, G, "0.0", WholeMillimetres(s.readingDiffBack));
    cells.SetCell(r + 1, B, s.forePoint);
    SetFormatted(cells, r + 1, C, "0.0", s.distF1);
    SetFormatted(cells, r + 1, D, "0.0", s.distF2);
    SetFormatted(cells, r + 1, E, "0.000", s.F1);
    SetFormatted(cells, r + 1, F, "0.000", s.F2);
    SetFormatted(cells, r + 1, G, "0", WholeMillimetres(s.readingDiffFore));
    if (r == 9) {
        cells.SetCell(r, I, FixedText(s.runningHeightBefore));
    }
    // The running height as a sum over the station height differences so far.
    sheet::Range running = cells.GetCell(r + 1, I);
    running.SetFormula("=SUM(H9:H" + DecimalText(r + 1) + ")");
    running.SetNumberFormat("0.0000");
    SetFormatted(cells, r + 2, C, "0.0", s.distanceDiff);
    SetFormatted(cells, r + 2, D, "0.0", totals.distanceDiffSum);
    SetFormatted(cells, r + 2, E, "0.000", s.heightDiff1);
    SetFormatted(cells, r + 2, F, "0.000", s.heightDiff2);
    SetFormatted(cells, r + 2, G, "0", s.readingDiffHeight);
    SetFormatted(cells, r + 1, H, "0.0000", s.heightDiffMean);
}

}  // namespace

void WriteStationRows(sheet::Worksheet& sheet, const RecordBookStation& station,
                      RecordBookTotals& totals, GradeGroup grade) {
    const int r = totals.stationRow;
    sheet::Range cells = sheet.GetCells();

    // Three empty rows at r, one above the other, each taking the formats of
    // the row above it; then A r:A r+2 merged.
    cells.InsertRowAt(r, kShiftDown);
    cells.InsertRowAt(r + 1, 1);
    cells.InsertRowAt(r + 2, 1);
    cells.MergeCells(r, A, 3, 1);

    cells.SetCell(r, A, DecimalText(station.number));
    cells.SetCell(r, B, station.backPoint);
    if (grade == GradeGroup::FirstSecondOrder) {
        WriteFirstSecondOrder(cells, r, station, totals);
    } else if (grade == GradeGroup::ThirdFourthOrder) {
        WriteThirdFourthOrder(cells, r, station, totals);
    }

    for (int rowNumber = r; rowNumber <= r + 2; ++rowNumber) {
        for (int column = A; column <= I; ++column) {
            cells.DrawCellBorderAround(rowNumber, column, sheet::LineStyle::Thin);
        }
    }
    AdvanceTotals(totals, station);
}

}  // namespace tarvo::reports::record_book
