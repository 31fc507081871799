#pragma once
// The Format 1 workbook held in the session's spreadsheet context for the
// length of one command. However the command ends, the context is closed and
// every slot released; only Save writes a file.
#include <filesystem>
#include <string>

#include "tarvo/reports/prompts.h"
#include "tarvo/sheet/spreadsheet.h"

namespace tarvo::command {

class RecordBookWorkbook {
  public:
    explicit RecordBookWorkbook(sheet::SpreadsheetContext& context) : context_(context) {}
    ~RecordBookWorkbook();
    RecordBookWorkbook(const RecordBookWorkbook&) = delete;
    RecordBookWorkbook& operator=(const RecordBookWorkbook&) = delete;

    // Starts the engine (false when it does not start).
    bool Start();
    // Opens the template and makes its "sheet1" the current worksheet; warns of
    // template parts the reader could not carry over.
    void OpenTemplate(const std::filesystem::path& templatePath, reports::Prompts& prompts);
    // Saves the whole workbook, then closes it, quits and releases the context.
    void SaveAndClose(const std::filesystem::path& path);

  private:
    void Close() noexcept;  // unsaved
    sheet::SpreadsheetContext& context_;
};

}  // namespace tarvo::command
