#pragma once
// What a layout writer gets from the report command: the header, the person
// to ask, where the templates lie, and the slot for the last report path.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "tarvo/reports/prompts.h"
#include "tarvo/reports/report_header.h"

namespace tarvo::reports {

struct WriterEnvironment {
    const ReportHeader& header;
    Prompts& prompts;
    std::filesystem::path templateDir;  // the folder holding the template workbooks
    std::string& outputPath;            // set to each report file written
};

// ".xls" appended unless the path's last four characters are ".xls" ignoring case.
std::string WithXlsExtension(const std::string& path);

// A template workbook found in none of the folders searched. The message
// (Chinese) names the template and every folder looked in.
class TemplateNotFound : public std::runtime_error {
  public:
    TemplateNotFound(const std::string& templateName,
                     const std::vector<std::filesystem::path>& foldersSearched);
    const std::vector<std::filesystem::path>& FoldersSearched() const { return folders_; }

  private:
    std::vector<std::filesystem::path> folders_;
};

// The folder that holds `templateName`. A non-empty `preferredDir` (a folder
// the user named) is the only place looked in; otherwise the running
// executable's folder, then the installed data folder. Throws TemplateNotFound
// naming where it looked.
std::filesystem::path FindTemplateDir(const std::string& templateName,
                                      const std::filesystem::path& preferredDir = {});

// The folder of the running executable; empty when the system does not say.
std::filesystem::path ExecutableDir();
// The folder `install` puts the templates in.
std::filesystem::path InstalledDataDir();

// Paths and UTF-8 texts (the program's texts are UTF-8 throughout).
std::filesystem::path PathFromUtf8(std::string_view text);
std::string PathToUtf8(const std::filesystem::path& path);

inline constexpr const char* kRecordBookTemplate = "报表格式1(WK).xls";
inline constexpr const char* kCwTemplate = "报表格式2(CW).xls";
inline constexpr const char* kFormat3Template = "报表格式3(XA).xls";

}  // namespace tarvo::reports
