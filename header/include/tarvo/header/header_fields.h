#pragma once
// What the report-header dialog shows and stores, apart from its widgets: the
// list items, the stored entries and their defaults.
#include <array>
#include <string>

#include "tarvo/header/settings_store.h"
#include "tarvo/reports/report_header.h"

namespace tarvo::header {

inline constexpr std::array<const char*, 4> kGradeItems = {"一等", "二等", "三等", "四等"};
inline constexpr std::array<const char*, 6> kWeatherItems = {"晴",   "多云", "阴",
                                                             "小雨", "中雨", "小雪"};
inline constexpr std::array<const char*, 2> kImagingItems = {"模糊", "清晰"};

inline constexpr const char* kInfoSection = "Info";

// One edit field of the dialog: its control id, label, stored entry, and the
// ReportHeader member it fills.
struct EditField {
    int controlId;
    const char* label;
    const char* entry;
    std::string reports::ReportHeader::*member;
};

// The ten edit fields, in the order of their stored entries Line1..Line11 (no Line8).
extern const std::array<EditField, 10> kEditFields;

// Control ids of the lists and the date picker.
inline constexpr int kGradeId = 1007;
inline constexpr int kWeatherId = 1003;
inline constexpr int kImagingId = 1008;
inline constexpr int kDateId = 1013;

// The ten stored texts: the stored text, or one space when the entry is absent.
reports::ReportHeader LoadStoredTexts(SettingsStore& store);

// Stored selection index of a list (0 when absent).
int StoredIndex(SettingsStore& store, const char* entry);

// The date in the long form the reports carry: "2026年1月5日".
std::string LongDateText(int year, int month, int day);

}  // namespace tarvo::header
