#pragma once
// The numeric codes of the automation interface for alignment, borders and
// colours, read into the model's meanings. The operations that take such
// codes translate them here, once, and work on the model's values from then
// on; nothing else in the engine sees a code.
#include "tarvo/sheet/model.h"

namespace tarvo::sheet::detail {

// 1 general, 2 left, 3 centre, 4 right, 5 fill, 7 centre across; -4131 left,
// -4108 centre, -4152 right, -4130 justify. SheetError for any other code.
HorizontalAlignment HorizontalAlignmentOfCode(int code);

// 1 top, 2 centre, 3 bottom, 4 justify; -4160 top, -4108 centre, -4107
// bottom, -4130 justify. SheetError for any other code.
VerticalAlignment VerticalAlignmentOfCode(int code);

// A border line from its style, weight and colour codes. Style 1 continuous,
// -4142 none, -4115 dash, -4118 dot, -4119 double, 4 dash-dot, 5
// dash-dot-dot, 13 slanted; weight 1 hairline, 2 thin, 3 or -4138 medium, 4
// thick; colour -4105 (or -4142, 0) automatic or a palette index 1..56.
// SheetError for any other code.
BorderLine BorderLineOfCodes(int lineStyle, int weight, int colourIndex);

// A font colour from its code: -4105 (or 0) automatic, a palette index 1..56
// (3 red). SheetError for any other code.
ColourIndex FontColourOfCode(int colourIndex);

}  // namespace tarvo::sheet::detail
