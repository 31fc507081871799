#pragma once
// The page setup block (HEADER, FOOTER, centring, margins, SETUP, print
// options, WSBOOL's fit-to-page) and the window records (WINDOW2, SCL) of a
// worksheet substream.
#include "record_reader.h"
#include "tarvo/sheet/model.h"

namespace tarvo::sheet::xls::biff::reading {

// Reads `rec` into the sheet when it is one of these records; false otherwise.
bool ReadPageAndWindowRecord(const Record& rec, WorksheetModel& sheet);

}  // namespace tarvo::sheet::xls::biff::reading
