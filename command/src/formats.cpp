#include "tarvo/command/report_session.h"

namespace tarvo::command {

using reports::ReportFormat;

std::vector<ReportFormat> AvailableFormats() {
    std::vector<ReportFormat> formats;
#if TARVO_HAVE_RECORD_BOOK
    formats.push_back(ReportFormat::RecordBook);
#endif
#if TARVO_HAVE_CW
    formats.push_back(ReportFormat::Cw);
#endif
#if TARVO_HAVE_FORMAT3
    formats.push_back(ReportFormat::Format3);
#endif
    return formats;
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
