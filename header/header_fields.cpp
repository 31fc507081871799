#include "tarvo/header/header_fields.h"

namespace tarvo::header {

using reports::ReportHeader;

const std::array<EditField, 10> kEditFields = {{
    {1001, "观测者:", "Line1", &ReportHeader::observer},
    {1002, "记录者:", "Line2", &ReportHeader::recorder},
    {1004, "仪器编号:", "Line3", &ReportHeader::instrumentNumber},
    {1006, "温度:", "Line4", &ReportHeader::temperature},
    {1009, "标尺一:", "Line5", &ReportHeader::staffOne},
    {1010, "标尺二:", "Line6", &ReportHeader::staffTwo},
    {1011, "检校者:", "Line7", &ReportHeader::checker},
    {1012, "测段编号:", "Line9", &ReportHeader::sectionNumber},
    {1014, "仪器型号:", "Line10", &ReportHeader::instrumentModel},
    {1015, "测段方向:", "Line11", &ReportHeader::sectionDirection},
}};

ReportHeader LoadStoredTexts(SettingsStore& store) {
    ReportHeader values;
    for (const EditField& field : kEditFields) {
        values.*field.member = store.ReadText(kInfoSection, field.entry).value_or(" ");
    }
    return values;
}

int StoredIndex(SettingsStore& store, const char* entry) {
    return store.ReadInt(kInfoSection, entry, 0);
}

std::string LongDateText(int year, int month, int day) {
    return std::to_string(year) + "年" + std::to_string(month) + "月" + std::to_string(day) + "日";
}

}  // namespace tarvo::header
