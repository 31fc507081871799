#pragma once
// The report command: gathers the header, has the chosen layout prepare its
// output, cuts the measurement file into runs and hands each run to the
// layout, lets it finish, then announces the end truthfully and opens the last
// report. It names the layouts in one place and knows nothing of what they
// write. It talks to a person only through Prompts, so the desktop program,
// the command-line tool and the tests run the same command.
#include <filesystem>
#include <string>
#include <vector>

#include "tarvo/reports/prompts.h"
#include "tarvo/reports/report_header.h"
#include "tarvo/sheet/spreadsheet.h"

namespace tarvo::checks {
class LimitMarks;
}

namespace tarvo::command {

// How one report command ended.
struct ReportOutcome {
    bool completed = false;  // ran to its end (no cancelled save dialog, no failure)
    int reportsWritten = 0;  // report files saved by this command
    int runsNotWritten = 0;  // runs refused or not started (the user was told which)
};

// Past this many workers a command gets no faster (its own thread, cutting
// the file and taking the runs in order, is the limit) while every worker
// keeps a heap of its own: 15 workers held three times the memory of six
// for Formats 2 and 3.
inline constexpr unsigned kMostWorkerThreads = 6;

// The layouts this build can write, in the order of the layout list.
std::vector<reports::ReportFormat> AvailableFormats();
bool IsFormatAvailable(reports::ReportFormat format);
// The layout's name as the layout list shows it ("报表格式1(WK)" …).
std::string FormatName(reports::ReportFormat format);

// The state of the main dialog the command works on. It lives as long as the
// dialog (or the command-line run): the header values and `outputPath` carry
// over from one command to the next.
class ReportSession {
  public:
    explicit ReportSession(reports::Prompts& prompts) : prompts_(prompts) {}
    ReportSession(const ReportSession&) = delete;
    ReportSession& operator=(const ReportSession&) = delete;

    // Runs the report command for the chosen layout (None: nothing happens).
    ReportOutcome RunReportCommand(reports::ReportFormat format);

    std::string measurementPath;        // the measurement file (UTF-8)
    bool openLastReport = false;        // open the last report written when done
    int sheetNumber = 1;                // the Format 1 worksheet being filled
    sheet::SpreadsheetContext context;  // the Format 1 workbook; empty between commands
    std::string outputPath;             // the last report file written (UTF-8)
    reports::ReportHeader header;
    // A folder the user named for the template workbooks; empty: beside the
    // program, then the installed data folder.
    std::filesystem::path templateDir;
    // Over-limit values of the measurement file whose cells Formats 1 and 2
    // give a red font; null (the default): the workbooks carry no marks.
    const checks::LimitMarks* limitMarks = nullptr;
    // Worker threads a layout may build runs on; 0: one per hardware thread.
    // Never more than kMostWorkerThreads.
    unsigned workerThreads = 0;

  private:
    reports::Prompts& prompts_;
};

}  // namespace tarvo::command
