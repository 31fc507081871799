#pragma once
// Where the command-line tool writes its reports. Without a dialog to ask,
// the output path is a pattern:
//  - "{name}" stands for the input's file name without its extension;
//  - an existing folder means "{name}.xls" in that folder;
//  - no output given means "{name}.xls" beside the input;
//  - Formats 2 and 3 write one file per run: "{run}" stands for the run
//    number, and without "{run}" the number goes before the extension
//    (report.xls -> report-1.xls).
// Every name then gets ".xls" by the rule of the save dialog.
#include <string>

namespace tarvo::cli {

bool HasNamePlaceholder(const std::string& pattern);
bool HasRunPlaceholder(const std::string& pattern);
bool NamesExistingFolder(const std::string& path);

// The pattern for one input, with "{name}" still in it.
std::string OutputPatternFor(const std::string& outputOption, const std::string& inputPath);

// The one workbook of Format 1.
std::string SingleReportPath(const std::string& pattern, const std::string& inputPath);
// The workbook of run `runNumber` (Formats 2 and 3).
std::string RunReportPath(const std::string& pattern, const std::string& inputPath, int runNumber);

// The input's file name without its extension.
std::string InputStem(const std::string& inputPath);

}  // namespace tarvo::cli
