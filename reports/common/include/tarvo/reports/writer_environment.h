#pragma once
// What a layout writer gets from the report command: the header, the person
// to ask, where the templates lie, and whom to tell of each report saved.
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tarvo/reports/prompts.h"
#include "tarvo/reports/report_header.h"

namespace tarvo::checks {
class LimitMarks;
}
namespace tarvo::platform {
class JobPool;
}

namespace tarvo::reports {

struct WriterEnvironment {
    const ReportHeader& header;
    Prompts& prompts;
    // The folder holding the template workbooks; before a layout is prepared,
    // the folder the user named (empty: the folders looked in by default).
    std::filesystem::path templateDir;
    // Told of each report file once it is saved whole (UTF-8 path).
    std::function<void(const std::string& path)> reportSaved;
    // Over-limit values whose cells Formats 1 and 2 give a red font; null: none.
    const checks::LimitMarks* limitMarks = nullptr;
    // The command's worker threads for what a layout does ahead of the
    // person (never waited on from one of its own jobs); null: the layout
    // does everything on the calling thread.
    platform::JobPool* jobs = nullptr;
};

// A template workbook that is in none of the folders looked in. The message
// names the template and every folder.
class TemplateNotFound : public std::runtime_error {
  public:
    TemplateNotFound(const std::string& templateName,
                     const std::vector<std::filesystem::path>& foldersSearched);
};

// The folder that holds `templateName`: the running executable's folder, then
// the installed data folder. A non-empty `preferredDir` (a folder the user
// named) is the only folder looked in. Throws TemplateNotFound.
std::filesystem::path FindTemplateDir(const std::string& templateName,
                                      const std::filesystem::path& preferredDir = {});

// The folders FindTemplateDir looks in when no folder is named, in order.
std::vector<std::filesystem::path> DefaultTemplateDirs();

inline constexpr const char* kRecordBookTemplate = "报表格式1(WK).xls";
inline constexpr const char* kCwTemplate = "报表格式2(CW).xls";
inline constexpr const char* kFormat3Template = "报表格式3(XA).xls";

}  // namespace tarvo::reports
