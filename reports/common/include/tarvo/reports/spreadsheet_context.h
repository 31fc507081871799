#pragma once
// Opening and closing the spreadsheet objects of one report: however the
// report ends, the workbook is closed (unsaved unless the report saved it)
// and every slot released, in the order worksheet, worksheets, workbook,
// workbooks, application.
#include "tarvo/sheet/spreadsheet.h"

namespace tarvo::reports {

// Closes the workbook, the workbook collection and the engine, in that
// order, and releases every slot. A failing close throws: after a save the
// report must not be announced as written when the engine did not finish.
void CloseContext(sheet::SpreadsheetContext& context);

// Closes whatever is still open without saving and releases every slot.
// Closing only drops in-memory objects; a failure here is swallowed so that
// it cannot hide the error that ended the report.
void DiscardContext(sheet::SpreadsheetContext& context) noexcept;

// One report's own spreadsheet objects: discarded when the object goes
// unless the report was saved and they were closed first (SaveReport).
class OwnedSpreadsheetContext {
  public:
    OwnedSpreadsheetContext() = default;
    OwnedSpreadsheetContext(const OwnedSpreadsheetContext&) = delete;
    OwnedSpreadsheetContext& operator=(const OwnedSpreadsheetContext&) = delete;
    ~OwnedSpreadsheetContext() { DiscardContext(slots); }

    sheet::SpreadsheetContext slots;
};

}  // namespace tarvo::reports
