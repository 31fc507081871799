#pragma once
// Formula evaluation over the workbook model, as a spreadsheet does it: an
// empty cell is 0 in arithmetic, SUM skips texts in references, errors
// propagate, and a circular reference gives #REF! (never a hang). Results
// are remembered for the life of one Evaluator, so one recalculation costs
// each formula once; long chains of formulas are evaluated without deep
// recursion, and sums over long column areas share running sums.
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "tarvo/sheet/model.h"

namespace tarvo::sheet::detail {

class Evaluator {
  public:
    Evaluator() = default;

    // The value of the formula in the cell (row, column) of `sheet`.
    Value EvaluateFormula(const WorksheetModel& sheet, int row, int column, const Formula& formula);

    // The value of any cell, formulas evaluated; empty cells are empty.
    Value CellValue(const WorksheetModel& sheet, int row, int column);

  private:
    enum class State : std::uint8_t { Fresh, Running, Waiting, Done };
    struct Memo {
        State state = State::Fresh;
        Value result;
    };
    struct Deferred {
        const WorksheetModel* sheet;
        int row, column;
        const Formula* formula;
    };
    struct Totals {
        double sum = 0.0;
        double numbers = 0.0;             // how many numbers were added
        std::optional<ErrorValue> error;  // the first one, at errorRow
        int errorRow = 0;
    };
    struct RunningSums {
        std::vector<Totals> totals;  // totals[i]: rows firstRow .. firstRow + i
        bool extending = false;
    };

    friend class FormulaRun;

    Value Compute(const WorksheetModel& sheet, const Formula& formula);
    Value ReferencedValue(const WorksheetModel& sheet, int row, int column);
    // Numbers, count and first error of a column stretch, for SUM/AVERAGE/COUNT.
    Totals ColumnTotals(const WorksheetModel& sheet, int column, int firstRow, int lastRow);

    std::unordered_map<const Formula*, Memo> memo_;
    std::map<std::tuple<const WorksheetModel*, int, int>, RunningSums> runningSums_;
    int depth_ = 0;
};

}  // namespace tarvo::sheet::detail
