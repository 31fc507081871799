#pragma once

namespace tarvo::reports::record_book {

// Rounds half up at the `decimals`-th place, decided by the next decimal digit
// of the double as stored (so 1.005 to 2 places gives 1.0, since the double
// lies just below 1.005); negative values round half away from zero. The
// record book rounds distances to 1, readings to 3 and kilometres to 4 places.
double RoundToDecimals(double value, int decimals);

}  // namespace tarvo::reports::record_book
