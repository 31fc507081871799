#include "tarvo/command/report_session.h"

namespace tarvo::command {

using reports::ReportFormat;

std::vector<ReportFormat> AvailableFormats() {
    return {ReportFormat::RecordBook, ReportFormat::Cw, ReportFormat::Format3};
}

bool IsFormatAvailable(ReportFormat format) {
    for (ReportFormat available : AvailableFormats()) {
        if (available == format) {
            return true;
        }
    }
    return false;
}

std::string FormatName(ReportFormat format) {
    switch (format) {
        case ReportFormat::RecordBook:
            return "报表格式1(WK)";
        case ReportFormat::Cw:
            return "报表格式2(CW)";
        case ReportFormat::Format3:
            return "报表格式3(XA)";
        case ReportFormat::None:
            break;
    }
    return "";
}

}  // namespace tarvo::command
