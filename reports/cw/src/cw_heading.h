#pragma once
// The two-level column heading of the record sheet: drawn by the template at
// rows 8 to 11 and repeated by the writer below every tenth station, so every
// ten-station block reads like the first page.
#include "tarvo/sheet/spreadsheet.h"

namespace tarvo::reports::cw::detail {

// Columns of the record sheet.
inline constexpr int A = 1, B = 2, C = 3, D = 4, E = 5, F = 6, G = 7, H = 8, I = 9;

// One merged area from the top-left cell (row, column).
void MergeArea(sheet::Range& cells, int row, int column, int rows, int columns);
// A thin frame around one cell.
void FrameCell(sheet::Range& cells, int row, int column);

// The merged areas of the heading in the four rows from R, in drawing order.
void MergeHeading(sheet::Range& cells, int R);
// Its texts, in writing order.
void WriteHeadingTexts(sheet::Range& cells, int R);
// The thin frames of its four "上丝"/"下丝" cells.
void FrameHeadingWireCells(sheet::Range& cells, int R);

}  // namespace tarvo::reports::cw::detail
