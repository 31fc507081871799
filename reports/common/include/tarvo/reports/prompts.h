#pragma once
// Everything the report command and the writers ask of a person. The desktop
// program, the command-line tool and the tests each implement it.
#include <optional>
#include <string>

#include "tarvo/reports/report_header.h"

namespace tarvo::reports {

enum class MessageIcon { None, Information, Warning, Error, Question };

struct SaveFileRequest {
    int runNumber = 0;    // the run the file is for (0: the one workbook of Format 1)
    bool perRun = false;  // one file per run (Formats 2 and 3)
};

class Prompts {
  public:
    virtual ~Prompts() = default;
    // The report-header dialog: the fourteen values after OK, nullopt after Cancel.
    virtual std::optional<ReportHeader> AskHeader() = 0;
    // A save-file dialog (overwrite confirmed by it): the chosen path, or nullopt.
    virtual std::optional<std::string> AskSaveFile(const SaveFileRequest& request) = 0;
    // Whether the last AskSaveFile without a path was the program's own refusal
    // (a terminal refusing an existing or doubly named file) rather than the
    // user's cancel: a refused run is a run without its report, not a choice.
    virtual bool LastSaveRefused() const { return false; }
    // A message box with an OK button. An empty caption means the program's name.
    virtual void ShowMessage(const std::string& text, const std::string& caption,
                             MessageIcon icon) = 0;
    // Wait cursor on/off; use WaitCursorScope rather than calling these directly.
    virtual void BeginWaitCursor() = 0;
    virtual void EndWaitCursor() = 0;
    // Opens a file with the desktop's default program (no shell command line).
    virtual void OpenWithDefaultProgram(const std::string& path) = 0;
    // Bytes of the measurement file read so far, for a progress display.
    virtual void Progress(unsigned long long /*done*/, unsigned long long /*total*/) {}
    // The reading of the measurement file has stopped, at its end or part-way
    // (a read error, a failing writer): a progress display ends here.
    virtual void ProgressEnded() {}
    // Told by the report command after each report file it knows was saved
    // (the command-line tool says where it is).
    virtual void ReportWritten(const std::string& /*path*/) {}
};

// Shows the wait cursor for its lifetime, ended on every path.
class WaitCursorScope {
  public:
    explicit WaitCursorScope(Prompts& prompts) : prompts_(prompts) { prompts_.BeginWaitCursor(); }
    ~WaitCursorScope() { prompts_.EndWaitCursor(); }
    WaitCursorScope(const WaitCursorScope&) = delete;
    WaitCursorScope& operator=(const WaitCursorScope&) = delete;

  private:
    Prompts& prompts_;
};

}  // namespace tarvo::reports
