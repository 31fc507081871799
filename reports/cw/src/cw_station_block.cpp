// One station block of the record sheet: rows made, cells merged, values
// written, cells framed, in that order.
#include <cmath>
#include <string>

#include "cw_heading.h"
#include "tarvo/reports/cw/cw_sheet_layout.h"

namespace tarvo::reports::cw {

namespace {

using namespace detail;

constexpr int kShiftDown = -4121;
constexpr int kShiftOther = 1;

// Readings and height differences go in as 0.1 mm, reading differences too.
constexpr double kMetresToTenthMm = 10000.0;
constexpr double kMmToTenthMm = 10.0;

// The two height-difference rows would otherwise show a difference of two
// equal doubles as something like -4E-14.
double ZeroWhenNegligible(double value) {
    return std::fabs(value) < 0.000001 ? 0.0 : value;
}

std::string CellAddress(char column, int row) {
    return std::string(1, column) + std::to_string(row);
}

sheet::Range WholeRowRange(sheet::Worksheet& sheet, int row) {
    const std::string address = CellAddress('A', row);
    return sheet.GetRange(address, address).GetEntireRow();
}

// The repeated heading in four new rows at R, below station 9, 19, ...
void WriteRepeatedHeading(sheet::Worksheet& sheet, sheet::Range& rowAnchor, int R) {
    for (int i = 0; i < kCwBlockRows; ++i) {
        rowAnchor.InsertCells(kShiftOther);
    }
    sheet::Range cells = sheet.GetCells();
    MergeHeading(cells, R);
    cells.SetWrapText(1);
    WriteHeadingTexts(cells, R);
    FrameHeadingWireCells(cells, R);
}

}  // namespace

int CwStationRow(int number) {
    return kCwFirstBlockRow + kCwBlockRows * (number - 1) + kCwBlockRows * (number / 10);
}

int CwRowsInserted(int stationCount) {
    const int headings = (stationCount + 1) / 10;  // after stations 9, 19, 29, ...
    return kCwBlockRows * (stationCount + headings);
}

int WriteCwStation(sheet::Worksheet& sheet, const CwStation& s, const CwRunTotals& totals,
                   const ReportHeader& header, int blockRow) {
    const int r = blockRow;

    // Four empty rows at r..r+3; the row that stood at r, and this range with
    // it, move to r+4.
    sheet::Range rowAnchor = WholeRowRange(sheet, r);
    rowAnchor.InsertCells(kShiftDown);
    for (int i = 1; i < kCwBlockRows; ++i) {
        rowAnchor.InsertCells(kShiftOther);
    }

    sheet::Range cells = sheet.GetCells();
    for (int row = r; row < r + kCwBlockRows; ++row) {
        MergeArea(cells, row, B, 1, 2);
        MergeArea(cells, row, D, 1, 2);
    }
    {
        const std::string address = CellAddress('A', r);
        sheet.GetRange(address, address).Resize(kCwBlockRows, 1).Merge();
    }

    cells.SetCell(2, E, header.weather);
    cells.SetCell(2, G, header.imaging);

    cells.SetCell(r, A, std::to_string(s.number));
    cells.SetCell(r, F, std::string("后"));
    cells.SetCell(r + 1, F, std::string("前"));
    cells.SetCell(r + 2, F, std::string("后-前"));
    cells.SetCell(r + 3, F, std::string("h"));
    cells.SetCell(r, G, s.B1 * kMetresToTenthMm);
    cells.SetCell(r, H, s.B2 * kMetresToTenthMm);
    cells.SetCell(r, I, s.readingDiffBack * kMmToTenthMm);
    cells.SetCell(r + 1, G, s.F1 * kMetresToTenthMm);
    cells.SetCell(r + 1, H, s.F2 * kMetresToTenthMm);
    cells.SetCell(r + 1, I, ZeroWhenNegligible(s.readingDiffFore * kMmToTenthMm));
    cells.SetCell(r + 2, B, s.backDistance);
    cells.SetCell(r + 2, D, s.foreDistance);
    cells.SetCell(r + 2, G, s.heightDiff1 * kMetresToTenthMm);
    cells.SetCell(r + 2, H, s.heightDiff2 * kMetresToTenthMm);
    cells.SetCell(r + 2, I, ZeroWhenNegligible(s.readingDiffHeight * kMmToTenthMm));
    cells.SetCell(r + 3, B, s.distanceDiff);
    cells.SetCell(r + 3, D, totals.distanceDiffSum);
    cells.SetCell(r + 3, G, s.heightDiffMean * kMetresToTenthMm);
    cells.SetCell(r + 3, H, totals.heightDiffSum * kMetresToTenthMm);

    for (int row = r; row < r + kCwBlockRows; ++row) {
        for (int column = A; column <= I; ++column) {
            FrameCell(cells, row, column);
        }
    }

    int next = r + kCwBlockRows;
    if (s.number % 10 == 9) {
        WriteRepeatedHeading(sheet, rowAnchor, next);
        next += kCwBlockRows;
    }
    sheet::ReleaseObject(cells);
    sheet::ReleaseObject(rowAnchor);
    return next;
}

}  // namespace tarvo::reports::cw
