#pragma once
// Run sheet names are made from point numbers that come from the field.
#include <string>

namespace tarvo::reports::record_book {

// The sheet name the .xls format accepts for a wanted name: each of
// : \ / ? * [ ] (and a control character or a byte that is not UTF-8)
// becomes "_", the name is cut to 31 characters (UTF-16 units, as the file
// counts them), and a trailing apostrophe becomes "_".
std::string MendSheetName(const std::string& wanted);

}  // namespace tarvo::reports::record_book
