#pragma once
// The name a report file is saved under.
#include <string>

namespace tarvo::reports {

// ".xls" appended unless the path's last four characters are ".xls" ignoring case.
std::string WithXlsExtension(const std::string& path);

}  // namespace tarvo::reports
