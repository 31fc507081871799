#pragma once
// Texts the record book writes into cells.
#include <string>

namespace tarvo::reports::record_book {

// A number with six decimals ("%f"), e.g. 0.227210; the cell reads it back as
// that number.
std::string FixedText(double value);

// A row number or count in decimal ("%d").
std::string DecimalText(long long value);

}  // namespace tarvo::reports::record_book
