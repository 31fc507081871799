#include "cw_heading.h"

#include <string>

namespace tarvo::reports::cw::detail {

namespace {
void Text(sheet::Range& cells, int row, int column, const char* text) {
    cells.SetCell(row, column, std::string(text));
}
}  // namespace

void MergeArea(sheet::Range& cells, int row, int column, int rows, int columns) {
    cells.GetCell(row, column).Resize(rows, columns).Merge();
}

void FrameCell(sheet::Range& cells, int row, int column) {
    cells.DrawCellBorderAround(row, column, sheet::LineStyle::Thin);
}

void MergeHeading(sheet::Range& cells, int R) {
    MergeArea(cells, R, A, 4, 1);
    MergeArea(cells, R, B, 2, 1);
    MergeArea(cells, R, D, 2, 1);
    MergeArea(cells, R, F, 4, 1);
    MergeArea(cells, R + 2, B, 1, 2);
    MergeArea(cells, R + 2, D, 1, 2);
    MergeArea(cells, R + 3, B, 1, 2);
    MergeArea(cells, R + 3, D, 1, 2);
    MergeArea(cells, R, G, 1, 2);
    MergeArea(cells, R + 1, G, 3, 1);
    MergeArea(cells, R + 1, H, 3, 1);
    MergeArea(cells, R, I, 4, 1);
}

void WriteHeadingTexts(sheet::Range& cells, int R) {
    Text(cells, R, A, "测站编号");
    Text(cells, R, B, "后尺");
    Text(cells, R, C, "上丝");
    Text(cells, R + 1, C, "下丝");
    Text(cells, R, D, "前尺");
    Text(cells, R, E, "上丝");
    Text(cells, R, G, "标尺读数");
    Text(cells, R, I, "两次读数较差");
    Text(cells, R + 1, E, "下丝");
    Text(cells, R, F, "方向及尺号");
    Text(cells, R + 2, B, "后距");
    Text(cells, R + 2, D, "前距");
    Text(cells, R + 3, B, "视距差d");
    Text(cells, R + 3, D, "∑d");
    Text(cells, R + 1, G, "第一次");
    Text(cells, R + 1, H, "第二次");
}

void FrameHeadingWireCells(sheet::Range& cells, int R) {
    FrameCell(cells, R, C);
    FrameCell(cells, R + 1, C);
    FrameCell(cells, R, E);
    FrameCell(cells, R + 1, E);
}

}  // namespace tarvo::reports::cw::detail
