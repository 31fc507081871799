#pragma once
// What the report command asks of a layout. The command prepares the layout's
// output once, hands it every run of the measurement file in file order and
// lets it finish once the file has been read to its end; it knows nothing of
// what the layout writes, which files it asks for or how it opens them.
#include <memory>
#include <utility>

#include "tarvo/intake/packed_lines.h"

namespace tarvo::reports {

// How one run ended in its layout.
enum class RunEnd {
    Written,     // in its report (a file of its own, or the layout's one workbook)
    Skipped,     // the user cancelled the run's save dialog
    NotWritten,  // refused or not started; the user has been told why
};

// A run cut from the measurement file, and whatever work its layout began on
// it before taking it.
class StartedRun {
  public:
    StartedRun(intake::PackedLines runLines, int number, bool last)
        : lines(std::move(runLines)), runNumber(number), lastRun(last) {}
    virtual ~StartedRun() = default;
    StartedRun(const StartedRun&) = delete;
    StartedRun& operator=(const StartedRun&) = delete;

    // Empty once a layout has moved them into its work; after TakeRun, the
    // lines (or their emptied buffers) a layout handed back for the command
    // to cut later runs into.
    intake::PackedLines lines;
    int runNumber;
    bool lastRun;  // handed after the end of the file
};

class LayoutWriter {
  public:
    virtual ~LayoutWriter() = default;

    // Before the measurement file is read: a layout with one file for all runs
    // asks for it and opens its workbook here. False: the command ends here
    // (the user has been told why). Throws what ends the command (a missing
    // template, a failing spreadsheet operation).
    virtual bool Prepare() = 0;
    // Called in file order as soon as a run is cut, possibly several runs
    // before the earlier ones are taken. It may start work on other threads
    // but neither talks to the person nor changes what an earlier run's
    // TakeRun finds. By default the run just waits for TakeRun.
    virtual std::unique_ptr<StartedRun> StartRun(intake::PackedLines lines, int runNumber,
                                                 bool lastRun) {
        return std::make_unique<StartedRun>(std::move(lines), runNumber, lastRun);
    }
    // Each started run, in file order: everything the person sees and every
    // change to what the runs share. A failing spreadsheet operation throws
    // and ends the command.
    virtual RunEnd TakeRun(StartedRun& run) = 0;
    // After the last run, when the whole file was read: saves what is still
    // open. A writer dropped without Finish discards whatever it has not saved.
    virtual void Finish() = 0;
};

}  // namespace tarvo::reports
