#pragma once
// The summary information streams of a compound document: the property sets
// that file managers and office programs show as a file's properties.
#include <cstdint>
#include <string_view>
#include <vector>

namespace tarvo::sheet::xls::cfb {

// "\005SummaryInformation": code page, title (when not empty) and the name of
// the application that wrote the file.
std::vector<std::uint8_t> SummaryInformationStream(std::string_view title,
                                                   std::string_view applicationName);

// "\005DocumentSummaryInformation": the code page only.
std::vector<std::uint8_t> DocumentSummaryInformationStream();

}  // namespace tarvo::sheet::xls::cfb
