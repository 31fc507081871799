#include "tarvo/reports/xls_name.h"

#include <algorithm>
#include <cctype>

namespace tarvo::reports {

std::string WithXlsExtension(const std::string& path) {
    // A name shorter than four characters is compared whole (and so never matches).
    if (path.size() >= 4) {
        std::string tail = path.substr(path.size() - 4);
        std::transform(tail.begin(), tail.end(), tail.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (tail == ".xls") {
            return path;
        }
    }
    return path + ".xls";
}

}  // namespace tarvo::reports
