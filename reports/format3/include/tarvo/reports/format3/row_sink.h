#pragma once
// The two output actions of the Format 3 line walk. The workbook writer
// implements them on a worksheet; tests record them.
#include <string>

namespace tarvo::reports::format3 {

class RowSink {
  public:
    virtual ~RowSink() = default;
    // Makes rows `row` and `row + 1` ready for one point.
    virtual void PrepareRowPair(int row) = 0;
    // Writes a text into a cell; columns count from 1 (A) to 12 (L).
    virtual void PutCell(int row, int column, const std::string& text) = 0;
};

}  // namespace tarvo::reports::format3
