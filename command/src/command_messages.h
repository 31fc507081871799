#pragma once
// The texts the report command shows, besides the fixed ones it writes inline.
#include <string>
#include <vector>

#include "tarvo/intake/run_cutting.h"

namespace tarvo::command {

inline constexpr const char* kHeaderIncomplete = "请核对测段信息是否齐全";
inline constexpr const char* kCannotOpenFile = "不能打开此文件";
inline constexpr const char* kSpreadsheetNotStarted = "创建Excel服务失败!";
inline constexpr const char* kSpreadsheetCaption = "提示";
inline constexpr const char* kReportsDone = "报表生成完毕！";

// The measurement file could not be read (names the path).
std::string UnreadableMeasurementFile(const std::string& path);
// Reading the measurement file failed part-way (names the path; says whether
// reports of earlier runs were written before it).
std::string MeasurementReadFailed(const std::string& path, int reportsWritten);
// A stretch of a run dropped after an over-long line (names run and line).
std::string DroppedStretchWarning(const intake::DroppedStretch& stretch);
// Parts of a template workbook the reader could not carry over.
std::string TemplatePartsWarning(const std::string& templateName,
                                 const std::vector<std::string>& parts);

}  // namespace tarvo::command
