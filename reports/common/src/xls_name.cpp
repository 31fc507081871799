#include "tarvo/reports/xls_name.h"

#include <algorithm>

namespace tarvo::reports {

std::string WithXlsExtension(const std::string& path) {
    // A name shorter than four characters is compared whole (and so never matches).
    if (path.size() >= 4) {
        std::string tail = path.substr(path.size() - 4);
        std::transform(tail.begin(), tail.end(), tail.begin(), [](char c) {
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        });
        if (tail == ".xls") {
            return path;
        }
    }
    return path + ".xls";
}

}  // namespace tarvo::reports
