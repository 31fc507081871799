#pragma once
// What the report command asks of a layout. The command prepares the layout's
// output once, hands it every run of the measurement file in file order and
// lets it finish once the file has been read to its end; it knows nothing of
// what the layout writes, which files it asks for or how it opens them.
#include "tarvo/intake/run_cutting.h"

namespace tarvo::reports {

// How one run ended in its layout.
enum class RunEnd {
    Written,     // in its report (a file of its own, or the layout's one workbook)
    Skipped,     // the user cancelled the run's save dialog
    NotWritten,  // refused or not started; the user has been told why
};

class LayoutWriter {
  public:
    virtual ~LayoutWriter() = default;

    // Before the measurement file is read: a layout with one file for all runs
    // asks for it and opens its workbook here. False: the command ends here
    // (the user has been told why). Throws what ends the command (a missing
    // template, a failing spreadsheet operation).
    virtual bool Prepare() = 0;
    // One run with its number; `lastRun` is set for the run handed after the
    // end of the file. A failing spreadsheet operation throws and ends the
    // command.
    virtual RunEnd TakeRun(intake::RunLines& runLines, int runNumber, bool lastRun) = 0;
    // After the last run, when the whole file was read: saves what is still
    // open. A writer dropped without Finish discards whatever it has not saved.
    virtual void Finish() = 0;
};

}  // namespace tarvo::reports
