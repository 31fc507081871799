#pragma once
#include <string>

namespace tarvo::reports {

// The fourteen header fields of a report, in their order.
struct ReportHeader {
    std::string grade;
    std::string observer;
    std::string recorder;
    std::string weather;
    std::string imaging;
    std::string instrumentNumber;
    std::string temperature;
    std::string staffOne;
    std::string staffTwo;
    std::string checker;
    std::string date;
    std::string sectionNumber;
    std::string instrumentModel;
    std::string sectionDirection;
    bool operator==(const ReportHeader&) const = default;
};

// The grade a report is written for when the header leaves it empty.
inline constexpr const char* kDefaultGrade = "二等";

// The layout chosen: index of its item in the layout list.
enum class ReportFormat : int { None = -1, RecordBook = 0, Cw = 1, Format3 = 2 };

}  // namespace tarvo::reports
