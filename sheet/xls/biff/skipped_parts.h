#pragma once
// Collects, once each and in the order met, the parts of a workbook that the
// model cannot hold, worded for the user ("工作表“Sheet1”的批注").
#include <string>
#include <unordered_set>
#include <vector>

namespace tarvo::sheet::xls::biff::reading {

class SkippedParts {
  public:
    void Add(const std::string& part) {
        if (seen_.insert(part).second)
            parts_.push_back(part);
    }
    void AddForSheet(const std::string& sheet, const std::string& what) {
        Add("工作表“" + sheet + "”的" + what);
    }
    std::vector<std::string> Take() { return std::move(parts_); }

  private:
    std::vector<std::string> parts_;
    std::unordered_set<std::string> seen_;
};

}  // namespace tarvo::sheet::xls::biff::reading
