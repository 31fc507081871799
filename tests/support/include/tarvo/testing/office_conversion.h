#pragma once
// Conversions by LibreOffice running headless, the one way every test
// starts it: a private empty profile per call in its own temporary folder
// (so conversions can run side by side), no shell between (the arguments go
// to the program as they are), a time limit, and further attempts when a
// conversion fails or leaves no file (a start on a fresh profile under load
// now and then ends without converting).
#include <filesystem>
#include <string>

namespace tarvo::test_support {

struct OfficeConversion {
    bool ok = false;               // exited with 0 and the expected file is there
    std::filesystem::path output;  // the file the conversion was to write
    std::string log;               // what LibreOffice printed, every attempt
    std::string lastAttempt;       // what it printed on the last attempt
};

// Converts `source` with `filter` (e.g. "xls", "ods", "csv:Text - txt - csv
// (StarCalc):44,34,76") into `outdir`, created if missing. The output is
// `<outdir>/<source stem>.<filter up to ':'>` unless `expected` names it.
OfficeConversion ConvertWithOffice(const std::filesystem::path& source, const std::string& filter,
                                   const std::filesystem::path& outdir,
                                   const std::filesystem::path& expected = {});

}  // namespace tarvo::test_support
