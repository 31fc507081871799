#include "tarvo/reports/limit_mark_cells.h"

namespace tarvo::reports {

void MarkOverLimitCells(sheet::Range& cells, int row, std::span<const MarkedCell> table,
                        const checks::LimitMarks& marks, int runNumber, int stationNumber) {
    for (const MarkedCell& cell : table) {
        if (marks.Over(runNumber, stationNumber, cell.quantity)) {
            cells.GetCell(row + cell.rowOffset, cell.column)
                .GetFont()
                .SetFontColorIndex(sheet::kRedColour);
        }
    }
}

}  // namespace tarvo::reports
