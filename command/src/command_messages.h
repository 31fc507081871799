#pragma once
// The texts the report command shows, besides the fixed ones it writes inline.
#include <string>
#include <vector>

#include "tarvo/intake/run_cutting.h"

namespace tarvo::command {

inline constexpr const char* kHeaderIncomplete = "请核对测段信息是否齐全";
inline constexpr const char* kReportsDone = "报表生成完毕！";

// The measurement file could not be read (names the path).
std::string UnreadableMeasurementFile(const std::string& path);
// Reading the measurement file failed part-way (names the path; says whether
// reports of earlier runs were written before it).
std::string MeasurementReadFailed(const std::string& path, int reportsWritten);
// A stretch of a run dropped after an over-long line (names run and line).
std::string DroppedStretchWarning(const intake::DroppedStretch& stretch);
// The end of a command in which some runs got no report (names them, in order).
std::string RunsNotWritten(const std::vector<int>& runNumbers);

}  // namespace tarvo::command
