#pragma once
// The check's results as text: one line per item, a summary line, the
// desktop program's warning, and the rows of the table of every item.
#include <string>
#include <vector>

#include "tarvo/checks/check_file.h"

namespace tarvo::checks {

// "第1段测线 第3站：前后视距差 1.620 m，限差 ±1.5 m"
std::string ItemLine(const CheckItem& item);

// "限差检查（二等，GB/T 12897-2006）：共检查 120 项，超限 2 项。"; for limits that
// check nothing, says so and how to give limits.
std::string SummaryLine(const FileCheck& check);

// The desktop program's warning after a command's reports: how many items are
// over their limits and the first `shown` of them, one per line; the reports
// stand as written. Empty when nothing is over.
std::string OverLimitMessage(const FileCheck& check, std::size_t shown = 10);

// The table of every item, a line at a time: its heading, with a byte order
// mark so that spreadsheet programs show the Chinese, and the row of one
// item. UTF-8, comma-separated, line ends CR LF.
std::string CheckTableHeading();
std::string CheckTableRow(const std::string& fileName, const CheckItem& item);

}  // namespace tarvo::checks
