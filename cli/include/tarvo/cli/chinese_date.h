#pragma once
#include <string>

namespace tarvo::cli {

// The long date form the reports carry: "2026年1月5日" (no leading zeros).
std::string FormatChineseDate(int year, int month, int day);
// Today's local date in that form.
std::string TodayChineseDate();

}  // namespace tarvo::cli
