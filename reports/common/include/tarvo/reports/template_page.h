#pragma once
// How a template sheet is printed: every layout's template goes on A4.
#include "tarvo/sheet/model.h"

namespace tarvo::reports {

struct PageMargins {
    double left, right, top, bottom;  // inches
};

// A4 upright, centred across the page, header and footer 0.4 in from the
// edge. With `oneWide` all columns go on the width of one page and the rows
// on as many pages down as they need.
void PrintOnA4(sheet::PageSetup& page, const PageMargins& margins, bool oneWide);

}  // namespace tarvo::reports
