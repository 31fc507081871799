#include "command_messages.h"

#include "tarvo/reports/run_report.h"

namespace tarvo::command {

std::string UnreadableMeasurementFile(const std::string& path) {
    if (path.empty()) {
        return "未选择测量文件，报表未生成。";
    }
    return "无法读取测量文件“" + path + "”，报表未生成。";
}

std::string MeasurementReadFailed(const std::string& path, int reportsWritten) {
    return "读取测量文件“" + path + "”时出错，文件未能读完，" +
           (reportsWritten > 0 ? "出错处所在线路及其后的报表未生成。" : "报表未生成。");
}

std::string DroppedStretchWarning(const intake::DroppedStretch& stretch) {
    const std::string run =
        stretch.runNumber > 0 ? reports::RunName(stretch.runNumber) : "无线路标记的数据";
    return "测量文件第 " + std::to_string(stretch.lineNumber) + " 行长达256个字符以上，" + run +
           "自该行起的 " + std::to_string(stretch.droppedLines) + " 行未写入报表。";
}

std::string RunsNotWritten(const std::vector<int>& runNumbers) {
    std::string runs;
    for (std::size_t i = 0; i < runNumbers.size(); ++i) {
        runs += (i == 0 ? "" : "、") + reports::RunName(runNumbers[i]);
    }
    return "报表生成结束，" + runs + "的报表未生成。";
}

}  // namespace tarvo::command
