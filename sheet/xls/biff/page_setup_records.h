#pragma once
// The page settings block of a worksheet: header and footer, centring, the
// four margins, and SETUP (paper, orientation, scale, fit to pages).
#include "record_stream.h"
#include "tarvo/sheet/model.h"

namespace tarvo::sheet::xls::biff {

void WritePageSetup(RecordStream& out, const PageSetup& page);

}  // namespace tarvo::sheet::xls::biff
