#pragma once
// A fresh folder per test, removed afterwards, and whole files read and written.
#include "tarvo/testing/files.h"
#include "tarvo/testing/temp_folder.h"

namespace tarvo::sheet::xls::testing {

using test_support::TempFolder;

using test_support::ReadAll;
using test_support::WriteAll;

}  // namespace tarvo::sheet::xls::testing
