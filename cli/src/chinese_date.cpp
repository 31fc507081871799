#include "tarvo/cli/chinese_date.h"

#include <ctime>

namespace tarvo::cli {

std::string FormatChineseDate(int year, int month, int day) {
    return std::to_string(year) + "年" + std::to_string(month) + "月" + std::to_string(day) + "日";
}

std::string TodayChineseDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    return FormatChineseDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

}  // namespace tarvo::cli
