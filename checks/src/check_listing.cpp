// Check results as lines for a terminal or a message box, and as a table.
#include "tarvo/checks/check_listing.h"

#include <iterator>

namespace tarvo::checks {

namespace {

std::string WithUnit(const std::string& text, Quantity quantity) {
    const std::string unit = QuantityUnit(quantity);
    return unit.empty() ? text : text + " " + unit;
}

// A field of the table, quoted when it holds a comma, a quote or a line end.
std::string CsvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) {
        return text;
    }
    std::string quoted = "\"";
    for (const char c : text) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    return quoted + "\"";
}

}  // namespace

std::string ItemLine(const CheckItem& item) {
    return PlaceText(item) + "：" + QuantityName(item.quantity) + " " +
           WithUnit(ValueText(item), item.quantity) + "，限差 " +
           WithUnit(LimitText(item), item.quantity);
}

std::string SummaryLine(const FileCheck& check) {
    std::string grade = "“" + check.grade + "”";
    if (check.limits.ChecksNothing()) {
        return "限差检查：等级" + grade + "没有内置限差，未作检查（可用限差文件给出）。";
    }
    std::string heading = "限差检查（" + check.grade;
    if (!check.limits.standard.empty()) {
        heading += "，" + check.limits.standard;
    }
    heading += "）：";
    if (!check.readable) {
        return heading + "读不到测量文件，未作检查。";
    }
    return heading + "共检查 " + std::to_string(check.checkedCount) + " 项，超限 " +
           std::to_string(check.OverCount()) + " 项。";
}

std::string OverLimitMessage(const FileCheck& check, std::size_t shown) {
    const std::size_t over = check.OverCount();
    if (over == 0) {
        return {};
    }
    std::string text = "限差检查（" + check.grade;
    if (!check.limits.standard.empty()) {
        text += "，" + check.limits.standard;
    }
    text += "）：共 " + std::to_string(over) + " 项超限";
    text += over > shown ? "，前 " + std::to_string(shown) + " 项：\n" : "：\n";
    std::size_t listed = 0;
    for (const CheckItem& item : check.items) {
        if (item.over && listed < shown) {
            text += "\n" + ItemLine(item);
            ++listed;
        }
    }
    if (over > listed) {
        text += "\n……";
    }
    return text + "\n\n报表已照常生成，超限项未作改动。";
}

std::string CheckTableHeading() {
    return "\xEF\xBB\xBF文件,线路,测站,项目,数值,限差,单位,结果\r\n";
}

std::string CheckTableRow(const std::string& fileName, const CheckItem& item) {
    const bool pair = item.quantity == Quantity::ForwardBackward;
    const std::string run =
        pair ? std::to_string(item.runNumber) + "/" + std::to_string(item.otherRunNumber)
             : std::to_string(item.runNumber);
    const std::string station =
        pair ? item.section
             : (item.stationNumber > 0 ? std::to_string(item.stationNumber) : std::string());
    const std::string fields[] = {fileName,
                                  run,
                                  station,
                                  QuantityName(item.quantity),
                                  ValueText(item),
                                  LimitText(item),
                                  QuantityUnit(item.quantity),
                                  item.over ? "超限" : "合格"};
    std::string text = CsvField(fields[0]);
    for (std::size_t i = 1; i < std::size(fields); ++i) {
        text += ',' + CsvField(fields[i]);
    }
    return text + "\r\n";
}

}  // namespace tarvo::checks
