#pragma once
// Workbooks made by another program: a flat OpenDocument spreadsheet written
// by the test is converted to .xls by LibreOffice (see
// tarvo/testing/office_conversion.h), in a temporary folder per test.
#include <filesystem>
#include <string>

#include "tarvo/testing/temp_folder.h"

namespace tarvo::test {

using test_support::TempFolder;

// Writes `<stem>.fods` into the folder and converts it to `<stem>.xls` there.
// Fails the test (with LibreOffice's output) when the conversion fails.
std::filesystem::path ConvertToXls(const TempFolder& folder, const std::string& stem,
                                   const std::string& fods);

}  // namespace tarvo::test
