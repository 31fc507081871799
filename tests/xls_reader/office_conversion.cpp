#include "office_conversion.h"

#include <gtest/gtest.h>

#include "tarvo/testing/files.h"
#include "tarvo/testing/office_conversion.h"

namespace tarvo::test {

std::filesystem::path ConvertToXls(const TempFolder& folder, const std::string& stem,
                                   const std::string& fods) {
    const auto source = folder.Path() / (stem + ".fods");
    tarvo::test_support::WriteAll(source, fods);
    const auto conversion = test_support::ConvertWithOffice(source, "xls", folder.Path());
    EXPECT_TRUE(conversion.ok) << conversion.log;
    return conversion.output;
}

}  // namespace tarvo::test
