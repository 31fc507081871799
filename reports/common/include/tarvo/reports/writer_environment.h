#pragma once
// What a layout writer gets from the report command: the header, the person
// to ask, where the templates lie, and the slot for the last report path.
#include <filesystem>
#include <string>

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

// The folder that holds `templateName`: the running executable's folder, then
// the installed data folder. Throws TemplateNotFound naming where it looked.
std::filesystem::path FindTemplateDir(const std::string& templateName,
                                      const std::filesystem::path& preferredDir = {});

inline constexpr const char* kRecordBookTemplate = "报表格式1(WK).xls";
inline constexpr const char* kCwTemplate = "报表格式2(CW).xls";
inline constexpr const char* kFormat3Template = "报表格式3(XA).xls";

}  // namespace tarvo::reports
